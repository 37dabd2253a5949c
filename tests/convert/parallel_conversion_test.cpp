// The conversion of big inputs by workers against the one-thread loop: generated inputs full of
// refused lines, carriage returns, Ctrl-Z, NULs, long lines and byte-order marks, in every output
// form, scaled and not, under both error policies, cut into chunks of every size, give the same
// script, the same messages and the same exit code, also where a read fails or the disk fills up:
// a full disk is reported where the one-thread loop, writing its buffer, meets it, though the
// workers write the script in writes of their own.
#include "convert/parallel_conversion.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "convert/convert_job.h"
#include "platform/exit.h"
#include "platform/sys.h"
#include "support/capture.h"
#include "support/failing_disk.h"
#include "support/temp_dir.h"

namespace {

// Notes the size of every write of the script, which tells where the one-thread loop wrote out
// its buffer; a full disk takes bytes up to a given size of the script, then none.
int writes_noted_in = -1;
off_t full_at = -1;
ssize_t noting_write(int fd, const void* buffer, size_t count) {
  ssize_t allowed = count_before_limit(fd, count, full_at, ENOSPC);
  if (allowed < 0) return -1;
  ssize_t written = ::write(fd, buffer, static_cast<size_t>(allowed));
  dprintf(writes_noted_in, "%zd ", written);
  return written;
}

struct Faults {
  off_t read_fails_at = -1;  // a byte of the input
  off_t disk_full_at = -1;   // a size of the script
};

// Where two texts part, with a little of each from there: a script may run to megabytes.
std::string first_difference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "the same";
  return "at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
         std::to_string(b.size()) + ": '" + a.substr(at, 40) + "' and '" + b.substr(at, 40) + "'";
}

struct Outcome {
  int exit_code = -1;
  std::string console;  // standard output and error, in the order written
  std::string script;
  std::string writes;
};

// Runs body in a child process whose console goes to console.txt and whose conversions take
// tuning, where a refused line or a failed read may end the run. Returns its exit code, or 1000
// and the signal that killed it.
template <typename Body>
int run_in_child(const ParallelTuning& tuning, Body body) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int console = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(console, 1);
    dup2(console, 2);
    set_parallel_tuning(&tuning);
    body();
    end_run(ExitCode::ok);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Converts input in a child process, under the faults.
Outcome convert_in_child(const std::string& input, const ConversionSettings& settings,
                         const ParallelTuning& tuning, const Faults& faults) {
  ScopedTempDir dir;
  dir.write("IN.TXT", input);
  Outcome outcome;
  outcome.exit_code = run_in_child(tuning, [&] {
    failing_offset = faults.read_fails_at;
    full_at = faults.disk_full_at;
    sys.read = read_failing_at_offset;
    writes_noted_in = ::open("writes.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    sys.write = noting_write;
    ConversionSettings run_settings = settings;
    convert_file("IN.TXT", run_settings);
  });
  outcome.console = dir.read("console.txt");
  outcome.script = dir.read("IN.SCR");
  outcome.writes = dir.read("writes.txt");
  return outcome;
}

std::string random_number(std::mt19937& random) {
  static const char* const k_odd[] = {
      "1e300", "-2.5E-3", "12345678.9",       "+INF", "-NAN", "0x1A",
      ".5",    "-0",      "1234567.12345678", "7abc"};
  if (random() % 8 == 0) return k_odd[random() % std::size(k_odd)];
  std::string number = random() % 4 == 0 ? "-" : "";
  number += std::to_string(random() % 10000000);
  if (random() % 2) number += "." + std::to_string(random() % 10000);
  return number;
}

// Lines of points with, one in refused_one_in, lines the conversion refuses, and the text-mode
// bytes that shape the pieces: long lines, empty ones, carriage returns, NULs and a Ctrl-Z.
std::string random_input(std::mt19937& random, int lines, unsigned refused_one_in) {
  static const char* const k_refused[] = {"7", " , ", "\t", "1;2", "1,2", "+INF 1 2"};
  static const char k_delimiters[] = {' ', ',', '\t', '\'', '"'};
  std::string text;
  for (int line = 0; line < lines; ++line) {
    unsigned kind = random() % 100;
    if (random() % refused_one_in == 0) {
      text += k_refused[random() % std::size(k_refused)];
    } else if (kind < 3) {
      text += std::string(120 + random() % 200, ' ') + "3 4 5";  // a line of several pieces
    } else if (kind < 6) {
      text += random() % 2 ? "" : "\r";
    } else if (kind < 8) {
      text += std::string("1\0 2", 4);
    } else {
      for (int value = 0; value < 3; ++value) {
        if (value > 0) text += k_delimiters[random() % std::size(k_delimiters)];
        text += random_number(random);
      }
    }
    if (random() % 10 == 0) text += '\r';
    text += '\n';
  }
  if (random() % 3 == 0) text += "9 9";  // no final newline
  if (random() % 4 == 0) text.insert(random() % text.size(), "\x1a");
  if (random() % 4 == 0) text.insert(0, "\xEF\xBB\xBF");  // a byte-order mark
  return text;
}

TEST(ParallelConversion, SameScriptsAndMessagesAsOneThread) {
  std::mt19937 random(17);
  const ParallelTuning one_thread{
      .workers = 1, .chunk_bytes = 64 * 1024, .read_bytes = 64 * 1024, .min_input_bytes = 0};
  const OutputMode modes[] = {'P', 'N', 'B'};
  int runs = 0;
  int completed = 0;
  int several_writes = 0;
  for (OutputMode mode : modes) {
    for (int three_d = 0; three_d < 2; ++three_d) {
      for (char scaling : {'1', 'U', 'R', 'A'}) {  // unscaled, by 2.5, out of range, to fit
        for (int ignore_errors = 0; ignore_errors < 2; ++ignore_errors) {
          ConversionSettings settings;
          settings.output_mode = mode;
          settings.three_d = static_cast<int16_t>(three_d);
          settings.ignore_errors = static_cast<int16_t>(ignore_errors);
          settings.block_name = "C:\\BLK\\TREE";
          if (scaling == 'U') settings.scale_uniform = 2.5;
          if (scaling == 'R') settings.scale_uniform = 1e300;
          if (scaling == 'A') settings.scale_mode = three_d ? 'Z' : 'Y';
          // Now and then enough records for several writes of the script's buffer.
          int lines = random() % 3 == 0 ? 20000 : 300 + static_cast<int>(random() % 700);
          std::string input =
              random_input(random, lines, ignore_errors ? 15 : static_cast<unsigned>(lines));
          const size_t sizes[] = {1 + random() % 300, 2000, 65536};
          ParallelTuning tiny{.workers = 2 + static_cast<int>(random() % 3),
                              .chunk_bytes = sizes[random() % 3],
                              .read_bytes = sizes[random() % 3],
                              .min_input_bytes = 0};
          Faults faults;
          if (random() % 4 == 0) faults.read_fails_at = static_cast<off_t>(random() % input.size());
          if (random() % 5 == 0)
            faults.disk_full_at = static_cast<off_t>(random() % (2 * input.size()));
          Outcome expected = convert_in_child(input, settings, one_thread, faults);
          Outcome parallel = convert_in_child(input, settings, tiny, faults);
          std::string what = std::string("mode ") + mode + (three_d ? " 3-D" : " 2-D") +
                             " scaling " + scaling + (ignore_errors ? " -i" : " -q") +
                             " chunks of " + std::to_string(tiny.chunk_bytes) + ", reads of " +
                             std::to_string(tiny.read_bytes) + ", read failing at " +
                             std::to_string(faults.read_fails_at) + ", disk full at " +
                             std::to_string(faults.disk_full_at);
          EXPECT_EQ(parallel.exit_code, expected.exit_code) << what;
          EXPECT_EQ(first_difference(parallel.console, expected.console), "the same") << what;
          EXPECT_EQ(first_difference(parallel.script, expected.script), "the same") << what;
          ++runs;
          completed += expected.exit_code == 0;
          bool several = expected.writes.find(' ') + 1 < expected.writes.size();
          several_writes += several;
        }
      }
    }
  }
  // The inputs reach every ending: completed runs, refused lines and failed reads.
  EXPECT_GT(completed, runs / 4);
  EXPECT_LT(completed, runs * 3 / 4);
  EXPECT_GT(several_writes, 4) << several_writes;
}

// The script's buffer takes the script up to a write that stops short at a full disk: the workers,
// who write the script themselves, report it after the same refused lines as the one-thread loop,
// also where the disk fills up a byte before, at or a byte after the end of one of its writes.
TEST(ParallelConversion, FullDiskReportedWhereTheBufferWriteMeetsIt) {
  std::string input;
  for (int line = 0; line < 50000; ++line) {
    input += line % 7 == 3 ? "7\n"
                           : std::to_string(line * 37 % 100000) + ".5 " +
                                 std::to_string(line % 977) + ".25\n";
  }
  const ParallelTuning one_thread{
      .workers = 1, .chunk_bytes = 64 * 1024, .read_bytes = 64 * 1024, .min_input_bytes = 0};
  for (OutputMode mode : {'P', 'B'}) {
    ConversionSettings settings;
    settings.output_mode = mode;
    settings.ignore_errors = 1;
    settings.block_name = "TREE";
    Outcome whole = convert_in_child(input, settings, one_thread, Faults());
    std::vector<off_t> write_ends;
    off_t end = 0;
    for (size_t at = 0, next; (next = whole.writes.find(' ', at)) != std::string::npos;
         at = next + 1) {
      end += std::stoll(whole.writes.substr(at, next - at));
      write_ends.push_back(end);
    }
    ASSERT_GE(write_ends.size(), 3u) << whole.writes;
    std::vector<off_t> full_sizes = {0, 5};
    for (int write = 0; write < 2; ++write) {
      for (off_t offset : {-1, 0, 1}) full_sizes.push_back(write_ends[write] + offset);
    }
    for (off_t full : full_sizes) {
      for (size_t chunk_bytes : {size_t{97}, size_t{2000}, size_t{65536}}) {
        Faults faults;
        faults.disk_full_at = full;
        const ParallelTuning workers{
            .workers = 3, .chunk_bytes = chunk_bytes, .read_bytes = 4096, .min_input_bytes = 0};
        Outcome expected = convert_in_child(input, settings, one_thread, faults);
        Outcome parallel = convert_in_child(input, settings, workers, faults);
        std::string what = std::string("mode ") + mode + ", disk full at " + std::to_string(full) +
                           ", chunks of " + std::to_string(chunk_bytes);
        EXPECT_EQ(expected.exit_code, 2) << what;
        EXPECT_EQ(parallel.exit_code, expected.exit_code) << what;
        EXPECT_EQ(first_difference(parallel.console, expected.console), "the same") << what;
        EXPECT_EQ(first_difference(parallel.script, expected.script), "the same") << what;
      }
    }
  }
}

// Under the quit policy a full disk and a refused line race for the end of the run: the
// one-thread loop meets the full disk only when it writes out its buffer, so a refused line
// before that write-out ends the run ("Exiting...", exit code 8) though the disk filled long
// before, and one after it comes too late (the failed write, exit code 2). The workers, who
// write each chunk at once, end the run the same way, to the record.
TEST(ParallelConversion, RefusedLineAndFullDiskEndTheRunInTheOrderOfTheBufferWrite) {
  // Records of 17 bytes each ("1234.500,56.250" and CR LF), so that the record before which
  // the buffer is written out follows from the size of its first write.
  auto points = [](int from, int to) {
    std::string text;
    for (int line = from; line < to; ++line) {
      text += std::to_string(1000 + line % 9000) + ".5 " + std::to_string(10 + line % 90) + ".25\n";
    }
    return text;
  };
  const int k_lines = 40000;
  const ParallelTuning one_thread{
      .workers = 1, .chunk_bytes = 64 * 1024, .read_bytes = 64 * 1024, .min_input_bytes = 0};
  ConversionSettings settings;  // the polyline, under the quit policy
  std::string whole_writes = convert_in_child(points(0, k_lines), settings, one_thread, {}).writes;
  long long first_write = std::stoll(whole_writes.substr(0, whole_writes.find(' ')));
  ASSERT_EQ((first_write - 7) % 17, 0) << whole_writes;
  int in_first_write = static_cast<int>((first_write - 7) / 17);  // records before the write-out
  for (int records_before : {in_first_write - 1, in_first_write, in_first_write + 1}) {
    std::string input = points(0, records_before) + "7\n" + points(records_before, k_lines);
    for (off_t full : {off_t{0}, static_cast<off_t>(first_write - 1)}) {
      for (size_t chunk_bytes : {size_t{97}, size_t{2000}, size_t{65536}}) {
        Faults faults;
        faults.disk_full_at = full;
        const ParallelTuning workers{
            .workers = 3, .chunk_bytes = chunk_bytes, .read_bytes = 4096, .min_input_bytes = 0};
        Outcome expected = convert_in_child(input, settings, one_thread, faults);
        Outcome parallel = convert_in_child(input, settings, workers, faults);
        std::string what = "refused line after " + std::to_string(records_before) +
                           " records (the buffer written out after " +
                           std::to_string(in_first_write) + "), disk full at " +
                           std::to_string(full) + ", chunks of " + std::to_string(chunk_bytes);
        bool refused_first = records_before <= in_first_write;
        EXPECT_EQ(expected.exit_code, refused_first ? 8 : 2) << what;
        EXPECT_EQ(expected.console.find("'7': Exiting...") != std::string::npos, refused_first)
            << what << ": " << expected.console;
        EXPECT_EQ(parallel.exit_code, expected.exit_code) << what;
        EXPECT_EQ(first_difference(parallel.console, expected.console), "the same") << what;
        EXPECT_EQ(first_difference(parallel.script, expected.script), "the same") << what;
        EXPECT_LE(expected.script.size(), static_cast<size_t>(full)) << what;
      }
    }
  }
}

// The threads of this process, or -1 where the system does not tell them.
int thread_count() {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/self/task", error);
  if (error) return -1;
  return static_cast<int>(std::distance(tasks, std::filesystem::directory_iterator()));
}

TEST(ParallelConversion, NoWorkerOutlivesTheConversion) {
  if (thread_count() < 0) GTEST_SKIP() << "no /proc/self/task to count threads in";
  int threads_before = thread_count();
  ScopedTempDir dir;
  CapturedConsole console;
  std::string input;
  for (int line = 0; line < 2000; ++line) input += std::to_string(line) + " 1\n";
  dir.write("IN.TXT", input);
  const ParallelTuning four_workers{
      .workers = 4, .chunk_bytes = 256, .read_bytes = 256, .min_input_bytes = 0};
  const ParallelTuning* previous = set_parallel_tuning(&four_workers);
  ConversionSettings settings;
  settings.scale_mode = 'X';  // the pre-pass runs on workers too
  convert_file("IN.TXT", settings);
  set_parallel_tuning(previous);
  EXPECT_EQ(thread_count(), threads_before);
  EXPECT_EQ(dir.read("IN.SCR").substr(0, 39), "PLINE\r\n0.000,1999.000\r\n1.000,1999.000\r\n");
  EXPECT_EQ(console.out_, "Processing 'IN.TXT' . . . .\n   ... completed.\n");
}

// Address space limits and resident sizes mean nothing under a sanitizer, which reserves and
// keeps memory of its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool k_sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool k_sanitized = true;
#else
constexpr bool k_sanitized = false;
#endif
#else
constexpr bool k_sanitized = false;
#endif

long resident_peak_kib() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Converts IN.TXT in a child with tuning, after setup(); returns the exit code, and in
// grown_kib how far the child's resident peak grew during the conversion.
template <typename Setup>
int convert_in_child_measured(const ConversionSettings& settings, const ParallelTuning& tuning,
                              Setup setup, long& grown_kib) {
  int exit_code = run_in_child(tuning, [&] {
    setup();
    long before = resident_peak_kib();
    ConversionSettings run_settings = settings;
    convert_file("IN.TXT", run_settings);
    int report = ::open("grown.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dprintf(report, "%ld", resident_peak_kib() - before);
    ::close(report);
  });
  std::FILE* report = std::fopen("grown.txt", "r");
  grown_kib = -1;
  if (report) {
    if (std::fscanf(report, "%ld", &grown_kib) != 1) grown_kib = -1;
    std::fclose(report);
  }
  return exit_code;
}

// Refused lines are reported from fixed memory, chunk after chunk: an input of nothing but
// refused lines takes no more memory with workers than a few chunks' worth.
TEST(ParallelConversion, RefusedLinesTakeBoundedMemory) {
  if (k_sanitized) GTEST_SKIP() << "a sanitizer keeps freed memory";
  ScopedTempDir dir;
  std::string input;
  for (int line = 0; line < 400000; ++line) input += "x\n";
  dir.write("IN.TXT", input);
  ConversionSettings settings;
  settings.ignore_errors = 1;
  const ParallelTuning workers{
      .workers = 4, .chunk_bytes = 128 * 1024, .read_bytes = 128 * 1024, .min_input_bytes = 0};
  long grown_kib = 0;
  EXPECT_EQ(convert_in_child_measured(
                settings, workers, [] {}, grown_kib),
            0);
  std::string console = dir.read("console.txt");
  EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 400000 + 2);
  // The workers' memory: 4 chunks of text and records, and their refused lines.
  EXPECT_GE(grown_kib, 0);
  EXPECT_LT(grown_kib, 6 * 1024);
}

// Where memory is too short for the workers' chunks, fewer workers convert, or the one-thread
// loop does, in the memory it needs, instead of the run ending in an allocation failure.
TEST(ParallelConversion, ShortMemoryTakesFewerWorkers) {
  if (k_sanitized) GTEST_SKIP() << "a sanitizer reserves address space of its own";
  ScopedTempDir dir;
  std::string input;
  for (int line = 0; line < 200000; ++line) input += std::to_string(line) + " 7.5\n";
  dir.write("IN.TXT", input);
  ConversionSettings settings;
  const ParallelTuning one_thread{
      .workers = 1, .chunk_bytes = 64 * 1024, .read_bytes = 64 * 1024, .min_input_bytes = 0};
  std::string expected = convert_in_child(input, settings, one_thread, Faults()).script;
  // Every worker would take 5 MiB: more than there is room for.
  const ParallelTuning big_chunks{
      .workers = 8, .chunk_bytes = 1024 * 1024, .read_bytes = 64 * 1024, .min_input_bytes = 0};
  auto limit_address_space = [] {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 4 * 1024 * 1024;
    if (pages > 0) setrlimit(RLIMIT_AS, &limit);
  };
  long grown_kib = 0;
  EXPECT_EQ(convert_in_child_measured(settings, big_chunks, limit_address_space, grown_kib), 0);
  EXPECT_EQ(first_difference(dir.read("IN.SCR"), expected), "the same");
}

}  // namespace
