#include "convert/parallel_conversion.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/piece_conversion.h"
#include "convert/point_reader.h"
#include "convert/scaling.h"
#include "platform/chunk_pool.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/signals.h"

namespace {

const ParallelTuning k_default_tuning;
const ParallelTuning* tuning = &k_default_tuning;

constexpr size_t k_report_bytes = 16 * 1024;  // reports of refused lines written at once

// How many workers take a pass over input, attached and at its start: 0 when the loop is to
// (one usable cpu, or an input too small to repay the workers' start).
int workers_for(const TextInput& input) {
  return workers_for_input(file_size(input.descriptor()), tuning->min_input_bytes, tuning->workers,
                           tuning->chunk_bytes);
}

ChunkPlan plan_of(int workers) {
  return ChunkPlan{workers, tuning->chunk_bytes, tuning->read_bytes, k_max_piece_length};
}

// The next piece of a chunk's text from at.
std::string_view piece_at(const Chunk& chunk, size_t at) {
  return {chunk.text + at, piece_length(chunk.text + at, chunk.length - at, k_max_piece_length)};
}

// The lines a worker refused in a round of its chunk, kept in fixed memory until its turn
// reports them.
class RefusedLines {
 public:
  struct Line {
    size_t records_before;  // records of the round before it
    const char* message;
    std::string_view text;  // as the reader sees it
  };

  RefusedLines() : bytes_(new char[k_capacity]) {}
  bool full() const { return used_ + sizeof(Header) + k_max_piece_length > k_capacity; }
  bool half_full() const { return used_ > k_capacity / 2; }
  void clear() { used_ = 0; }
  void add(size_t records_before, const char* message, std::string_view text) {
    Header header{records_before, message, text.size()};
    std::memcpy(bytes_.get() + used_, &header, sizeof header);
    std::memcpy(bytes_.get() + used_ + sizeof header, text.data(), text.size());
    used_ += sizeof header + text.size();
  }
  /// Calls report(line) for every line, in the order they were added.
  template <typename Report>
  void each(Report report) const {
    for (size_t at = 0; at < used_;) {
      Header header;
      std::memcpy(&header, bytes_.get() + at, sizeof header);
      at += sizeof header;
      report(Line{header.records_before, header.message,
                  std::string_view(bytes_.get() + at, header.length)});
      at += header.length;
    }
  }

 private:
  struct Header {
    size_t records_before;
    const char* message;
    size_t length;
  };
  static constexpr size_t k_capacity = 64 * 1024;
  std::unique_ptr<char[]> bytes_;
  size_t used_ = 0;
};

// The records of a round, written where a worker converts it: a local object, whose fields the
// compiler can keep in registers while the records' bytes are stored.
struct RoundOutput {
  char* base;
  char* end;
  uint32_t* record_end;
  char* reserve(size_t) { return end; }
  void commit(const char* record_end_at) {
    end = base + (record_end_at - base);
    *record_end++ = static_cast<uint32_t>(end - base);
  }
};

// Workers convert their chunks into memory of their own and, in their turn, hand the records to
// the script, which writes them straight from the cache of the cpu that made them, and report
// the lines they refused. A chunk whose records or refused lines overfill a worker's memory
// goes through it in several rounds, the later ones in its turn; the chunks that follow are cut
// shorter for a while, so that their rounds fit.
class ConversionJob : public ChunkJob {
 public:
  ConversionJob(ScriptFile& script, const ConversionSettings& settings)
      : script_(script),
        plan_(plan_pieces(settings)),
        ignore_errors_(settings.ignore_errors != 0),
        // Most records are up to twice as long as their lines.
        out_bytes_(2 * tuning->chunk_bytes + plan_.room),
        chunk_bytes_(tuning->chunk_bytes) {}

  void prepare(int workers, int slots) override {
    scratch_.clear();
    outcomes_.clear();
    scratch_.resize(static_cast<size_t>(workers));
    outcomes_.resize(static_cast<size_t>(slots));
    // A record takes at least two bytes of text: there is one at most every two bytes.
    size_t most_records = (tuning->chunk_bytes + k_max_piece_length) / 2 + 1;
    for (Scratch& scratch : scratch_) {
      scratch.out.reset(new char[out_bytes_]);
      scratch.ends.reset(new uint32_t[most_records]);
      scratch.reports.reserve(k_report_bytes + 512);
    }
  }

  void work(const Chunk& chunk, int worker, int /*slot*/) override {
    Scratch& mine = scratch_[static_cast<size_t>(worker)];
    convert_round(chunk, 0, mine);
    fit_chunks_to(chunk, mine);
  }

  void in_turn(const Chunk& chunk, int worker, int slot) override {
    Scratch& mine = scratch_[static_cast<size_t>(worker)];
    Outcome& outcome = outcomes_[static_cast<size_t>(slot)];
    outcome = Outcome();
    while (!stopped_) {
      hand_over_round(mine, outcome);
      if (stopped_ || mine.converted == chunk.length) return;
      convert_round(chunk, mine.converted, mine);  // still in this turn
    }
  }

  void commit(int slot) override {
    // A held signal stops the reads; the chunks read before it are written, whole records
    // each, and the pass ends, so that its caller ends the run by the signal.
    const Outcome& outcome = outcomes_[static_cast<size_t>(slot)];
    if (outcome.quit_message) {
      report_refused_line(outcome.quit_message,
                          std::string_view(outcome.quit_line, outcome.quit_length), false);
    }
    if (outcome.write_error != 0) script_.fail(outcome.write_error);
  }

  size_t next_chunk_bytes() const override { return chunk_bytes_.load(std::memory_order_relaxed); }

 private:
  // A worker's memory: the records of a round of its chunk (record k ends at ends[k] of out)
  // and the lines it refused, and where in the chunk the round stopped.
  struct Scratch {
    std::unique_ptr<char[]> out;
    std::unique_ptr<uint32_t[]> ends;
    RefusedLines refused;
    std::string reports;  // reports of refused lines not yet written
    size_t records = 0;
    size_t out_used = 0;
    size_t converted = 0;
    bool filled = false;  // out or refused ran out of room
  };
  // What a chunk's commit does: report a refused line that ends the run, or a failed write.
  struct Outcome {
    const char* quit_message = nullptr;
    char quit_line[k_max_piece_length] = {};
    size_t quit_length = 0;
    int write_error = 0;
  };

  // Converts pieces of the chunk from at to its end, or until out or the refused lines have no
  // room for one more, or a refused line stops the conversion (under the quit policy).
  void convert_round(const Chunk& chunk, size_t at, Scratch& mine) const {
    // Locals, which the compiler keeps in registers while the records' bytes are stored.
    RoundOutput output{mine.out.get(), mine.out.get(), mine.ends.get()};
    const PiecePlan plan = plan_;
    const char* text = chunk.text;
    const size_t length = chunk.length;
    mine.refused.clear();
    // A record never outgrows the room kept for it.
    const char* last_start = output.base + (out_bytes_ - plan.room);
    const char* problem = nullptr;
    bool filled = false;
    while (at < length) {
      if (output.end > last_start) {
        filled = true;
        break;
      }
      std::string_view piece(text + at, piece_length(text + at, length - at, k_max_piece_length));
      at += piece.size();
      if (convert_piece(piece, plan, output, problem) == PieceOutcome::refused) {
        size_t records = static_cast<size_t>(output.record_end - mine.ends.get());
        mine.refused.add(records, problem, visible_line(piece));
        if (!ignore_errors_) break;  // its report ends the run
        if (mine.refused.full()) {
          filled = at < length;
          break;
        }
      }
    }
    mine.records = static_cast<size_t>(output.record_end - mine.ends.get());
    mine.out_used = static_cast<size_t>(output.end - output.base);
    mine.converted = at;
    mine.filled = filled;
  }

  // In turn: the round's records go to the script and its refused lines are reported, in input
  // order, up to a write of the script that fails where the script's buffer would meet it.
  void hand_over_round(Scratch& mine, Outcome& outcome) {
    size_t before_failure =
        script_.write_past_buffer(mine.out.get(), mine.ends.get(), mine.records, plan_.room);
    // The reports go out in writes of several lines: fewer calls of the console, each of which
    // costs more once threads share it.
    std::string& reports = mine.reports;
    mine.refused.each([&](const RefusedLines::Line& line) {
      if (stopped_ || line.records_before > before_failure) return;
      if (ignore_errors_) {
        append_line_problem(reports, line.message, line.text, true);
        if (reports.size() >= k_report_bytes) {
          console_out(reports);
          reports.clear();
        }
        return;
      }
      outcome.quit_message = line.message;
      outcome.quit_length = line.text.size();
      std::memcpy(outcome.quit_line, line.text.data(), line.text.size());
      stopped_ = true;  // the run ends at the report: nothing more is written
    });
    if (!reports.empty()) {
      console_out(reports);
      reports.clear();
    }
    if (!stopped_ && before_failure < mine.records) {
      outcome.write_error = script_.failure();
      stopped_ = true;
    }
  }

  // Cuts the chunks that follow shorter when a round filled the worker's memory, and longer
  // again when it took less than half of it. Workers may change it side by side: any of their
  // sizes does.
  void fit_chunks_to(const Chunk& chunk, const Scratch& mine) {
    size_t most = tuning->chunk_bytes;
    size_t bytes = chunk_bytes_.load(std::memory_order_relaxed);
    if (mine.filled) {
      size_t fitted = mine.converted - mine.converted / 8;
      chunk_bytes_.store(std::clamp(fitted, std::min<size_t>(4096, most), most),
                         std::memory_order_relaxed);
    } else if (mine.out_used < out_bytes_ / 2 && !mine.refused.half_full() &&
               chunk.length >= bytes && bytes < most) {
      chunk_bytes_.store(std::min(2 * bytes, most), std::memory_order_relaxed);
    }
  }

  ScriptFile& script_;
  PiecePlan plan_;
  bool ignore_errors_;
  size_t out_bytes_;
  std::atomic<size_t> chunk_bytes_;
  std::vector<Scratch> scratch_;   // a worker's each
  std::vector<Outcome> outcomes_;  // a slot's each
  bool stopped_ = false;           // in turn: nothing more is written or reported
};

// The maxima of the scale-to-fit pre-pass: each chunk's in its slot, kept in input order.
class MaximaJob : public ChunkJob {
 public:
  explicit MaximaJob(bool three_d) : three_d_(three_d) {}

  void prepare(int /*workers*/, int slots) override {
    slots_.assign(static_cast<size_t>(slots), Maxima());
  }

  void work(const Chunk& chunk, int /*worker*/, int slot) override {
    // Kept in locals and stored once: neighbouring slots share a cache line, which workers
    // storing into them at every point would pass back and forth.
    Maxima maxima;
    double point[3] = {0, 0, 0};
    for (size_t at = 0; at < chunk.length;) {
      std::string_view piece = piece_at(chunk, at);
      at += piece.size();
      if (read_axis_values(piece, three_d_, point)) {
        keep_maxima(maxima.found, maxima.values, point, three_d_);
      }
    }
    slots_[static_cast<size_t>(slot)] = maxima;
  }

  void commit(int slot) override {
    // The maxima of the chunks in input order are the maxima of the lines in input order.
    const Maxima& maxima = slots_[static_cast<size_t>(slot)];
    if (maxima.found) keep_maxima(found_, maxima_, maxima.values, three_d_);
  }

  bool found_ = false;
  double maxima_[3] = {0, 0, 0};

 private:
  struct Maxima {
    bool found = false;
    double values[3] = {0, 0, 0};
  };
  bool three_d_;
  std::vector<Maxima> slots_;
};

// The conversion on the calling thread alone. A terminating signal is held meanwhile: the loop
// stops at the next line, with only whole records in the script's buffer.
void convert_points_in_a_loop(TextInput& input, ScriptFile& script,
                              const ConversionSettings& settings) {
  bool ignore_errors = settings.ignore_errors != 0;
  PiecePlan plan = plan_pieces(settings);
  std::string_view piece;
  const char* problem = nullptr;
  while (held_signal() == 0 && input.next_piece(piece, k_max_piece_length)) {
    if (convert_piece(piece, plan, script, problem) == PieceOutcome::refused) {
      report_refused_line(problem, piece, ignore_errors);
    }
  }
}

}  // namespace

const ParallelTuning* set_parallel_tuning(const ParallelTuning* new_tuning) {
  const ParallelTuning* previous = tuning == &k_default_tuning ? nullptr : tuning;
  tuning = new_tuning ? new_tuning : &k_default_tuning;
  return previous;
}

int find_fit_factors(ConversionSettings& settings, TextInput& input) {
  if (int workers = workers_for(input)) {
    MaximaJob job(settings.three_d != 0);
    if (run_chunks(input, plan_of(workers), job) > 0) {
      if (input.error() != 0) return input.error();
      input.rewind();
      set_auto_factors(settings, job.found_, job.maxima_);
      return input.error();
    }
  }
  compute_auto_factors(settings, input);
  return input.error();
}

int convert_points(TextInput& input, ScriptFile& script, const ConversionSettings& settings) {
  if (input.error() != 0) return input.error();
  if (int workers = workers_for(input)) {
    ConversionJob job(script, settings);
    if (run_chunks(input, plan_of(workers), job) > 0) return input.error();
  }
  convert_points_in_a_loop(input, script, settings);
  return input.error();
}
