#include "convert/parallel_conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "convert/chunk_pool.h"
#include "convert/piece_conversion.h"
#include "convert/point_reader.h"
#include "convert/scaling.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/sys.h"
#include "platform/threads.h"

namespace {

const ParallelTuning k_default_tuning;
const ParallelTuning* tuning = &k_default_tuning;

constexpr int k_max_workers = 8;  // more buy little and each holds a chunk's memory

// The records of a chunk, written where a worker converts it: a local object, whose fields
// the compiler can keep in registers while the records' bytes are stored.
struct ChunkOutput {
  char* base;
  char* end;
  uint32_t* record_end;
  char* reserve(size_t) { return end; }
  void commit(const char* record_end_at) {
    end = base + (record_end_at - base);
    *record_end++ = static_cast<uint32_t>(end - base);
  }
};

// Converts pieces of text from at to the end of the chunk, or until out has too little room
// left for a record or a refused line stops the conversion (under the quit policy), into
// records of out from the start. records_before numbers the refused lines' records within the
// chunk, past the records of earlier rounds. Returns where it stopped.
size_t convert_into_out(Chunk& chunk, size_t at, const PiecePlan& plan, size_t out_bytes,
                        bool ignore_errors, size_t records_before, ChunkOutcome& outcome) {
  ChunkOutput output{chunk.out.get(), chunk.out.get(), chunk.record_ends.get()};
  // A record never outgrows the room kept for it.
  const char* last_start = output.base + (out_bytes - plan.room);
  const char* text = chunk.text.get();
  const char* problem = nullptr;
  while (at < chunk.length && output.end <= last_start) {
    std::string_view piece(text + at, piece_length(text + at, chunk.length - at));
    at += piece.size();
    if (convert_piece(piece, plan, output, problem) == PieceOutcome::refused) {
      size_t records = static_cast<size_t>(output.record_end - chunk.record_ends.get());
      outcome.refused.push_back(
          {records_before + records, problem, std::string(visible_line(piece))});
      if (!ignore_errors) break;  // its report ends the run
    }
  }
  chunk.records = static_cast<size_t>(output.record_end - chunk.record_ends.get());
  chunk.out_used = static_cast<size_t>(output.end - output.base);
  chunk.out_filled = at < chunk.length && output.end > last_start;
  return at;
}

// Workers convert their chunks into memory of their own and, in their turn, write the records
// to the script themselves, so that the bytes go from the cache of the cpu that made them
// straight to the file. The calling thread reports the refused lines in input order, and a
// failed write where the one-thread loop, writing its buffer, would meet it: for that, the turns
// note where that loop would write its buffer.
class ConversionJob : public ChunkJob {
 public:
  ConversionJob(ScriptFile& script, const ConversionSettings& settings, size_t out_bytes)
      : script_(script),
        plan_(plan_pieces(settings)),
        ignore_errors_(settings.ignore_errors != 0),
        out_bytes_(out_bytes) {
    // What the script's buffer holds goes first; the one-thread loop would still hold it.
    size_t written = 0;
    if (int error = script.write_out_now(buffered_, written)) {
      writes_stopped_ = true;
      failure_ = error;
      failed_at_ = written;
    }
    script_size_ = buffered_;
  }

  void work(Chunk& chunk, ChunkOutcome& outcome) override {
    outcome.refused.clear();
    outcome.buffer_writes.clear();
    outcome.write_error = 0;
    chunk.converted = convert_into_out(chunk, 0, plan_, out_bytes_, ignore_errors_, 0, outcome);
  }

  void in_turn(Chunk& chunk, ChunkOutcome& outcome) override {
    size_t records_before = 0;
    for (;;) {
      note_buffer_writes(chunk, records_before, outcome);
      size_t bytes = chunk.records > 0 ? chunk.record_ends[chunk.records - 1] : 0;
      if (!writes_stopped_ && bytes > 0) {
        size_t written = 0;
        if (write_all(script_.descriptor(), chunk.out.get(), bytes, &written) != 0) {
          writes_stopped_ = true;
          outcome.write_error = errno;
          outcome.written_to = script_size_ + written;
        }
      }
      script_size_ += bytes;
      records_before += chunk.records;
      if (!ignore_errors_ && !outcome.refused.empty()) {
        writes_stopped_ = true;  // the run ends at the report: nothing more is written
        return;
      }
      if (chunk.converted == chunk.length) return;
      // out filled up: the rest of the chunk goes through it again, still in this turn.
      chunk.converted = convert_into_out(chunk, chunk.converted, plan_, out_bytes_, ignore_errors_,
                                         records_before, outcome);
    }
  }

  void commit(ChunkOutcome& outcome) override {
    // A signal held since the last commit ends the run with the records written so far.
    if (int signal_number = held_signal()) end_run_by_signal(signal_number);
    if (outcome.write_error != 0 && failure_ == 0) {
      failure_ = outcome.write_error;
      failed_at_ = outcome.written_to;
    }
    // The one-thread loop reports a refused line before it writes its buffer for the next record.
    size_t write = 0;
    auto buffer_writes_before = [&](size_t record) {
      for (; write < outcome.buffer_writes.size() && outcome.buffer_writes[write].record < record;
           ++write) {
        fail_where_the_buffer_would(outcome.buffer_writes[write]);
      }
    };
    for (const RefusedLine& line : outcome.refused) {
      buffer_writes_before(line.records_before);
      report_refused_line(line.message, line.copy, ignore_errors_);
    }
    buffer_writes_before(SIZE_MAX);
  }

  /// After the last commit: a failed write that the one-thread loop would meet only when it
  /// writes its buffer the last time.
  void hand_back_failure() {
    if (failure_ != 0) script_.fail_at_next_write(failure_);
  }

 private:
  // The one-thread loop writes its buffer before a record when the buffer has less room left
  // than a record may take. Notes where that happens among the records of this round of the
  // chunk, which begin at record records_before of it.
  void note_buffer_writes(const Chunk& chunk, size_t records_before, ChunkOutcome& outcome) {
    const uint32_t* ends = chunk.record_ends.get();  // record k begins where k - 1 ends
    const int64_t most_held = static_cast<int64_t>(ScriptFile::k_capacity - plan_.room);
    int64_t held_at_base = static_cast<int64_t>(buffered_);
    int64_t base = 0;  // where in out the buffer's records begin
    for (size_t record = 0; record < chunk.records;) {
      // Records that begin past this find the buffer written before them.
      int64_t threshold = base + most_held - held_at_base;
      size_t next = 0;
      if (record > 0 || threshold >= 0) {
        size_t from = record == 0 ? 1 : record;
        if (from >= chunk.records) break;
        const uint32_t* last = ends + chunk.records - 1;
        const uint32_t* found = std::upper_bound(ends + from - 1, last, threshold);
        if (found == last) break;
        next = static_cast<size_t>(found - ends) + 1;
      }
      uint32_t start = next > 0 ? ends[next - 1] : 0;
      outcome.buffer_writes.push_back({records_before + next, script_size_ + start});
      base = start;
      held_at_base = 0;
      record = next + 1;  // a record always fits in the buffer just written
    }
    int64_t total = chunk.records > 0 ? ends[chunk.records - 1] : 0;
    buffered_ = static_cast<size_t>(held_at_base + total - base);
  }

  void fail_where_the_buffer_would(const BufferWrite& write) {
    // A write that failed at failed_at_ fails the one-thread loop's buffer write that reaches
    // past it; the writes before reached the file whole.
    if (failure_ != 0 && write.script_end > failed_at_) script_.fail(failure_);
  }

  ScriptFile& script_;
  PiecePlan plan_;
  bool ignore_errors_;
  size_t out_bytes_;
  // Taken in turn, one chunk after another: what the one-thread loop's buffer would hold, the
  // size of the script as it would be, and whether nothing more is written (after a failed
  // write or a refused line that ends the run).
  size_t buffered_ = 0;
  uint64_t script_size_ = 0;
  bool writes_stopped_ = false;
  // Seen by the commits.
  int failure_ = 0;
  uint64_t failed_at_ = 0;
};

class MaximaJob : public ChunkJob {
 public:
  explicit MaximaJob(bool three_d) : three_d_(three_d) {}

  void work(Chunk& chunk, ChunkOutcome& outcome) override {
    outcome.found = false;
    const char* text = chunk.text.get();
    double point[3] = {0, 0, 0};
    for (size_t at = 0; at < chunk.length;) {
      std::string_view piece(text + at, piece_length(text + at, chunk.length - at));
      at += piece.size();
      if (read_axis_values(piece, three_d_, point)) {
        keep_maxima(outcome.found, outcome.maxima, point, three_d_);
      }
    }
  }

  void commit(ChunkOutcome& outcome) override {
    // The maxima of the chunks in input order are the maxima of the lines in input order.
    if (outcome.found) keep_maxima(found_, maxima_, outcome.maxima, three_d_);
  }

  bool found_ = false;
  double maxima_[3] = {0, 0, 0};

 private:
  bool three_d_;
};

ChunkSource source_of(const TextInput& input) {
  ChunkSource source;
  source.fd = input.descriptor();
  source.read_bytes = tuning->read_bytes;
  return source;
}

ChunkPlan plan_of(int workers, size_t out_bytes) {
  ChunkPlan plan;
  plan.workers = workers;
  plan.chunk_bytes = tuning->chunk_bytes;
  plan.out_bytes = out_bytes;
  return plan;
}

}  // namespace

const ParallelTuning* set_parallel_tuning(const ParallelTuning* new_tuning) {
  const ParallelTuning* previous = tuning == &k_default_tuning ? nullptr : tuning;
  tuning = new_tuning ? new_tuning : &k_default_tuning;
  return previous;
}

int parallel_workers(const TextInput& input) {
  if (file_size(input.descriptor()) < tuning->min_input_bytes) return 0;
  int workers = tuning->workers;
  if (workers == 0) {
    workers = usable_cpu_count();
    if (workers > k_max_workers) workers = k_max_workers;
  }
  return workers < 2 ? 0 : workers;
}

int compute_auto_factors_in_parallel(ConversionSettings& settings, TextInput& input, int workers) {
  ChunkSource source = source_of(input);
  MaximaJob job(settings.three_d != 0);
  run_chunks(source, plan_of(workers, 0), job);
  if (source.error != 0) return source.error;
  input.rewind();
  set_auto_factors(settings, job.found_, job.maxima_);
  return input.error();
}

int convert_points_in_parallel(TextInput& input, ScriptFile& script,
                               const ConversionSettings& settings, int workers) {
  if (input.error() != 0) return input.error();
  ChunkSource source = source_of(input);
  // Most records are up to twice as long as their lines; where they are longer, chunks are cut
  // shorter, and a chunk whose records still fill out goes through it in several rounds.
  size_t out_bytes = 2 * tuning->chunk_bytes + record_room(record_form(settings));
  ConversionJob job(script, settings, out_bytes);
  run_chunks(source, plan_of(workers, out_bytes), job);
  job.hand_back_failure();
  return source.error;
}
