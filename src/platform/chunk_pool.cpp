#include "platform/chunk_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/exit.h"
#include "platform/threads.h"

namespace {

class Pool {
 public:
  Pool(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job)
      : source_(source), plan_(plan), job_(job) {}
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  /// Makes the memory of workers workers and of their job; throws std::bad_alloc.
  void prepare(int workers);
  void start_workers();
  /// The calling thread's part: works on chunks, and commits in order while it would wait,
  /// until the last chunk is committed.
  void work_and_commit();
  /// Lets every worker end after the step in its hands, and waits for them.
  void stop();
  static void stop_at_end_of_run(void* pool) { static_cast<Pool*>(pool)->stop(); }

 private:
  void work(int worker);
  // Reads the next chunk into worker's text; false when the input has been read to its end or
  // the pool stops.
  bool read_next(int worker, Chunk& chunk);
  // Waits until ready() holds (checked with mutex_ held), told by told_by; false when the pool
  // stops instead. The calling thread (worker 0) commits meanwhile: it is told of every turn.
  template <typename Ready>
  bool wait_until(int worker, std::condition_variable& told_by, Ready ready);
  void end_turn();

  ChunkSource& source_;
  const ChunkPlan plan_;
  ChunkJob& job_;
  std::vector<std::unique_ptr<char[]>> texts_;  // a worker's each
  uint64_t slots_ = 0;
  std::vector<std::thread> threads_;

  std::mutex read_mutex_;  // one reader at a time, taking the chunks in input order
  uint64_t read_ = 0;
  bool input_done_ = false;

  std::mutex mutex_;
  std::condition_variable slot_freed_;  // to workers waiting for a slot
  std::condition_variable turn_ended_;  // to workers waiting for their turn
  std::condition_variable for_caller_;  // to the calling thread: a turn ended
  uint64_t turn_ = 0;
  uint64_t committed_ = 0;
  std::atomic<bool> stopping_{false};  // set with mutex_ held; the reader reads it without
};

void Pool::prepare(int workers) {
  // Room for an outcome waiting for its commit and one in the making for every worker, so that
  // workers go on while the calling thread works on a chunk of its own.
  slots_ = 2 * static_cast<uint64_t>(workers) + 2;
  texts_.clear();
  texts_.reserve(static_cast<size_t>(workers));
  threads_.reserve(static_cast<size_t>(workers));
  for (int worker = 0; worker < workers; ++worker) {
    texts_.emplace_back(new char[plan_.chunk_bytes + plan_.max_piece]);
  }
  job_.prepare(workers, static_cast<int>(slots_));
}

void Pool::start_workers() {
  with_signals_blocked(
      [](void* context) {
        Pool* pool = static_cast<Pool*>(context);
        try {
          for (int worker = 1; worker < static_cast<int>(pool->texts_.size()); ++worker) {
            pool->threads_.emplace_back([pool, worker] { pool->work(worker); });
          }
        } catch (const std::system_error&) {
          // The system gives no more threads: fewer workers do, or the calling thread alone.
        }
      },
      this);
}

bool Pool::read_next(int worker, Chunk& chunk) {
  std::lock_guard lock(read_mutex_);
  if (input_done_ || stopping_) return false;
  size_t bytes = std::min(job_.next_chunk_bytes(), plan_.chunk_bytes);
  char* text = texts_[static_cast<size_t>(worker)].get();
  // Room for no more than the size asked: a chunk cut shorter is read shorter.
  chunk.length = source_.read_chunk(text, bytes + plan_.max_piece, bytes, chunk.last);
  chunk.text = text;
  chunk.sequence = read_++;
  input_done_ = chunk.last;
  return true;
}

template <typename Ready>
bool Pool::wait_until(int worker, std::condition_variable& told_by, Ready ready) {
  std::unique_lock lock(mutex_);
  if (worker != 0) {
    told_by.wait(lock, [&] { return stopping_ || ready(); });
    return !stopping_;
  }
  for (;;) {
    for_caller_.wait(lock, [&] { return stopping_ || ready() || committed_ < turn_; });
    if (stopping_) return false;
    if (ready()) return true;
    uint64_t sequence = committed_;
    lock.unlock();
    job_.commit(static_cast<int>(sequence % slots_));
    lock.lock();
    committed_ = sequence + 1;
    slot_freed_.notify_all();
  }
}

void Pool::end_turn() {
  {
    std::lock_guard lock(mutex_);
    ++turn_;
  }
  turn_ended_.notify_all();
  for_caller_.notify_one();
}

void Pool::work(int worker) {
  Chunk chunk{};
  while (read_next(worker, chunk)) {
    int slot = static_cast<int>(chunk.sequence % slots_);
    if (!wait_until(worker, slot_freed_, [&] { return chunk.sequence < committed_ + slots_; })) {
      return;
    }
    job_.work(chunk, worker, slot);
    if (!wait_until(worker, turn_ended_, [&] { return turn_ == chunk.sequence; })) return;
    job_.in_turn(chunk, worker, slot);
    end_turn();
  }
}

void Pool::work_and_commit() {
  work(0);
  uint64_t chunks = 0;
  {
    std::lock_guard lock(read_mutex_);
    chunks = read_;  // the input is done: no chunk follows
  }
  wait_until(0, for_caller_, [&] { return committed_ == chunks; });
}

void Pool::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  slot_freed_.notify_all();
  turn_ended_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

// A TextInput's whole pieces.
class TextChunks : public ChunkSource {
 public:
  TextChunks(TextInput& input, const ChunkPlan& plan) : input_(input), plan_(plan) {}
  size_t read_chunk(char* text, size_t capacity, size_t target, bool& last) override {
    return input_.read_chunk(text, capacity, target, plan_.max_piece, plan_.read_bytes, last);
  }

 private:
  TextInput& input_;
  const ChunkPlan& plan_;
};

}  // namespace

int run_chunks(TextInput& input, const ChunkPlan& plan, ChunkJob& job) {
  TextChunks source(input, plan);
  return run_chunks(source, plan, job);
}

int run_chunks(ChunkSource& source, const ChunkPlan& plan, ChunkJob& job) {
  Pool pool(source, plan, job);
  // Memory too short for as many workers as planned: fewer do, down to none.
  int workers = plan.workers;
  for (;; --workers) {
    if (workers < 2) return 0;
    try {
      pool.prepare(workers);
      break;
    } catch (const std::bad_alloc&) {
    }
  }
  // Kept after the caller's own end steps: the workers stop before its output is written out.
  EndOfRunStep stop_workers(Pool::stop_at_end_of_run, &pool);
  pool.start_workers();
  pool.work_and_commit();
  pool.stop();
  return workers;
}

int workers_for_input(long long size, long long min_bytes, int wanted, size_t chunk_bytes) {
  if (size < min_bytes) return 0;
  int workers = wanted != 0 ? wanted : std::min(usable_cpu_count(), k_max_chunk_workers);
  // A worker more than the input has chunks for would only wait.
  long long chunks = size / static_cast<long long>(chunk_bytes) + 1;
  if (chunks < workers) workers = static_cast<int>(chunks);
  return workers < 2 ? 0 : workers;
}
