/*
 * Runs whole conversions in a temporary directory and checks the script and the console text. Read
 * errors are injected through sys.read and end the process, so they run in death tests, where the
 * changed globals stay in the child. The other tests call convert_file twice with one settings
 * object, changing only what the second run needs.
 */
#include "convert/convert_job.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/sys.h"
#include "support/capture.h"
#include "support/exact_output.h"
#include "support/temp_dir.h"

namespace {

// The first read of the input succeeds, giving a few bytes; every later one fails as a bad
// disk would.
int reads_before_failure = 0;
// With the input "1 2\n3 4\n5 6\n", 8 bytes end after the second line and 6 bytes end inside it,
// after "3 ".
size_t bytes_per_read = 8;
ssize_t failing_read(int fd, void* buffer, size_t count) {
  // The count goes on falling below zero, so once one read has failed all later ones fail too.
  if (reads_before_failure-- > 0) return ::read(fd, buffer, std::min(count, bytes_per_read));
  errno = EIO;
  return -1;
}

// The file is created in lower case and asked for in capitals, so the run also depends on names
// being matched without regard to case.
void convert_with_failing_disk(const ScopedTempDir& dir, size_t read_size, char scale_mode) {
  dir.write("pts.txt", "1 2\n3 4\n5 6\n");
  ConsoleToStderr console;  // a death test sees only standard error
  reads_before_failure = 1;
  bytes_per_read = read_size;
  sys.read = failing_read;
  ConversionSettings settings;
  settings.scale_mode = scale_mode;
  convert_file("PTS.TXT", settings);
}

TEST(ConvertFileDeathTest, ReadErrorIsReportedNotTakenForTheEnd) {
  // 'U' meets the error while converting and 'X' in the pass that finds the factors. The message
  // and exit code must be the same for both.
  const struct {
    const char* name;
    size_t read_size;
    char scale_mode;
  } cases[] = {
      {"after_whole_lines", 8, 'U'},
      // Not "No "y" data": the piece before the error is no line of the file.
      {"in_the_middle_of_a_line", 6, 'U'},
      // Factors from part of the file would scale all of it wrongly.
      {"in_the_scale_to_fit_pass", 8, 'X'},
      {"in_the_scale_to_fit_pass_mid_line", 6, 'X'},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    EXPECT_EXIT(convert_with_failing_disk(dir, c.read_size, c.scale_mode),
                testing::ExitedWithCode(2),
                exact_output("Processing 'PTS.TXT' . . . .\n\a\a   Error in reading file "
                             "'PTS.TXT':  Exiting...\n   Error: Input/output error\n"))
        << c.name;
  }
}

TEST(ConvertFile, NodeAndBlockRecordsIn3D) {
  ScopedTempDir dir;
  CapturedConsole console;
  dir.write("n.txt", "1,2,3\n");
  dir.write("b.txt", "10 20 30\n\n");
  ConversionSettings settings;
  settings.three_d = 1;
  settings.output_mode = 'N';
  convert_file("N.TXT", settings);
  settings.output_mode = 'B';
  settings.block_name = "C:\\BLK\\WIDGET";
  // With three_d back at 0 the third value, 30, is left out of the insertion point. The empty line
  // after the point adds no record.
  settings.three_d = 0;
  convert_file("B.TXT", settings);
  EXPECT_EQ(dir.read("N.SCR"), "POINT\r\n1.000,2.000,3.000\r\n");
  EXPECT_EQ(dir.read("B.SCR"), "INSERT\r\nC:\\BLK\\WIDGET\r\n10.000,20.000\r\n1\r\n1\r\n0\r\n");
  EXPECT_EQ(console.out_,
            "Processing 'N.TXT' . . . .\n   ... completed.\n"
            "Processing 'B.TXT' . . . .\n   ... completed.\n");
}

TEST(ConvertFile, OtherExtensionIsNotedAndEmptyNodeScriptIsEmpty) {
  ScopedTempDir dir;
  CapturedConsole console;
  dir.write("pts", "");
  ConversionSettings settings;
  // Node output has no opening or closing lines around its records, so an input without points
  // leaves a script of zero bytes.
  settings.output_mode = 'N';
  std::snprintf(settings.script_ext, sizeof settings.script_ext, "%s", "DAP");
  convert_file("PTS", settings);
  EXPECT_EQ(dir.read("PTS.DAP"), "");
  EXPECT_EQ(console.out_,
            "Processing 'PTS' . . . .\n   ... -x option; script file named 'PTS.DAP'.\n"
            "   ... completed.\n");
  // The extension differs from the default only in case, so the note about the script's name must
  // not appear.
  std::snprintf(settings.script_ext, sizeof settings.script_ext, "%s", "scr");
  // The captured text accumulates over runs; without this the first run's note would still be in
  // it.
  console.out_.clear();
  convert_file("PTS", settings);
  EXPECT_EQ(console.out_, "Processing 'PTS' . . . .\n   ... completed.\n");
}

}  // namespace
