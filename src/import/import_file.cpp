#include "import/import_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>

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
#include "platform/chunk_pool.h"
#include "platform/console.h"

namespace {

// The most of a bad line's text kept for its message, which shows less.
constexpr size_t k_bad_text_kept = 200;

const ImportTuning k_default_tuning;
const ImportTuning* tuning = &k_default_tuning;

// What a line came to.
enum class Taken { nothing, point, bad, open };

// The state of whoever takes an input's lines and makes them into points: the loop, or a
// worker with chunks of them. One rule for both: take_line.
struct Taker {
  const Layout* layout = nullptr;
  const PointColumns* columns = nullptr;
  PointTransform* transform = nullptr;
  long long header_line = 0;  // the layout's, where the lines taken may hold it
  Tally tally;
  ImportPoint point;   // of the line taken, when it was a point
  std::string reason;  // of the line taken, when it was bad
  std::string_view text;
  std::vector<Field> fields;
  RecordCutter record;
  std::vector<HeldLine> held;  // the lines after the first of an open record
  std::string opened;          // an open record's first line, when the lines at hand end it not
  bool cut_fault = false;      // a line was bad for its fields, as the layout cut them
};

// The lines of the loop come to an end only with the input.
bool input_ends_with(const InputLines& /*lines*/) {
  return true;
}

// Joins the lines after an open record's first one. Record::open when the lines ran out
// before the input's end (a chunk's end): what the record is, the lines after tell.
template <typename Lines>
Record join_lines(Taker& taker, Lines& lines) {
  taker.held.clear();
  Record state = Record::open;
  InputLine more;
  while (state == Record::open) {
    if (!lines.next(more)) {
      return input_ends_with(lines) ? taker.record.end(taker.fields) : Record::open;
    }
    taker.held.push_back({std::string(more.text), more.cut});
    state = more.cut ? taker.record.end(taker.fields) : taker.record.add(more.text, taker.fields);
  }
  if (state == Record::whole) taker.tally.lines += static_cast<long long>(taker.held.size());
  return state;
}

template <typename Lines>
Taken read_record(Taker& taker, const InputLine& line, Lines& lines) {
  const Layout& layout = *taker.layout;
  const PointColumns& columns = *taker.columns;
  size_t wanted = columns.needed;
  if (line.cut) {
    // Only the window of a longer line is read: its fields up to the last one wanted must end
    // within it, and no quote may stay open.
    Cut cut = split_fields(taker.text, layout.delimiter, wanted, taker.fields);
    if (cut.fields <= wanted || cut.open_quote || layout.fields != 0) {
      taker.reason = "the line is longer than " + std::to_string(k_line_window) +
                     " bytes, and its columns do not end within them";
      return Taken::bad;
    }
    return read_point(taker.fields, columns, taker.point, taker.reason) ? Taken::point : Taken::bad;
  }
  Record state = taker.record.start(taker.text, layout.delimiter, wanted, taker.fields);
  if (state == Record::open) {
    taker.opened.assign(line.text);  // the lines joined may take its text with them
    state = join_lines(taker, lines);
    if (state == Record::open) return Taken::open;
    taker.text = taker.record.text();
    if (state == Record::unclosed) lines.read_again(taker.held, line.number + 1);
  }
  if (state == Record::unclosed) {
    taker.reason = "a quote is not closed within " + std::to_string(k_max_record_lines) +
                   " lines and " + std::to_string(k_max_record_bytes / 1024) + " KiB";
    return Taken::bad;
  }
  if (!read_point(taker.fields, columns, taker.point, taker.reason)) return Taken::bad;
  if (layout.fields != 0 && taker.record.cut().filled > layout.fields) {
    taker.reason = std::to_string(taker.record.cut().filled) +
                   " fields where the file's lines have " + std::to_string(layout.fields) +
                   " numbers";
    return Taken::bad;
  }
  return Taken::point;
}

// Takes one line: counts it, and makes a point of it (in taker.point, counted) or finds it bad
// (taker.reason and taker.text, counted). Taken::open when the line opens a record that the
// lines at hand do not end: nothing is counted then, and the line and those after it, in
// taker.held, are to be taken again with the lines that follow them.
template <typename Lines>
Taken take_line(Taker& taker, const InputLine& line, Lines& lines) {
  ++taker.tally.lines;
  std::string_view text = line.text;
  char first = text.empty() ? ' ' : text[0];
  bool plain_start = first != ' ' && first != '\t' && first != '#' && first != '/';
  if (!plain_start && is_empty_line(text)) {
    ++taker.tally.empty;
    return Taken::nothing;
  }
  if (!plain_start && is_comment_line(text)) {
    ++taker.tally.comments;
    return Taken::nothing;
  }
  if (line.number == taker.header_line) {
    // A header's quoted name may span lines too.
    if (!line.cut &&
        taker.record.start(text, taker.layout->delimiter, 0, taker.fields) == Record::open) {
      taker.opened.assign(text);
      Record state = join_lines(taker, lines);
      if (state == Record::open) {
        --taker.tally.lines;
        return Taken::open;
      }
      if (state == Record::unclosed) lines.read_again(taker.held, line.number + 1);
    }
    ++taker.tally.headers;
    return Taken::nothing;
  }
  // One point for every line: made afresh, its zeroing would cost as much as a field's reading.
  ImportPoint& point = taker.point;
  taker.text = text;
  if (!line.cut && read_plain_point(text, *taker.columns, point)) {
    // The usual line.
  } else {
    Taken taken = read_record(taker, line, lines);
    if (taken == Taken::open) {
      --taker.tally.lines;
      return taken;
    }
    if (taken == Taken::bad) {
      taker.cut_fault = true;
      ++taker.tally.bad;
      return taken;
    }
  }
  if (taker.transform && !taker.transform->apply(point, taker.reason)) {
    ++taker.tally.bad;
    return Taken::bad;
  }
  taker.tally.add(point);
  return Taken::point;
}

class FileImport {
 public:
  FileImport(const std::string& input, const ImportSettings& settings)
      : input_(input),
        shown_(input == "-" ? "standard input" : shown_name(input)),
        settings_(settings) {}

  FileResult run(ProgressSink* progress);

  // For the workers' job, in turn.
  void bad(long long number, std::string reason, std::string_view text);
  void write(ImportPoint& point);
  void write_lines(const char* text, const uint32_t* ends, size_t count);
  void write_line(std::string_view code, std::string_view line);
  Taker& taker() { return taker_; }
  bool writing() const { return writing_; }
  bool skip_bad() const { return settings_.skip_bad; }
  bool split() const { return !settings_.split_by.empty(); }
  int write_error() const { return write_error_; }

 private:
  bool prepare(InputLines& lines);
  void read_in_a_loop(InputLines& lines, ProgressSink* progress);
  bool read_on_workers(InputLines& lines, ProgressSink* progress);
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
  Taker taker_;

  std::vector<BadLine> bad_lines_;
  std::unique_ptr<PointTransform> transform_;
  std::unique_ptr<Outputs> outputs_;
  PointColumns columns_;
  // Once false it stays false: lines are still read, checked and counted, but no more points go
  // out.
  bool writing_ = true;
  int write_error_ = 0;
  std::string failed_name_;
};

// What stands at the start of a chunk's text, before its lines.
struct ChunkHead {
  long long first_number;  // of its first line; 0 once lines were taken unnumbered
  long long bytes_read;    // of the input, when the chunk was read
};

// The most a chunk takes beyond its size: its head and one line more, with its end.
constexpr size_t k_chunk_slack = sizeof(ChunkHead) + k_line_window + 1;

// The input's lines, as InputLines reads them, copied into chunks one reader at a time: each
// line and an LF, or a CR for a line that was cut (no line holds either); the usual lines
// many at once. Those are not numbered: the chunks after them are numbered in their turns.
class LineChunks : public ChunkSource {
 public:
  explicit LineChunks(InputLines& lines) : lines_(lines) {}
  size_t read_chunk(char* text, size_t /*capacity*/, size_t target, bool& last) override {
    const size_t full = target + sizeof(ChunkHead);
    ChunkHead head{numbered_ ? last_number_ + 1 : 0, 0};
    size_t length = sizeof head;
    InputLine line;
    last = false;
    while (length < full) {
      if (size_t taken = lines_.take_lines(text + length, full - length)) {
        length += taken;
        numbered_ = false;
        continue;
      }
      if (!lines_.next(line)) {
        last = true;
        break;
      }
      last_number_ = line.number;
      std::memcpy(text + length, line.text.data(), line.text.size());
      length += line.text.size();
      text[length++] = line.cut ? '\r' : '\n';
    }
    head.bytes_read = lines_.bytes_read();
    std::memcpy(text, &head, sizeof head);
    return length;
  }

 private:
  InputLines& lines_;
  bool numbered_ = true;  // no line was taken unnumbered yet
  long long last_number_ = 0;
};

// The lines of a chunk, numbered as the input numbers them, after the lines held from the
// chunk before (a record open at its end); lines may be put back to be read again, as
// InputLines has them. A chunk whose number the reader did not know is numbered from 1: its
// turn adds where it begins.
class ChunkLines {
 public:
  void start(const Chunk& chunk, std::deque<HeldLine> before, long long before_number) {
    ChunkHead head;
    std::memcpy(&head, chunk.text, sizeof head);
    at_ = chunk.text + sizeof head;
    end_ = chunk.text + chunk.length;
    last_ = chunk.last;
    bytes_read_ = head.bytes_read;
    ahead_ = std::move(before);
    relative_ = ahead_.empty() && head.first_number == 0;
    number_ = (ahead_.empty() ? std::max(head.first_number, 1LL) : before_number) - 1;
  }

  bool next(InputLine& line) {
    if (!ahead_.empty()) {
      current_ = std::move(ahead_.front().text);
      line = {++number_, current_, ahead_.front().cut};
      ahead_.pop_front();
      return true;
    }
    if (at_ == end_) return false;
    size_t left = static_cast<size_t>(end_ - at_);
    const void* lf = std::memchr(at_, '\n', std::min(left, k_line_window + 1));
    size_t length = lf ? static_cast<size_t>(static_cast<const char*>(lf) - at_) : k_line_window;
    line = {++number_, std::string_view(at_, length), !lf};
    at_ += length + 1;
    return true;
  }

  void read_again(std::vector<HeldLine>& lines, long long first_number) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      ahead_.push_front(std::move(*line));
    }
    lines.clear();
    number_ = first_number - 1;
  }

  bool last() const { return last_; }
  long long bytes_read() const { return bytes_read_; }
  bool relative() const { return relative_; }
  long long number() const { return number_; }  // of the last line handed out

 private:
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  bool last_ = false;
  bool relative_ = false;
  long long bytes_read_ = 0;
  long long number_ = 0;
  std::deque<HeldLine> ahead_;
  std::string current_;
};

bool input_ends_with(const ChunkLines& lines) {
  return lines.last();
}

// Workers make their chunks' lines into points in memory of their own, the points' lines
// written as the loop writes them; in its turn a chunk's lines, bad lines and counts go to the
// import as the loop's would, in input order. A record that a chunk leaves open goes on in the
// next one: that chunk, worked on as though none were open, is taken again in its turn, after
// the held lines. A chunk whose points overfill a worker's memory goes through it in several
// rounds, the later ones in its turn.
class ImportJob : public ChunkJob {
 public:
  ImportJob(FileImport& import, const PointTransform* transform, ProgressSink* progress,
            long long total)
      : import_(import),
        transform_(transform),
        progress_(progress),
        total_(total),
        out_bytes_(2 * tuning->chunk_bytes) {}

  void prepare(int workers, int slots) override {
    scratch_.clear();
    scratch_.resize(static_cast<size_t>(workers));
    bytes_read_.assign(static_cast<size_t>(slots), 0);
    for (Scratch& scratch : scratch_) {
      scratch.out.reset(new char[out_bytes_ + k_max_point_line]);
      scratch.taker.layout = import_.taker().layout;
      scratch.taker.columns = import_.taker().columns;
      if (transform_) {
        scratch.transform = transform_->copy();
        if (!scratch.transform) throw std::bad_alloc();
        scratch.taker.transform = scratch.transform.get();
      }
    }
  }

  void work(const Chunk& chunk, int worker, int /*slot*/) override {
    Scratch& mine = scratch_[static_cast<size_t>(worker)];
    mine.lines.start(chunk, {}, 0);
    // No header stands among the lines after the first data lines, the unnumbered ones.
    mine.taker.header_line = mine.lines.relative() ? 0 : import_.taker().header_line;
    mine.done = false;
    take_round(mine);
  }

  void in_turn(const Chunk& chunk, int worker, int slot) override {
    Scratch& mine = scratch_[static_cast<size_t>(worker)];
    bytes_read_[static_cast<size_t>(slot)] = mine.lines.bytes_read();
    if (!carried_.empty()) {
      // The chunk began inside the record that the one before left open: taken again.
      mine.lines.start(chunk, std::move(carried_), carried_number_);
      carried_.clear();
      forget_round(mine);
      mine.taker.header_line = import_.taker().header_line;
      mine.done = false;
      take_round(mine);
    }
    // What the numbers of an unnumbered chunk's lines lack.
    const long long before = mine.lines.relative() ? next_number_ - 1 : 0;
    for (;;) {
      hand_over_round(mine, before);
      if (mine.done) break;
      take_round(mine);  // still in this turn
    }
    next_number_ = mine.lines.number() + before + 1;
    if (!mine.open.empty()) {
      carried_ = std::move(mine.open);
      carried_number_ = mine.open_number + before;
      mine.open.clear();
    }
  }

  void commit(int slot) override {
    // The progress shown as far as the chunks are done, every few megabytes as the loop's.
    long long bytes = bytes_read_[static_cast<size_t>(slot)];
    if (progress_ && bytes >= next_progress_) {
      next_progress_ = bytes + k_progress_step;
      progress_->update(bytes, total_);
    }
  }

 private:
  struct Bad {
    long long number;
    std::string reason;
    std::string text;
  };
  // A worker's memory: the lines of a round's points (point k's ends at ends[k] of out), the
  // codes of split files, the first bad lines and where the first came, and what was counted.
  struct Scratch {
    ChunkLines lines;
    Taker taker;
    std::unique_ptr<PointTransform> transform;
    std::unique_ptr<char[]> out;
    size_t out_used = 0;
    std::vector<uint32_t> ends;
    std::string codes;
    std::vector<uint32_t> code_ends;
    std::vector<Bad> bad;
    size_t points_before_bad = SIZE_MAX;  // of the round's first bad line
    bool done = false;                    // the chunk's lines are all taken
    std::deque<HeldLine> open;            // a record open at the chunk's end, its lines
    long long open_number = 0;
  };

  // Takes lines of the chunk until they end or out has no room for one more point.
  void take_round(Scratch& mine) const {
    Taker& taker = mine.taker;
    const bool split = import_.split();
    InputLine line;
    while (mine.out_used <= out_bytes_) {
      if (!mine.lines.next(line)) {
        mine.done = true;
        return;
      }
      switch (take_line(taker, line, mine.lines)) {
        case Taken::point: {
          char* end = write_point(taker.point, mine.out.get() + mine.out_used);
          mine.out_used = static_cast<size_t>(end - mine.out.get());
          mine.ends.push_back(static_cast<uint32_t>(mine.out_used));
          if (split) {
            mine.codes.append(taker.point.code);
            mine.code_ends.push_back(static_cast<uint32_t>(mine.codes.size()));
          }
          break;
        }
        case Taken::bad:
          if (mine.points_before_bad == SIZE_MAX) mine.points_before_bad = mine.ends.size();
          if (mine.bad.size() < k_bad_lines_shown) {
            mine.bad.push_back({line.number, std::move(taker.reason),
                                std::string(taker.text.substr(0, k_bad_text_kept))});
          }
          break;
        case Taken::open:
          mine.open.clear();
          mine.open.push_back({std::move(taker.opened), line.cut});
          for (HeldLine& held : taker.held) mine.open.push_back(std::move(held));
          taker.held.clear();
          mine.open_number = line.number;
          mine.done = true;
          return;
        case Taken::nothing:
          break;
      }
    }
  }

  void forget_round(Scratch& mine) {
    mine.taker.tally = Tally();
    mine.taker.cut_fault = false;
    if (mine.transform) mine.transform->forget();
    clear_round(mine);
  }

  void clear_round(Scratch& mine) {
    mine.out_used = 0;
    mine.ends.clear();
    mine.codes.clear();
    mine.code_ends.clear();
    mine.bad.clear();
    mine.points_before_bad = SIZE_MAX;
    mine.open.clear();
  }

  // In turn: the round's points go to the files, as far as the import still writes, its bad
  // lines and counts to the import's.
  void hand_over_round(Scratch& mine, long long before) {
    Taker& all = import_.taker();
    all.tally.add(mine.taker.tally);
    all.cut_fault = all.cut_fault || mine.taker.cut_fault;
    mine.taker.tally = Tally();
    mine.taker.cut_fault = false;
    if (all.transform) all.transform->take_over(*mine.transform);
    size_t points = mine.ends.size();
    if (!import_.skip_bad()) points = std::min(points, mine.points_before_bad);
    if (import_.writing() && points > 0) write_points(mine, points);
    for (Bad& bad : mine.bad) import_.bad(bad.number + before, std::move(bad.reason), bad.text);
    std::deque<HeldLine> open = std::move(mine.open);
    clear_round(mine);
    mine.open = std::move(open);
  }

  void write_points(Scratch& mine, size_t points) {
    const char* text = mine.out.get();
    if (!import_.split()) {
      import_.write_lines(text, mine.ends.data(), points);
      return;
    }
    size_t start = 0;
    size_t code_start = 0;
    for (size_t k = 0; k < points && import_.writing(); ++k) {
      std::string_view code(mine.codes.data() + code_start, mine.code_ends[k] - code_start);
      import_.write_line(code, std::string_view(text + start, mine.ends[k] - start));
      start = mine.ends[k];
      code_start = mine.code_ends[k];
    }
  }

  static constexpr long long k_progress_step = 4 * 1024 * 1024;

  FileImport& import_;
  const PointTransform* transform_;
  ProgressSink* progress_;
  long long total_;
  long long next_progress_ = 0;
  size_t out_bytes_;
  std::vector<Scratch> scratch_;       // a worker's each
  std::vector<long long> bytes_read_;  // a slot's each
  std::deque<HeldLine> carried_;       // in turn: the lines of a record left open
  long long carried_number_ = 0;
  long long next_number_ = 1;  // in turn: the number of the next chunk's first line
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
    find_length_unit(settings_, layout_);
    std::string fault;
    const PointExtent sample =
        settings_.to.empty() ? PointExtent() : sample_extent(lines.sample(), layout_, fault);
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
  taker_.layout = &layout_;
  taker_.columns = &columns_;
  taker_.transform = transform_.get();
  taker_.header_line = layout_.header_line;
  outputs_ = std::make_unique<Outputs>(target, split_base, layout_.latin1, settings_.dry_run);
  return true;
}

void FileImport::bad(long long number, std::string reason, std::string_view text) {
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

void FileImport::write_line(std::string_view code, std::string_view line) {
  int error = 0;
  char* room = outputs_->room_for(code, k_max_point_line, error, failed_name_);
  if (error != 0) {
    write_error_ = error;
    writing_ = false;
    return;
  }
  if (room)
    outputs_->commit(static_cast<char*>(std::memcpy(room, line.data(), line.size())) + line.size());
}

void FileImport::read_in_a_loop(InputLines& lines, ProgressSink* progress) {
  Taker& taker = taker_;
  InputLine line;
  while (lines.next(line)) {
    Taken taken = take_line(taker, line, lines);
    if (taken == Taken::point) {
      if (writing_) write(taker.point);
    } else if (taken == Taken::bad) {
      bad(line.number, std::move(taker.reason), taker.text);
    }
    if (progress && lines.progress_due()) progress->update(lines.bytes_read(), lines.size());
  }
}

// How many workers take the lines after the sample: 0 when the loop is to (one usable cpu, an
// input that is no file or too small to repay the workers' start).
int workers_for(long long size) {
  return workers_for_input(size, tuning->min_input_bytes, tuning->workers, tuning->chunk_bytes);
}

bool FileImport::read_on_workers(InputLines& lines, ProgressSink* progress) {
  int workers = workers_for(lines.size());
  if (workers == 0) return false;
  // A step that cannot be had once more for a worker keeps the loop.
  if (transform_ && !transform_->copy()) return false;
  ImportJob job(*this, transform_.get(), progress, lines.size());
  LineChunks source(lines);
  return run_chunks(source, ChunkPlan{workers, tuning->chunk_bytes, 0, k_chunk_slack}, job) > 0;
}

void FileImport::write_lines(const char* text, const uint32_t* ends, size_t count) {
  // The first line opens the file, or finds its name taken.
  size_t start = 0;
  for (; count > 0 && !outputs_->single_open(); ++ends, --count) {
    int error = 0;
    char* room = outputs_->room_for({}, k_max_point_line, error, failed_name_);
    if (error != 0) {
      write_error_ = error;
      writing_ = false;
      return;
    }
    size_t end = *ends;
    if (room)
      outputs_->commit(static_cast<char*>(std::memcpy(room, text + start, end - start)) +
                       (end - start));
    start = end;
  }
  if (count > 0) outputs_->append_lines(text, ends, start, count, k_max_point_line);
}

void FileImport::finish() {
  std::vector<OutputSummary> outputs = outputs_->summaries();
  const std::string late_refusal = transform_ ? transform_->finish() : std::string();
  if (write_error_ == 0 && (taker_.tally.bad == 0 || settings_.skip_bad) &&
      taker_.tally.points > 0 && late_refusal.empty()) {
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
  } else if (taker_.tally.bad > 0 && !settings_.skip_bad) {
    std::string more = taker_.tally.bad > static_cast<long long>(bad_lines_.size())
                           ? " (the first " + std::to_string(bad_lines_.size()) + " shown)"
                           : "";
    // Standard output cannot take back what went out before the first bad line.
    std::string written = outputs_->partly_sent() ? message(MessageId::stdout_partial)
                                                  : std::string("nothing written");
    bool quotes = std::any_of(bad_lines_.begin(), bad_lines_.end(), [](const BadLine& line) {
      return line.text.find('"') != std::string::npos;
    });
    std::string cut = taker_.cut_fault ? "; " + how_lines_are_cut(layout_, quotes) : "";
    fail(ImportStatus::refused,
         std::to_string(taker_.tally.bad) + (taker_.tally.bad == 1 ? " bad line" : " bad lines") +
             more + "; " + written + " (" + message(MessageId::skip_bad_hint) + ")" + cut);
  } else if (taker_.tally.points == 0) {
    fail(ImportStatus::refused, "no points; nothing written");
  } else if (!late_refusal.empty()) {
    fail(ImportStatus::refused,
         late_refusal + "; " +
             (outputs_->partly_sent() ? message(MessageId::stdout_some) : "nothing written"));
  } else {
    result_.report = file_report(shown_, layout_, taker_.tally, outputs, settings_.dry_run,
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
  if (!read_on_workers(lines, progress)) read_in_a_loop(lines, progress);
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

const ImportTuning* set_import_tuning(const ImportTuning* new_tuning) {
  const ImportTuning* previous = tuning == &k_default_tuning ? nullptr : tuning;
  tuning = new_tuning ? new_tuning : &k_default_tuning;
  return previous;
}

FileResult import_file(const std::string& input, const ImportSettings& settings,
                       ProgressSink* progress) {
  return FileImport(input, settings).run(progress);
}
