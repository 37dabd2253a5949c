#include "convert/parallel_conversion.h"

#include <string_view>

#include "convert/chunk_pool.h"
#include "convert/piece_conversion.h"
#include "convert/point_reader.h"
#include "convert/scaling.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/signals.h"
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

class ConversionJob : public ChunkJob {
 public:
  ConversionJob(ScriptFile& script, const ConversionSettings& settings, size_t out_bytes)
      : script_(script),
        plan_(plan_pieces(settings)),
        ignore_errors_(settings.ignore_errors != 0),
        out_bytes_(out_bytes) {}

  void work(Chunk& chunk) override {
    chunk.refused.clear();
    ChunkOutput output{chunk.out.get(), chunk.out.get(), chunk.record_ends.get()};
    // A record never outgrows the room kept for it; when too little is left, the commit
    // converts the rest of the chunk itself.
    const char* last_start = output.base + (out_bytes_ - plan_.room);
    const char* text = chunk.text.get();
    size_t at = 0;
    const char* problem = nullptr;
    while (at < chunk.length && output.end <= last_start) {
      std::string_view piece(text + at, piece_length(text + at, chunk.length - at));
      at += piece.size();
      if (convert_piece(piece, plan_, output, problem) == PieceOutcome::refused) {
        size_t records_before = static_cast<size_t>(output.record_end - chunk.record_ends.get());
        chunk.refused.push_back({records_before, problem, std::string(visible_line(piece))});
        if (!ignore_errors_) break;  // its report ends the run
      }
    }
    chunk.records = static_cast<size_t>(output.record_end - chunk.record_ends.get());
    chunk.converted = at;
  }

  void commit(Chunk& chunk) override {
    // A signal held since the last commit ends the run with the records committed so far.
    if (int signal_number = held_signal()) end_run_by_signal(signal_number);
    size_t written = 0;
    for (const RefusedLine& line : chunk.refused) {
      script_.append_records(chunk.out.get(), chunk.record_ends.get(), written, line.records_before,
                             plan_.room);
      written = line.records_before;
      report_refused_line(line.message, line.copy, ignore_errors_);
    }
    script_.append_records(chunk.out.get(), chunk.record_ends.get(), written, chunk.records,
                           plan_.room);
    const char* text = chunk.text.get();
    const char* problem = nullptr;
    for (size_t at = chunk.converted; at < chunk.length && held_signal() == 0;) {
      std::string_view piece(text + at, piece_length(text + at, chunk.length - at));
      at += piece.size();
      if (convert_piece(piece, plan_, script_, problem) == PieceOutcome::refused) {
        report_refused_line(problem, piece, ignore_errors_);
      }
    }
  }

 private:
  ScriptFile& script_;
  PiecePlan plan_;
  bool ignore_errors_;
  size_t out_bytes_;
};

class MaximaJob : public ChunkJob {
 public:
  explicit MaximaJob(bool three_d) : three_d_(three_d) {}

  void work(Chunk& chunk) override {
    chunk.found = false;
    const char* text = chunk.text.get();
    double point[3] = {0, 0, 0};
    for (size_t at = 0; at < chunk.length;) {
      std::string_view piece(text + at, piece_length(text + at, chunk.length - at));
      at += piece.size();
      if (read_axis_values(piece, three_d_, point)) {
        keep_maxima(chunk.found, chunk.maxima, point, three_d_);
      }
    }
  }

  void commit(Chunk& chunk) override {
    // The maxima of the chunks in input order are the maxima of the lines in input order.
    if (chunk.found) keep_maxima(found_, maxima_, chunk.maxima, three_d_);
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
  // Most records are a few times longer than their lines; a chunk whose records are longer
  // still is finished by the commit.
  size_t out_bytes = 4 * tuning->chunk_bytes + record_room(record_form(settings));
  ConversionJob job(script, settings, out_bytes);
  run_chunks(source, plan_of(workers, out_bytes), job);
  return source.error;
}
