#pragma once
// Workers that read an input's text chunk after chunk and work on the chunks side by side; a
// step that each worker takes in turn, chunk after chunk in input order; and the calling thread,
// which works on chunks too and commits them one by one in input order. The pool knows only
// the chunks' text and their order: what is made of them, and where it is kept, is the job's.
//
// Order. Three counters only grow: read (chunks taken from the input), turn (chunks whose turn
// has ended) and committed (chunks committed).
// - A worker reads its next chunk under the read lock, so the chunk k it gets is the k-th of the
//   input. Its text stays in that worker's memory until the worker reads again, after its turn.
// - work(k) runs on that worker once slot k mod slots is free (k < committed + slots), side by
//   side with the work of other workers on other chunks and slots.
// - in_turn(k) runs on the same worker once turn == k, and then turn becomes k + 1: turns run
//   one at a time, in input order, each after its chunk's work.
// - commit(k) runs on the calling thread once committed == k and turn > k, and then committed
//   becomes k + 1, which frees slot k for chunk k + slots. The calling thread commits whenever
//   it would wait, and otherwise works on chunks of its own.
// Every hand-over (a turn ended, a slot freed) goes through one mutex, so work(k) happens before
// in_turn(k), which happens before in_turn(k + 1) and commit(k), which happens before
// work(k + slots). A commit may end the run: every worker is then stopped after the step in its
// hands (an end-of-run step), before any end-of-run step kept earlier, such as a job writing out
// its output.

#include <cstddef>
#include <cstdint>

#include "platform/text_input.h"

/// A chunk of an input's text, as its source cuts it (TextInput::read_chunk: whole pieces).
struct Chunk {
  const char* text;
  size_t length;
  uint64_t sequence;  // its place in the input: 0, 1, 2, ...
  bool last;          // no chunk follows
};

/// What is done with the chunks of a pass. Each job keeps the state of its workers (numbered
/// 0 to workers - 1, the calling thread 0) and of its slots (where a chunk's outcome waits from
/// its work to its commit).
class ChunkJob {
 public:
  virtual ~ChunkJob() = default;
  /// On the calling thread, before any chunk: makes the state of workers workers and slots
  /// slots. May throw std::bad_alloc; the pool then tries fewer workers.
  virtual void prepare(int workers, int slots) = 0;
  /// On any worker, side by side with others. Must not print or end the run.
  virtual void work(const Chunk& chunk, int worker, int slot) = 0;
  /// On the worker that worked on chunk, after work, one chunk at a time in input order. May
  /// print, must not end the run.
  virtual void in_turn(const Chunk& /*chunk*/, int /*worker*/, int /*slot*/) {}
  /// On the calling thread, chunk after chunk in input order, after the chunk's turn; may end
  /// the run.
  virtual void commit(int slot) = 0;
  /// How much text the chunks read from now on take at least; read by the reader, so it must
  /// be safe beside work and in_turn. At most the plan's chunk_bytes is taken.
  virtual size_t next_chunk_bytes() const { return SIZE_MAX; }
};

/// Where the chunks come from, one reader at a time, in input order.
class ChunkSource {
 public:
  virtual ~ChunkSource() = default;
  /// Copies the next chunk into text, which has room for capacity bytes (at least target plus
  /// the plan's max_piece): at least target bytes where the input has that much. Returns its
  /// length; sets last when no chunk follows (the end, a read error, a stop).
  virtual size_t read_chunk(char* text, size_t capacity, size_t target, bool& last) = 0;
};

/// The shape of a pass.
struct ChunkPlan {
  int workers;         // the calling thread one of them
  size_t chunk_bytes;  // the text a chunk takes at least
  size_t read_bytes;   // asked of one read (of a TextInput)
  size_t max_piece;    // the most a chunk takes beyond chunk_bytes: the longest piece cut
};

/// How many workers a pass over an input of size bytes takes: wanted, or with wanted 0 every
/// usable cpu up to k_max_chunk_workers, never more than the input has chunks of chunk_bytes
/// for; 0 when the loop is to (the input below min_bytes, or fewer than two workers).
int workers_for_input(long long size, long long min_bytes, int wanted, size_t chunk_bytes);

/// More workers buy little, and each holds a chunk's memory.
constexpr int k_max_chunk_workers = 8;

/// Reads source from where it stands to its end in chunks that up to plan.workers work on and
/// commits them in order. Returns how many workers it made room for, or 0, having read
/// nothing, when not even two fit in memory (the caller then does the pass on its own). Every
/// worker has ended when it returns, and also when a commit ends the run.
int run_chunks(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job);

/// The same over a TextInput's whole pieces; a held terminating signal stops the reads at once.
int run_chunks(TextInput& input, const ChunkPlan& plan, ChunkJob& job);
