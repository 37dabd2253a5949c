#pragma once
// Workers that take chunk after chunk of an input and work on them side by side, and the
// calling thread, which commits the chunks one by one in input order and works on chunks too
// while the next one to commit is not ready. A bounded pool of chunks
// keeps memory flat: a worker waits for a free chunk while the commits lag behind.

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

/// A chunk of input text and what a worker made of it. Aligned to a cache line of its own, so
/// that workers filling neighbouring chunks do not contend for one.
struct alignas(64) Chunk {
  std::unique_ptr<char[]> text;
  size_t length = 0;
  bool last = false;  // no chunk follows
  uint64_t sequence = 0;
  // A conversion's records (record k ends at record_ends[k] in out; a record takes at least two
  // bytes of text, so there is room for one every two bytes), the lines it refused, and how much
  // of the text it converted (less than length when out filled up).
  std::unique_ptr<char[]> out;
  std::unique_ptr<uint32_t[]> record_ends;
  size_t records = 0;
  std::vector<RefusedLine> refused;
  size_t converted = 0;
  // The scale-to-fit pre-pass: whether a line gave a point, and the largest x, y and z.
  bool found = false;
  double maxima[3] = {0, 0, 0};
};

/// What is done with the chunks of a pass.
class ChunkJob {
 public:
  virtual ~ChunkJob() = default;
  /// On a worker: works on chunk.text, keeping the results in the chunk. Must not print or end
  /// the run.
  virtual void work(Chunk& chunk) = 0;
  /// On the calling thread, chunk after chunk in input order; may end the run.
  virtual void commit(Chunk& chunk) = 0;
};

/// The shape of a pass.
struct ChunkPlan {
  int workers = 2;
  size_t chunk_bytes = 64 * 1024;  // the text a chunk takes at least before it is cut
  size_t out_bytes = 0;            // the room of a chunk's out (0: none)
};

/// Reads source to its end in chunks that plan.workers work on (the calling thread one of
/// them) and commits them in order. Every worker has ended when it returns, and also when a
/// commit ends the run.
void run_chunks(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job);
