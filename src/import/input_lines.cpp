/*
 * Gives out an input's lines from two sources, first those that read_sample() kept in ahead_, then
 * the reader itself. The order is open(), read_sample(), then next(): a line taken earlier would
 * keep the byte-order mark and put the sample's line numbers out of step.
 */
#include "import/input_lines.h"

#include <cerrno>

#include "import/text.h"
#include "platform/files.h"
#include "platform/sys.h"

namespace {

constexpr size_t k_sample_lines = 4000;
constexpr size_t k_sample_bytes = 1024 * 1024;
constexpr long long k_progress_step = 4 * 1024 * 1024;

}  // namespace

InputLines::~InputLines() {
  // Standard input is not owned and stays open.
  if (owned_) sys.close(fd_);
}

int InputLines::open(const std::string& input) {
  if (input == "-") {
    fd_ = 0;
  } else {
    fd_ = open_for_reading(input);
    if (fd_ < 0) return errno;
    owned_ = true;
    size_ = file_size(fd_);
  }
  reader_ = std::make_unique<LineReader>(fd_);
  return 0;
}

int InputLines::read_sample() {
  ByteOrderMark mark = byte_order_mark(reader_->peek(3));
  utf16_ = mark == ByteOrderMark::utf16;
  if (utf16_) return 0;
  reader_->skip(byte_order_mark_length(mark));
  size_t bytes = 0;
  bool utf8 = true;
  std::string_view text;
  while (sample_.size() < k_sample_lines && bytes < k_sample_bytes && reader_->next(text)) {
    ahead_.emplace_back(text);
    bytes += text.size() + 1;
    if (utf8 && !is_utf8(text)) utf8 = false;
    if (!is_empty_line(text) && !is_comment_line(text)) {
      // Empty lines and comments go into ahead_ too, so its size is this line's number in the
      // file.
      sample_.push_back({static_cast<long long>(ahead_.size()), std::string(text)});
    }
  }
  latin1_ = !utf8;
  return reader_->error();
}

bool InputLines::next_ahead(InputLine& line) {
  // Moved out before the pop, so that the view in line lasts until the next call.
  current_ = std::move(ahead_.front());
  ahead_.pop_front();
  line = {++number_, current_};
  return true;
}

bool InputLines::progress_due() {
  if (reader_->bytes_read() < next_progress_) return false;
  next_progress_ = reader_->bytes_read() + k_progress_step;
  return true;
}
