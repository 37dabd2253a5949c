#include "convert/chunk_pool.h"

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
  void commit_in_order();
  /// Lets every worker end after the chunk in its hands, and waits for them.
  void stop();

 private:
  void work();
  // Reads the next chunk into chunk and works on it; false (chunk given back) when the input
  // has been read to its end.
  bool work_on(Chunk* chunk);
  Chunk* take_free_chunk();
  void give_back(Chunk* chunk);

  ChunkSource& source_;
  const ChunkPlan plan_;
  ChunkJob& job_;
  std::vector<Chunk> chunks_;
  std::vector<std::thread> workers_;

  std::mutex read_mutex_;  // one reader at a time, taking the chunks in input order
  uint64_t next_sequence_ = 0;
  bool source_done_ = false;

  std::mutex mutex_;
  std::condition_variable chunk_free_;   // a chunk came free, the input is read, or stop
  std::condition_variable chunk_ready_;  // a worker finished a chunk
  std::vector<Chunk*> free_;
  std::vector<Chunk*> ready_;  // a finished chunk at its sequence modulo the pool's size
  uint64_t awaited_ = 0;       // the chunk the commits wait for: only its worker wakes them
  bool input_done_ = false;
  bool stopping_ = false;
};

Pool::Pool(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job)
    : source_(source), plan_(plan), job_(job) {
  // One chunk in every worker's hands and two waiting for their commit keep all busy.
  size_t count = static_cast<size_t>(plan.workers) + 2;
  chunks_.resize(count);
  ready_.assign(count, nullptr);
  for (Chunk& chunk : chunks_) {
    chunk.text.reset(new char[plan.chunk_bytes + k_max_piece_length]);
    if (plan.out_bytes > 0) {
      chunk.out.reset(new char[plan.out_bytes]);
      chunk.record_ends.reset(new uint32_t[(plan.chunk_bytes + k_max_piece_length) / 2 + 1]);
    }
    free_.push_back(&chunk);
  }
}

void Pool::start_workers() {
  with_signals_blocked(
      [](void* context) {
        Pool* pool = static_cast<Pool*>(context);
        // The calling thread is a worker too, between its commits.
        try {
          for (int i = 1; i < pool->plan_.workers; ++i) {
            pool->workers_.emplace_back([pool] { pool->work(); });
          }
        } catch (const std::system_error&) {
          // The system gives no more threads: fewer workers do, or the calling thread alone.
        }
      },
      this);
}

Chunk* Pool::take_free_chunk() {
  std::unique_lock lock(mutex_);
  chunk_free_.wait(lock, [this] { return stopping_ || input_done_ || !free_.empty(); });
  if (stopping_ || input_done_) return nullptr;
  Chunk* chunk = free_.back();
  free_.pop_back();
  return chunk;
}

void Pool::give_back(Chunk* chunk) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(chunk);
  }
  chunk_free_.notify_one();
}

void Pool::work() {
  while (Chunk* chunk = take_free_chunk()) {
    if (!work_on(chunk)) return;
  }
}

bool Pool::work_on(Chunk* chunk) {
  bool taken = false;
  {
    std::lock_guard lock(read_mutex_);
    if (!source_done_) {
      chunk->length = read_chunk(source_, chunk->text.get(), plan_.chunk_bytes + k_max_piece_length,
                                 plan_.chunk_bytes, chunk->last);
      chunk->sequence = next_sequence_++;
      source_done_ = chunk->last;
      taken = true;
    }
  }
  if (!taken) {
    give_back(chunk);
    return false;
  }
  if (chunk->last) {
    {
      std::lock_guard lock(mutex_);
      input_done_ = true;
    }
    chunk_free_.notify_all();
  }
  job_.work(*chunk);
  bool awaited = false;
  {
    std::lock_guard lock(mutex_);
    ready_[chunk->sequence % ready_.size()] = chunk;
    awaited = chunk->sequence == awaited_;
  }
  if (awaited) chunk_ready_.notify_one();
  return true;
}

void Pool::commit_in_order() {
  for (uint64_t sequence = 0;; ++sequence) {
    Chunk* chunk = nullptr;
    while (chunk == nullptr) {
      Chunk* spare = nullptr;
      {
        std::unique_lock lock(mutex_);
        awaited_ = sequence;
        Chunk*& slot = ready_[sequence % ready_.size()];
        if (slot == nullptr && !input_done_ && !free_.empty()) {
          spare = free_.back();  // nothing to commit yet: work on the next chunk meanwhile
          free_.pop_back();
        } else {
          chunk_ready_.wait(lock, [&slot] { return slot != nullptr; });
          chunk = slot;
          slot = nullptr;
        }
      }
      if (spare != nullptr) work_on(spare);
    }
    job_.commit(*chunk);
    bool last = chunk->last;
    give_back(chunk);
    if (last) return;
  }
}

void Pool::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  chunk_free_.notify_all();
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
  pool.commit_in_order();
  running_pool = nullptr;
  set_end_of_run_hook(hook_before_pool);
  hook_before_pool = nullptr;
  pool.stop();
}
