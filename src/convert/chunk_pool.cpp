#include "convert/chunk_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/exit.h"
#include "platform/threads.h"

namespace {

class Pool {
 public:
  Pool(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job);
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void start_workers();
  /// The calling thread's part: works on chunks, and commits every outcome in order while it
  /// waits, until the last one is committed.
  void work_and_commit();
  /// Lets every worker end after the step in its hands, and waits for them.
  void stop();

 private:
  void work(Chunk& chunk);
  // Reads the next chunk of the input into chunk; false when the input has been read to its
  // end or the pool stops.
  bool read_next(Chunk& chunk);
  ChunkOutcome& outcome_of(const Chunk& chunk);
  // Cuts the chunks that follow shorter when chunk's records filled its out, and longer again
  // when they took less than half of it.
  void fit_chunks_to(const Chunk& chunk);
  bool slot_free(uint64_t sequence) const { return sequence < committed_ + outcomes_.size(); }
  // Ends the turn of the chunk of this sequence: its outcome is ready for the commit, and the
  // next chunk's worker may take its turn.
  void end_turn(uint64_t sequence);
  // On the calling thread: commits ready outcomes until done() holds (checked with the lock
  // held).
  template <typename Done>
  void commit_until(Done done);

  ChunkSource& source_;
  const ChunkPlan plan_;
  ChunkJob& job_;
  std::vector<Chunk> chunks_;           // a worker's each; the calling thread's first
  std::vector<ChunkOutcome> outcomes_;  // the outcome of chunk k at k modulo their count
  std::vector<std::thread> workers_;

  std::mutex read_mutex_;  // one reader at a time, taking the chunks in input order
  uint64_t next_sequence_ = 0;
  bool source_done_ = false;
  std::atomic<size_t> chunk_bytes_;  // the text the next chunk takes at least

  std::mutex mutex_;
  std::condition_variable slot_free_;   // an outcome was committed, or stop
  std::condition_variable turn_taken_;  // a turn ended, or stop
  std::condition_variable for_commit_;  // what the calling thread waits for happened
  std::vector<bool> ready_;             // at an outcome's place: its chunk's turn has ended
  uint64_t turn_ = 0;                   // the chunk whose worker may take its turn
  uint64_t committed_ = 0;              // outcomes committed
  bool all_committed_ = false;
  std::atomic<bool> stopping_{false};  // changed with mutex_ held, read without it too
};

Pool::Pool(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job)
    : source_(source), plan_(plan), job_(job), chunk_bytes_(plan.chunk_bytes) {
  size_t workers = static_cast<size_t>(plan.workers < 1 ? 1 : plan.workers);
  chunks_.resize(workers);
  for (Chunk& chunk : chunks_) {
    chunk.text.reset(new char[plan.chunk_bytes + k_max_piece_length]);
    if (plan.out_bytes > 0) {
      chunk.out.reset(new char[plan.out_bytes]);
      chunk.record_ends.reset(new uint32_t[(plan.chunk_bytes + k_max_piece_length) / 2 + 1]);
    }
  }
  // Room for an outcome waiting for its commit and one in the making for every worker, so that
  // workers go on while the calling thread works on a chunk of its own.
  outcomes_.resize(2 * workers + 2);
  ready_.assign(outcomes_.size(), false);
}

void Pool::start_workers() {
  with_signals_blocked(
      [](void* context) {
        Pool* pool = static_cast<Pool*>(context);
        try {
          for (size_t i = 1; i < pool->chunks_.size(); ++i) {
            Chunk* chunk = &pool->chunks_[i];
            pool->workers_.emplace_back([pool, chunk] { pool->work(*chunk); });
          }
        } catch (const std::system_error&) {
          // The system gives no more threads: fewer workers do, or the calling thread alone.
        }
      },
      this);
}

bool Pool::read_next(Chunk& chunk) {
  std::lock_guard lock(read_mutex_);
  if (source_done_ || stopping_) return false;
  size_t bytes = chunk_bytes_.load(std::memory_order_relaxed);
  chunk.length =
      read_chunk(source_, chunk.text.get(), bytes + k_max_piece_length, bytes, chunk.last);
  chunk.sequence = next_sequence_++;
  source_done_ = chunk.last;
  return true;
}

ChunkOutcome& Pool::outcome_of(const Chunk& chunk) {
  ChunkOutcome& outcome = outcomes_[chunk.sequence % outcomes_.size()];
  outcome.sequence = chunk.sequence;
  outcome.last = chunk.last;
  return outcome;
}

void Pool::fit_chunks_to(const Chunk& chunk) {
  if (plan_.out_bytes == 0) return;
  // Workers may change it side by side: any of their sizes does.
  size_t bytes = chunk_bytes_.load(std::memory_order_relaxed);
  if (chunk.out_filled) {
    size_t fitted = chunk.converted - chunk.converted / 8;
    size_t least = std::min(plan_.least_chunk_bytes, plan_.chunk_bytes);
    chunk_bytes_.store(std::clamp(fitted, least, plan_.chunk_bytes), std::memory_order_relaxed);
  } else if (chunk.out_used < plan_.out_bytes / 2 && chunk.length >= bytes &&
             bytes < plan_.chunk_bytes) {
    chunk_bytes_.store(std::min(2 * bytes, plan_.chunk_bytes), std::memory_order_relaxed);
  }
}

void Pool::end_turn(uint64_t sequence) {
  {
    std::lock_guard lock(mutex_);
    ready_[sequence % ready_.size()] = true;
    turn_ = sequence + 1;
  }
  turn_taken_.notify_all();
  for_commit_.notify_one();
}

void Pool::work(Chunk& chunk) {
  while (read_next(chunk)) {
    {
      std::unique_lock lock(mutex_);
      slot_free_.wait(lock, [&] { return stopping_ || slot_free(chunk.sequence); });
      if (stopping_) return;
    }
    ChunkOutcome& outcome = outcome_of(chunk);
    job_.work(chunk, outcome);
    fit_chunks_to(chunk);
    {
      std::unique_lock lock(mutex_);
      turn_taken_.wait(lock, [&] { return stopping_ || turn_ == chunk.sequence; });
      if (stopping_) return;
    }
    job_.in_turn(chunk, outcome);
    end_turn(chunk.sequence);
  }
}

template <typename Done>
void Pool::commit_until(Done done) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (done()) return;
    size_t place = committed_ % outcomes_.size();
    if (!ready_[place]) {
      for_commit_.wait(lock);
      continue;
    }
    lock.unlock();
    ChunkOutcome& outcome = outcomes_[place];
    job_.commit(outcome);
    bool last = outcome.last;
    lock.lock();
    ready_[place] = false;
    ++committed_;
    all_committed_ = last;
    slot_free_.notify_all();
  }
}

void Pool::work_and_commit() {
  Chunk& chunk = chunks_.front();
  while (read_next(chunk)) {
    commit_until([&] { return slot_free(chunk.sequence); });
    ChunkOutcome& outcome = outcome_of(chunk);
    job_.work(chunk, outcome);
    fit_chunks_to(chunk);
    commit_until([&] { return turn_ == chunk.sequence; });
    job_.in_turn(chunk, outcome);
    end_turn(chunk.sequence);
  }
  commit_until([&] { return all_committed_; });
}

void Pool::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  slot_free_.notify_all();
  turn_taken_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

// The pool at work, stopped by every end of the run before the hook that was there before it.
Pool* running_pool = nullptr;
EndOfRunHook hook_before_pool = nullptr;

void stop_pool_at_end_of_run() {
  if (Pool* pool = running_pool) {
    running_pool = nullptr;
    pool->stop();
  }
  if (EndOfRunHook hook = hook_before_pool) {
    hook_before_pool = nullptr;
    hook();
  }
}

}  // namespace

void run_chunks(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job) {
  Pool pool(source, plan, job);
  running_pool = &pool;
  hook_before_pool = set_end_of_run_hook(stop_pool_at_end_of_run);
  pool.start_workers();
  pool.work_and_commit();
  running_pool = nullptr;
  set_end_of_run_hook(hook_before_pool);
  hook_before_pool = nullptr;
  pool.stop();
}
