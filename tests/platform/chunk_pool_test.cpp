#include "platform/chunk_pool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Copies each chunk's text into its slot, notes the thread and worker that worked on it, and
// checks that its turn and its commit come where the pool promises them.
class CopyingJob : public ChunkJob {
 public:
  void prepare(int workers, int slots) override {
    workers_ = workers;
    slots_.assign(static_cast<size_t>(slots), Slot());
  }
  void work(const Chunk& chunk, int worker, int slot) override {
    Slot& mine = slots_[static_cast<size_t>(slot)];
    EXPECT_TRUE(mine.committed) << "slot " << slot << " reused before its commit";
    mine = Slot{std::string(chunk.text, chunk.length),
                chunk.sequence,
                worker,
                std::this_thread::get_id(),
                false,
                false};
    if (std::this_thread::get_id() == committer_) ++worked_by_committer_;
  }
  void in_turn(const Chunk& chunk, int worker, int slot) override {
    Slot& mine = slots_[static_cast<size_t>(slot)];
    mine.turn_taken = true;
    EXPECT_EQ(mine.thread, std::this_thread::get_id());
    EXPECT_EQ(mine.worker, worker);
    EXPECT_EQ(chunk.sequence, turns_++);
    turns_copy_.append(chunk.text, chunk.length);
  }
  void commit(int slot) override {
    Slot& mine = slots_[static_cast<size_t>(slot)];
    EXPECT_EQ(std::this_thread::get_id(), committer_);
    EXPECT_EQ(mine.sequence, commits_++);
    EXPECT_TRUE(mine.turn_taken) << "committed before its turn";
    copy_ += mine.text;
    mine.committed = true;
  }

  struct Slot {
    std::string text;
    uint64_t sequence = 0;
    int worker = -1;
    std::thread::id thread;
    bool turn_taken = false;
    bool committed = true;
  };
  std::thread::id committer_ = std::this_thread::get_id();
  int workers_ = 0;
  std::vector<Slot> slots_;
  std::string copy_;
  std::string turns_copy_;
  uint64_t commits_ = 0;
  uint64_t turns_ = 0;
  int worked_by_committer_ = 0;
};

// With any number of workers, every chunk takes its turn on the thread that worked on it, in
// input order, and is committed once, in input order, on the calling thread, after its turn
// and before its slot is used again.
TEST(RunChunks, TurnsAndCommitsInInputOrder) {
  ScopedTempDir dir;
  std::string text;
  for (int line = 0; line < 3000; ++line) text += std::to_string(line) + " 2\n";
  dir.write("in.txt", text);
  for (int workers : {2, 5}) {
    TextInput input;
    input.attach(::open("in.txt", O_RDONLY));
    CopyingJob job;
    EXPECT_EQ(run_chunks(input, ChunkPlan{workers, 64, 100, 134}, job), workers);
    EXPECT_EQ(job.workers_, workers);
    EXPECT_EQ(job.copy_, text) << workers;
    EXPECT_EQ(job.turns_copy_, text) << workers;
    EXPECT_EQ(job.turns_, job.commits_) << workers;
    EXPECT_GT(job.commits_, text.size() / 200) << workers;
    EXPECT_GT(job.worked_by_committer_, 0) << workers;
  }
}

// A job that cannot get the memory of as many workers as planned runs on fewer; with room for
// no two, nothing is read and the caller does the pass alone.
class HungryJob : public CopyingJob {
 public:
  explicit HungryJob(int most_workers) : most_workers_(most_workers) {}
  void prepare(int workers, int slots) override {
    ++tries_;
    if (workers > most_workers_) throw std::bad_alloc();
    CopyingJob::prepare(workers, slots);
  }
  int most_workers_;
  int tries_ = 0;
};

TEST(RunChunks, FewerWorkersWhereMemoryIsShort) {
  ScopedTempDir dir;
  std::string text;
  for (int line = 0; line < 500; ++line) text += std::to_string(line) + " 2\n";
  dir.write("in.txt", text);
  for (int most : {1, 3}) {
    TextInput input;
    input.attach(::open("in.txt", O_RDONLY));
    HungryJob job(most);
    int workers = run_chunks(input, ChunkPlan{6, 64, 100, 134}, job);
    if (most < 2) {
      EXPECT_EQ(workers, 0);
      EXPECT_EQ(job.tries_, 5);  // 6 down to 2
      std::string_view piece;
      ASSERT_TRUE(input.next_piece(piece, 134)) << "the input was read";
      EXPECT_EQ(piece, "0 2\n");
    } else {
      EXPECT_EQ(workers, most);
      EXPECT_EQ(job.copy_, text);
    }
  }
}

}  // namespace
