#pragma once
// Workers that take chunk after chunk of an input and work on them side by side, each in memory
// of its own; a step that every worker takes in turn, chunk after chunk in input order, on the
// chunk it worked on; and the calling thread, which commits what came of the chunks one by one
// in input order and works on chunks too. Every worker keeps one chunk's memory, so memory
// stays flat, and what a worker made stays in its own cache until its turn has used it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert/chunk_reader.h"

/// A line a worker refused, to be reported when its chunk is committed.
struct RefusedLine {
  size_t records_before;  // records of the chunk that come before it
  const char* message;
  std::string copy;  // the line as the reader sees it
};

/// A write of the script's buffer as the one-thread loop makes it: before the given record of
/// a chunk, the script is written up to script_end bytes.
struct BufferWrite {
  size_t record;
  uint64_t script_end;
};

/// What came of a chunk, for the commit. Aligned to a cache line of its own, so that workers
/// filling neighbouring outcomes do not contend for one.
struct alignas(64) ChunkOutcome {
  uint64_t sequence = 0;
  bool last = false;  // no chunk follows
  std::vector<RefusedLine> refused;
  std::vector<BufferWrite> buffer_writes;
  // A write of this chunk's records that failed: its errno and the size of the script it
  // reached.
  int write_error = 0;
  uint64_t written_to = 0;
  // The scale-to-fit pre-pass: whether a line gave a point, and the largest x, y and z.
  bool found = false;
  double maxima[3] = {0, 0, 0};
};

/// A worker's chunk of input text and what it made of it. Aligned to a cache line of its own.
struct alignas(64) Chunk {
  std::unique_ptr<char[]> text;
  size_t length = 0;
  bool last = false;  // no chunk follows
  uint64_t sequence = 0;
  // A conversion's records (record k ends at record_ends[k] in out; a record takes at least two
  // bytes of text, so there is room for one every two bytes), and how much of the text it
  // converted (less than length when out filled up or a refused line stopped it).
  std::unique_ptr<char[]> out;
  std::unique_ptr<uint32_t[]> record_ends;
  size_t records = 0;
  size_t converted = 0;
  // How much of out the work on the chunk used, and whether it ran out of room: the chunks that
  // follow are cut shorter or longer, so that their records fit.
  size_t out_used = 0;
  bool out_filled = false;
};

/// What is done with the chunks of a pass.
class ChunkJob {
 public:
  virtual ~ChunkJob() = default;
  /// On any worker, side by side with others: works on chunk.text, keeping the results in the
  /// chunk and in outcome. Must not print or end the run.
  virtual void work(Chunk& chunk, ChunkOutcome& outcome) = 0;
  /// On the worker that worked on chunk, after work: one chunk at a time, in input order. Must
  /// not print or end the run.
  virtual void in_turn(Chunk& /*chunk*/, ChunkOutcome& /*outcome*/) {}
  /// On the calling thread, outcome after outcome in input order; may end the run.
  virtual void commit(ChunkOutcome& outcome) = 0;
};

/// The shape of a pass.
struct ChunkPlan {
  int workers = 2;
  size_t chunk_bytes = 64 * 1024;   // the text a chunk takes at least before it is cut
  size_t out_bytes = 0;             // the room of a chunk's out (0: none)
  size_t least_chunk_bytes = 4096;  // where chunks whose records fill out shrink to at most
};

/// Reads source to its end in chunks that plan.workers work on (the calling thread one of
/// them) and commits them in order. Every worker has ended when it returns, and also when a
/// commit ends the run.
void run_chunks(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job);
