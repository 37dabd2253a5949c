#include "convert/chunk_pool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

// Works on a chunk by noting its text and the thread; in turn, appends the text to what the
// turns made, from the thread that worked on the chunk; commits by appending what was noted.
class CopyingJob : public ChunkJob {
 public:
  void work(Chunk& chunk, ChunkOutcome& outcome) override {
    outcome.refused.clear();
    outcome.refused.push_back({0, nullptr, std::string(chunk.text.get(), chunk.length)});
    chunk.records = std::hash<std::thread::id>()(std::this_thread::get_id());
    if (std::this_thread::get_id() == committer_) ++worked_by_committer_;
  }
  void in_turn(Chunk& chunk, ChunkOutcome& outcome) override {
    EXPECT_EQ(chunk.records, std::hash<std::thread::id>()(std::this_thread::get_id()));
    EXPECT_EQ(outcome.sequence, turns_++);
    EXPECT_EQ(outcome.sequence, chunk.sequence);
    turns_copy_ += outcome.refused.front().copy;
  }
  void commit(ChunkOutcome& outcome) override {
    EXPECT_EQ(std::this_thread::get_id(), committer_);
    EXPECT_EQ(outcome.sequence, commits_++);
    copy_ += outcome.refused.front().copy;
  }
  std::thread::id committer_ = std::this_thread::get_id();
  std::string copy_;
  std::string turns_copy_;
  uint64_t commits_ = 0;
  uint64_t turns_ = 0;
  int worked_by_committer_ = 0;
};

// With any number of workers, the calling thread alone included, every chunk takes its turn on
// the thread that worked on it and is committed once, in input order, on the calling thread.
TEST(RunChunks, TurnsAndCommitsInInputOrder) {
  ScopedTempDir dir;
  std::string text;
  for (int line = 0; line < 3000; ++line) text += std::to_string(line) + " 2\n";
  dir.write("in.txt", text);
  for (int workers : {1, 2, 5}) {
    ChunkSource source;
    source.fd = ::open("in.txt", O_RDONLY);
    source.read_bytes = 100;
    ChunkPlan plan;
    plan.workers = workers;
    plan.chunk_bytes = 64;
    CopyingJob job;
    run_chunks(source, plan, job);
    ::close(source.fd);
    EXPECT_EQ(job.copy_, text) << workers;
    EXPECT_EQ(job.turns_copy_, text) << workers;
    EXPECT_EQ(job.turns_, job.commits_) << workers;
    EXPECT_GT(job.commits_, text.size() / 200) << workers;
    if (workers == 1) {
      EXPECT_EQ(job.worked_by_committer_, static_cast<int>(job.commits_));
    }
  }
}

}  // namespace
