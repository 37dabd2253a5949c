#include "import/import_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "import/fields.h"
#include "import/file_setup.h"
#include "import/input_lines.h"
#include "import/layout.h"
#include "import/messages.h"
#include "import/outputs.h"
#include "import/point_line.h"
#include "import/point_transform.h"
#include "import/point_writer.h"
#include "import/report.h"
#include "import/tally.h"
#include "import/text.h"
#include "platform/console.h"

namespace {

// The most of a bad line's text kept for its message, which shows less.
constexpr size_t k_bad_text_kept = 200;

class FileImport {
 public:
  FileImport(const std::string& input, const ImportSettings& settings)
      : input_(input),
        shown_(input == "-" ? "standard input" : shown_name(input)),
        settings_(settings) {}

  FileResult run(ProgressSink* progress);

 private:
  bool prepare(InputLines& lines);
  void take(const InputLine& line, InputLines& lines);
  bool read_record(const InputLine& line, InputLines& lines, std::string_view& text,
                   ImportPoint& point, std::string& reason);
  Record join_lines(InputLines& lines);
  void bad(long long number, std::string reason, std::string_view text);
  void write(ImportPoint& point);
  void finish();
  void fail(ImportStatus status, const std::string& message) {
    result_.status = status;
    result_.errors.push_back("plottex-import: " + shown_ + ": " + message);
  }

  const std::string& input_;
  std::string shown_;
  const ImportSettings& settings_;
  FileResult result_;
  Layout layout_;
  Tally tally_;
  std::vector<BadLine> bad_lines_;
  std::unique_ptr<PointTransform> transform_;
  std::unique_ptr<Outputs> outputs_;
  PointColumns columns_;
  ImportPoint point_;
  std::vector<Field> fields_;
  RecordCutter record_;
  std::vector<HeldLine> held_;  // the lines after the first of an open record
  bool writing_ = true;
  bool cut_fault_ = false;  // a line was bad for its fields, as the layout cut them
  int write_error_ = 0;
  std::string failed_name_;
};

bool FileImport::prepare(InputLines& lines) {
  std::string refusal = find_layout(lines.sample(), lines.latin1(), settings_, layout_);
  if (refusal.empty() && !settings_.split_by.empty()) {
    int column = split_column(settings_.split_by, layout_);
    size_t columns = sample_columns(lines.sample(), layout_);
    if (column >= 0 && static_cast<size_t>(column) >= columns) {
      // Every point would be filed under no code: the number is wrong, not the file.
      fail(ImportStatus::usage, "--split-by " + settings_.split_by + ": the file has " +
                                    std::to_string(columns) + " columns");
      return false;
    }
    if (column < 0) {
      refusal = "no column '" + settings_.split_by + "' to split by";
    } else {
      layout_.map.code = column;
    }
  }
  if (refusal.empty()) {
    // Before the sample is read: a value with its unit reads in it.
    layout_.length_unit = length_unit(settings_, layout_.map);
    std::string fault;
    const PointExtent sample = is_utm_request(settings_.to)
                                   ? sample_extent(lines.sample(), layout_, fault)
                                   : PointExtent();
    if (is_utm_request(settings_.to) && sample.points == 0 && !fault.empty()) {
      refusal =
          "no point among the first lines to find the UTM zone from; the first that "
          "could not be read, " +
          fault;
    } else {
      make_transform(settings_, layout_.map, sample, transform_, refusal);
    }
  }
  if (!refusal.empty()) {
    fail(ImportStatus::refused, refusal);
    return false;
  }
  std::string target = settings_.output.empty()
                           ? (input_ == "-" ? "-" : default_output_name(input_))
                           : settings_.output;
  if (target != "-" && target == input_) {
    fail(ImportStatus::file_error, target + ": is the input; name another output with -o");
    return false;
  }
  std::string split_base;
  if (!settings_.split_by.empty()) {
    split_base = default_output_name(input_ == "-" ? "points" : input_);
    split_base.resize(split_base.size() - 4);  // without ".xyz"
  }
  columns_ = point_columns(layout_, !settings_.split_by.empty());
  outputs_ = std::make_unique<Outputs>(target, split_base, layout_.latin1, settings_.dry_run);
  return true;
}

void FileImport::bad(long long number, std::string reason, std::string_view text) {
  ++tally_.bad;
  if (bad_lines_.size() < k_bad_lines_shown) {
    bad_lines_.push_back({number, std::move(reason), std::string(text.substr(0, k_bad_text_kept))});
  }
  if (!settings_.skip_bad) writing_ = false;
}

void FileImport::write(ImportPoint& point) {
  int error = 0;
  char* room = outputs_->room_for(point.code, k_max_point_line, error, failed_name_);
  if (error != 0) {
    write_error_ = error;
    writing_ = false;
    return;
  }
  if (room) outputs_->commit(write_point(point, room));
}

void FileImport::take(const InputLine& line, InputLines& lines) {
  ++tally_.lines;
  std::string_view text = line.text;
  char first = text.empty() ? ' ' : text[0];
  bool plain_start = first != ' ' && first != '\t' && first != '#' && first != '/';
  if (!plain_start && is_empty_line(text)) {
    ++tally_.empty;
    return;
  }
  if (!plain_start && is_comment_line(text)) {
    ++tally_.comments;
    return;
  }
  if (line.number == layout_.header_line) {
    ++tally_.headers;
    // A header's quoted name may span lines too.
    if (!line.cut && record_.start(text, layout_.delimiter, 0, fields_) == Record::open &&
        join_lines(lines) == Record::unclosed) {
      lines.read_again(held_, line.number + 1);
    }
    return;
  }
  // One point for every line: made afresh, its zeroing would cost as much as a field's reading.
  ImportPoint& point = point_;
  std::string reason;
  if ((line.cut || !read_plain_point(text, columns_, point)) &&
      !read_record(line, lines, text, point, reason)) {
    cut_fault_ = true;
    bad(line.number, std::move(reason), text);
    return;
  }
  if (transform_ && !transform_->apply(point, reason)) {
    bad(line.number, std::move(reason), text);
    return;
  }
  if (writing_) write(point);
  tally_.add(point);
}

Record FileImport::join_lines(InputLines& lines) {
  held_.clear();
  Record state = Record::open;
  InputLine more;
  while (state == Record::open) {
    if (!lines.next(more)) return record_.end(fields_);
    held_.push_back({std::string(more.text), more.cut});
    state = more.cut ? record_.end(fields_) : record_.add(more.text, fields_);
  }
  if (state == Record::whole) tally_.lines += static_cast<long long>(held_.size());
  return state;
}

bool FileImport::read_record(const InputLine& line, InputLines& lines, std::string_view& text,
                             ImportPoint& point, std::string& reason) {
  size_t wanted = columns_.needed;
  if (line.cut) {
    // Only the window of a longer line is read: its fields up to the last one wanted must end
    // within it, and no quote may stay open.
    Cut cut = split_fields(text, layout_.delimiter, wanted, fields_);
    if (cut.fields <= wanted || cut.open_quote || layout_.fields != 0) {
      reason = "the line is longer than " + std::to_string(k_line_window) +
               " bytes, and its columns do not end within them";
      return false;
    }
    return read_point(fields_, columns_, point, reason);
  }
  Record state = record_.start(text, layout_.delimiter, wanted, fields_);
  if (state == Record::open) {
    state = join_lines(lines);
    text = record_.text();
    if (state == Record::unclosed) lines.read_again(held_, line.number + 1);
  }
  if (state == Record::unclosed) {
    reason = "a quote is not closed within " + std::to_string(k_max_record_lines) + " lines and " +
             std::to_string(k_max_record_bytes / 1024) + " KiB";
    return false;
  }
  if (!read_point(fields_, columns_, point, reason)) return false;
  if (layout_.fields != 0 && record_.cut().filled > layout_.fields) {
    reason = std::to_string(record_.cut().filled) + " fields where the file's lines have " +
             std::to_string(layout_.fields) + " numbers";
    return false;
  }
  return true;
}

void FileImport::finish() {
  std::vector<OutputSummary> outputs = outputs_->summaries();
  const std::string late_refusal = transform_ ? transform_->finish() : std::string();
  if (write_error_ == 0 && (tally_.bad == 0 || settings_.skip_bad) && tally_.points > 0 &&
      late_refusal.empty()) {
    write_error_ = outputs_->finish(failed_name_);
  } else {
    outputs_->discard();
  }
  for (const BadLine& line : bad_lines_) {
    std::string message = "plottex-import: " + bad_line_message(shown_, line, layout_.latin1);
    (settings_.skip_bad ? result_.notes : result_.errors).push_back(message);
  }
  if (write_error_ != 0) {
    // A reader of standard output that went away is a write error too (SIGPIPE is ignored).
    fail(ImportStatus::file_error,
         (failed_name_ == "-" ? std::string("standard output") : shown_name(failed_name_)) +
             (write_error_ == EEXIST ? ": file exists; will not overwrite it"
                                     : std::string(": cannot write: ") + error_text(write_error_)));
  } else if (tally_.bad > 0 && !settings_.skip_bad) {
    std::string more = tally_.bad > static_cast<long long>(bad_lines_.size())
                           ? " (the first " + std::to_string(bad_lines_.size()) + " shown)"
                           : "";
    // Standard output cannot take back what went out before the first bad line.
    std::string written = outputs_->partly_sent() ? message(MessageId::stdout_partial)
                                                  : std::string("nothing written");
    bool quotes = std::any_of(bad_lines_.begin(), bad_lines_.end(), [](const BadLine& line) {
      return line.text.find('"') != std::string::npos;
    });
    std::string cut = cut_fault_ ? "; " + how_lines_are_cut(layout_, quotes) : "";
    fail(ImportStatus::refused, std::to_string(tally_.bad) +
                                    (tally_.bad == 1 ? " bad line" : " bad lines") + more + "; " +
                                    written + " (" + message(MessageId::skip_bad_hint) + ")" + cut);
  } else if (tally_.points == 0) {
    fail(ImportStatus::refused, "no points; nothing written");
  } else if (!late_refusal.empty()) {
    fail(ImportStatus::refused,
         late_refusal + "; " +
             (outputs_->partly_sent() ? message(MessageId::stdout_some) : "nothing written"));
  } else {
    result_.report = file_report(shown_, layout_, tally_, outputs, settings_.dry_run,
                                 transform_ ? transform_->describe() : std::string());
  }
}

FileResult FileImport::run(ProgressSink* progress) {
  InputLines lines;
  int error = lines.open(input_);
  if (error == 0) error = lines.read_sample();
  if (error != 0) {
    fail(ImportStatus::file_error, std::string("cannot read: ") + error_text(error));
    return result_;
  }
  if (lines.utf16()) {
    fail(ImportStatus::refused, "the file is in UTF-16; save it as UTF-8 (or ANSI) text");
    return result_;
  }
  if (lines.sample().empty()) {
    fail(ImportStatus::refused, lines.nul_line() == 0
                                    ? std::string("no points; nothing written")
                                    : "no points, and line " + std::to_string(lines.nul_line()) +
                                          " holds NUL bytes, which no text has; nothing written");
    return result_;
  }
  if (!prepare(lines)) return result_;
  InputLine line;
  while (lines.next(line)) {
    take(line, lines);
    if (progress && lines.progress_due()) progress->update(lines.bytes_read(), lines.size());
  }
  if (progress) progress->done();
  if (lines.error() != 0) {
    outputs_->discard();
    fail(ImportStatus::file_error, std::string("cannot read: ") + error_text(lines.error()));
    return result_;
  }
  finish();
  return result_;
}

}  // namespace

FileResult import_file(const std::string& input, const ImportSettings& settings,
                       ProgressSink* progress) {
  return FileImport(input, settings).run(progress);
}
