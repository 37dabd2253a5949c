// A terminating signal in the middle of a conversion: the run still dies of the signal, but the
// script keeps every record converted before it, ending at a record boundary.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "convert/convert_job.h"
#include "convert/parallel_conversion.h"
#include "platform/signals.h"
#include "platform/sys.h"
#include "support/capture.h"
#include "support/temp_dir.h"

namespace {

constexpr std::string_view k_record = "1.000,2.000\r\n";
constexpr size_t k_lines = 100 * 1000;      // "1 2\n" each
constexpr size_t k_signal_at = 100 * 1000;  // bytes read: 25,000 lines, 325 kB of script
std::atomic<size_t> bytes_read{0};
std::atomic<bool> signalled{false};
int signal_to_send = 0;

// Reads at most k_signal_at bytes a call, and sends the signal to the process when a read
// starts beyond them: by then the script has been written out once (its buffer holds 256 KiB)
// and holds more records in its buffer. Workers may read, so the signal goes to the process.
// Given a file for the count, reads are slow, as on a slow disk, and those that begin once the
// signal is held are counted in it, since the process dies of the signal.
int reads_after_signal = 0;
int count_file = -1;
ssize_t read_then_signal(int fd, void* buffer, size_t count) {
  if (count_file >= 0) {
    if (held_signal() != 0) {
      ++reads_after_signal;
      pwrite(count_file, &reads_after_signal, sizeof reads_after_signal, 0);
    }
    usleep(5 * 1000);
  }
  if (bytes_read >= k_signal_at && !signalled.exchange(true)) kill(getpid(), signal_to_send);
  ssize_t got = ::read(fd, buffer, count < k_signal_at ? count : k_signal_at);
  if (got > 0) bytes_read += static_cast<size_t>(got);
  return got;
}

void convert_with_signal(int signal_number, const ParallelTuning& tuning) {
  struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would dump one
  ConsoleToStderr console;
  signals_init();
  signal_to_send = signal_number;
  sys.read = read_then_signal;
  set_parallel_tuning(&tuning);
  ConversionSettings settings;
  convert_file("PTS.TXT", settings);
}

// The records of the script that the conversion killed by signal_number left.
size_t records_left(int signal_number, const ParallelTuning& tuning) {
  ScopedTempDir dir;
  std::string input;
  for (size_t i = 0; i < k_lines; ++i) input += "1 2\n";
  dir.write("PTS.TXT", input);
  EXPECT_EXIT(convert_with_signal(signal_number, tuning), testing::KilledBySignal(signal_number),
              "");
  std::string script = dir.read("PTS.SCR");
  EXPECT_EQ(script.substr(0, 7), "PLINE\r\n");
  std::string records = script.size() > 7 ? script.substr(7) : "";
  EXPECT_EQ(records.size() % k_record.size(), 0u) << "cut inside a record";
  EXPECT_EQ(records.find_first_not_of("1.0,2\r\n"), std::string::npos);
  EXPECT_EQ(records.find("\r\n\r\n"), std::string::npos) << "the polyline was closed";
  return records.size() / k_record.size();
}

TEST(ConvertInterruptDeathTest, ScriptKeepsTheRecordsBeforeTheSignal) {
  const ParallelTuning one_thread{
      .workers = 1, .chunk_bytes = 128 * 1024, .read_bytes = 128 * 1024, .min_input_bytes = 0};
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    size_t records = records_left(signal_number, one_thread);
    // The lines read before the signal were converted (all but the last few, whose piece was
    // still to be completed by the next read); the run stopped long before the end.
    EXPECT_GE(records, k_signal_at / 4 - 64);
    EXPECT_LT(records, k_lines / 2);
  }
}

TEST(ConvertInterruptDeathTest, ParallelConversionStopsAtTheNextChunk) {
  const ParallelTuning parallel{
      .workers = 2, .chunk_bytes = 4096, .read_bytes = 4096, .min_input_bytes = 0};
  EXPECT_LT(records_left(SIGTERM, parallel), k_lines / 2);
}

// Workers waiting to read on a slow disk read no more once a signal is held: the run ends
// after the read in progress, not after a read for every worker in line.
TEST(ConvertInterruptDeathTest, HeldSignalStopsTheReadersOnASlowDisk) {
  ScopedTempDir dir;
  std::string input;
  for (size_t i = 0; i < k_lines; ++i) input += "1 2\n";
  dir.write("PTS.TXT", input);
  dir.write("READS", "");
  const ParallelTuning parallel{
      .workers = 6, .chunk_bytes = 4096, .read_bytes = 4096, .min_input_bytes = 0};
  EXPECT_EXIT(
      {
        count_file = ::open("READS", O_WRONLY);
        convert_with_signal(SIGINT, parallel);
      },
      testing::KilledBySignal(SIGINT), "");
  std::string reads = dir.read("READS");
  int count = 0;
  if (reads.size() == sizeof count) std::memcpy(&count, reads.data(), sizeof count);
  // A reader that asked just before the handler ran may still read once.
  EXPECT_LE(count, 1);
}

}  // namespace
