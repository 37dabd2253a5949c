#include "import/input_lines.h"

#include <cerrno>
#include <cstring>

#include "import/text.h"
#include "platform/characters.h"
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
  utf16_ = mark == ByteOrderMark::utf16 || is_unmarked_utf16(reader_->peek(k_utf16_probe));
  if (utf16_) return 0;
  reader_->skip(byte_order_mark_length(mark));
  size_t bytes = 0;
  bool utf8 = true;
  long long comments = 0;
  long long empty = 0;
  long long lines = 0;
  std::string_view text;
  // The comment and empty lines before the first data line, held as a run of each.
  auto hold_lines_before_data = [&] {
    if (comments > 0) ahead_.push_back({"#", false, comments});
    if (empty > 0) ahead_.push_back({"", false, empty});
  };
  while (sample_.size() < k_sample_lines && bytes < k_sample_bytes && reader_->next(text)) {
    ++lines;
    if (utf8 && !is_utf8(text)) utf8 = false;
    bool data = !is_empty_line(text) && !is_comment_line(text);
    if (ahead_.empty() && !data) {
      // Before the first data line no quote can be open: the line is only counted.
      ++(is_empty_line(text) ? empty : comments);
      continue;
    }
    if (ahead_.empty()) hold_lines_before_data();
    if (!data && ahead_.back().text == text && !ahead_.back().cut) {
      ++ahead_.back().repeat;  // a run of one empty or comment line, read again as it was
      continue;
    }
    ahead_.push_back({std::string(text), reader_->cut()});
    bytes += text.size() + sizeof(HeldLine);  // what a line held costs, however short
    if (!data) continue;
    if (std::memchr(text.data(), '\0', text.size())) {
      // Not text: a bad line when read, but no part of what the layout is found from.
      if (nul_line_ == 0) nul_line_ = lines;
      continue;
    }
    if (reader_->cut()) continue;  // its fields are not all known
    sample_.push_back({lines, std::string(text)});
  }
  if (ahead_.empty()) hold_lines_before_data();
  latin1_ = !utf8;
  return reader_->error();
}

bool InputLines::next_ahead(InputLine& line) {
  HeldLine& front = ahead_.front();
  if (front.repeat > 1) {
    --front.repeat;
    line = {++number_, front.text, false};
    return true;
  }
  current_ = std::move(front.text);
  bool cut = front.cut;
  ahead_.pop_front();
  line = {++number_, current_, cut};
  return true;
}

void InputLines::read_again(std::vector<HeldLine>& lines, long long first_number) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    ahead_.push_front(std::move(*line));
  }
  lines.clear();
  number_ = first_number - 1;
}

bool InputLines::progress_due() {
  if (reader_->bytes_read() < next_progress_) return false;
  next_progress_ = reader_->bytes_read() + k_progress_step;
  return true;
}
