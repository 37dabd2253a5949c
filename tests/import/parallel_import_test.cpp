// The import on workers against the loop: the same files, messages and status for inputs full
// of what the reading rule has cases for, cut into chunks of a few lines.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "import/import_file.h"
#include "platform/sys.h"
#include "support/failing_disk.h"
#include "support/fake_sys.h"
#include "support/temp_dir.h"

namespace {

// A line of an export with the columns Point,Northing,Easting,Elevation,Code, or one of the
// lines that the reading rule treats otherwise.
std::string random_line(std::mt19937& random, int number) {
  auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  const char* const codes[] = {"MH", "TREE", "\"A, B\"", "\"FENCE\"", "KERB"};
  const char* const ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
  std::string point = std::to_string(number) + "," + std::to_string(7000 + pick(900)) + "." +
                      std::to_string(pick(1000)) + "," + std::to_string(5000 + pick(900)) + ",1" +
                      std::to_string(pick(99)) + ".5,";
  std::string line;
  switch (pick(40)) {
    case 0:
      line = "";
      break;
    case 1:
      line = "# a comment";
      break;
    case 2:
      line = point + "MH,extra";
      break;  // one field too many is fine
    case 3:
      line = std::to_string(number) + ",7000.1,x,101,MH";
      break;  // bad
    case 4:
      line = point + "\"over\nlines\"";
      break;  // a quoted code over two lines
    case 5:
      line = point + "\"never closed";
      break;  // unclosed
    case 6:
      line = point + std::string(70 * 1024, 'L');
      break;  // beyond the window
    case 7:
      line = std::string("1,2") + '\0' + ",3,4,MH";
      break;  // NUL bytes
    case 8:
      line = point + "\"" + std::string(3000, 'q') + "\n" + std::string(200, 'r') + "\"";
      break;
    default:
      line = point + codes[pick(5)];
      break;
  }
  return line + ends[pick(5)];
}

std::string random_export(std::mt19937& random, int lines) {
  std::string text = "Point,Northing,Easting,Elevation,Code\n";
  for (int number = 1; number <= lines; ++number) text += random_line(random, number);
  return text;
}

// Every file of the folder but the input, with its bytes.
std::map<std::string, std::string> outputs_in(const ScopedTempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name != "in.csv") files[name] = dir.read(name);
  }
  return files;
}

struct Outcome {
  FileResult result;
  std::map<std::string, std::string> files;
};

Outcome import_with(const ScopedTempDir& dir, const ImportSettings& settings,
                    const ImportTuning& tuning) {
  const ImportTuning* before = set_import_tuning(&tuning);
  Outcome outcome{import_file("in.csv", settings, nullptr), {}};
  set_import_tuning(before);
  outcome.files = outputs_in(dir);
  for (const auto& file : outcome.files) std::filesystem::remove(dir.path() + "/" + file.first);
  return outcome;
}

void expect_same(const Outcome& loop, const Outcome& workers, const std::string& what) {
  EXPECT_EQ(loop.result.status, workers.result.status) << what;
  EXPECT_EQ(loop.result.errors, workers.result.errors) << what;
  EXPECT_EQ(loop.result.notes, workers.result.notes) << what;
  EXPECT_EQ(loop.result.report, workers.result.report) << what;
  EXPECT_EQ(loop.files, workers.files) << what;
}

const ImportTuning k_loop{1, 128 * 1024, 0};

TEST(ParallelImport, SameFilesAndMessagesAsTheLoop) {
  ScopedTempDir dir;
  std::mt19937 random(29);
  for (int round = 0; round < 24; ++round) {
    // Mostly good lines, so that files are written; now and then bad ones, so that they are not.
    // Half the inputs go on past the first 4,000 data lines, which the layout is found from.
    int lines = static_cast<int>(random() % 3000) + (round % 4 < 2 ? 300 : 4200);
    std::string text = random_export(random, lines);
    dir.write("in.csv", text);
    ImportSettings settings;
    settings.skip_bad = round % 2 == 0;
    if (round % 3 == 1) settings.split_by = "Code";
    settings.dry_run = round % 7 == 5;
    Outcome loop = import_with(dir, settings, k_loop);
    for (int workers : {2, 3, 5}) {
      ImportTuning tuning{workers, 1 + random() % 600, 0};
      expect_same(loop, import_with(dir, settings, tuning),
                  "round " + std::to_string(round) + ", " + std::to_string(workers) +
                      " workers, chunks of " + std::to_string(tuning.chunk_bytes));
    }
  }
}

// A quoted field over the lines of many chunks, closed or not, and records that open at a
// chunk's last line: every chunk after them is taken again in its turn.
TEST(ParallelImport, RecordsOverManyChunks) {
  ScopedTempDir dir;
  std::string text = "Point,Northing,Easting,Elevation,Code\n1,7000.5,5000.5,101,MH\n";
  for (int lines : {5, 99, 100, 101, 250}) {
    text += "2,7001.5,5001.5,102,\"";
    for (int line = 0; line < lines; ++line) text += "part " + std::to_string(line) + "\n";
    text += "end\"\n3,7002.5,5002.5,103,TREE\n";
  }
  dir.write("in.csv", text);
  for (bool skip_bad : {false, true}) {
    ImportSettings settings;
    settings.skip_bad = skip_bad;
    Outcome loop = import_with(dir, settings, k_loop);
    for (size_t chunk : {1, 7, 64, 1000}) {
      expect_same(loop, import_with(dir, settings, ImportTuning{4, chunk, 0}),
                  "chunks of " + std::to_string(chunk));
    }
  }
}

// A read that fails after the workers began: the same message, and no file left.
TEST(ParallelImport, FailedReadAsTheLoop) {
  ScopedTempDir dir;
  std::mt19937 random(7);
  std::string text = "Point,Northing,Easting,Elevation,Code\n";
  for (int number = 1; number < 120000; ++number) {
    text += std::to_string(number) + ",7000.5,5000.5,101," + (number % 3 ? "MH\n" : "TREE\n");
  }
  dir.write("in.csv", text);
  for (const char* split : {"", "Code"}) {
    ImportSettings settings;
    settings.split_by = split;
    Outcome loop;
    {
      FailingDisk disk(2 * 1024 * 1024);
      loop = import_with(dir, settings, k_loop);
    }
    FailingDisk disk(2 * 1024 * 1024);
    Outcome workers = import_with(dir, settings, ImportTuning{3, 4096, 0});
    EXPECT_EQ(loop.result.errors.size(), 1u);
    EXPECT_TRUE(loop.files.empty());
    expect_same(loop, workers, std::string("split by '") + split + "'");
  }
}

// Projected on workers, each with a copy of the transformation: the same points, and the UTM
// zone of the first lines checked against the centre of all the points, the workers' too.
TEST(ParallelImport, ProjectedAsTheLoop) {
  ScopedTempDir dir;
  std::mt19937 random(3);
  // unit follows each height: the report counts the values read with their unit.
  auto degrees = [&](double longitude, int lines, const char* unit = "") {
    std::string text = "Lat,Lon,Height\n";
    for (int line = 0; line < lines; ++line) {
      text += std::to_string(47 + static_cast<double>(random() % 100000) / 1e5) + "," +
              std::to_string(longitude + static_cast<double>(random() % 100000) / 1e5) + "," +
              std::to_string(random() % 500) + unit + "\n";
    }
    return text;
  };
  struct Case {
    std::string text;
    std::string from, to;
    ImportStatus status;
  } cases[] = {
      {degrees(9, 9000), "", "utm", ImportStatus::written},
      {degrees(9, 9000) + "91,9.5,3\n" + degrees(9, 100), "", "EPSG:25832", ImportStatus::written},
      // The first lines in zone 32 (10.5 to 11.5 E), the centre of all of them in zone 33
      // (12.5 E): refused at the end. Both sides clear of the zones' edge at 12 E, whichever
      // of the two texts is drawn first.
      {degrees(10.5, 4500) + degrees(13.5, 9000), "", "utm", ImportStatus::refused},
      // Longitudes over 180, read as west, and heights with their unit: the counts of every
      // chunk reach the report.
      {degrees(350, 9000, " m"), "", "utm", ImportStatus::written},
  };
  for (const Case& c : cases) {
    dir.write("in.csv", c.text);
    ImportSettings settings;
    settings.from = c.from;
    settings.to = c.to;
    settings.skip_bad = true;
    Outcome loop = import_with(dir, settings, k_loop);
    ASSERT_EQ(loop.result.status, c.status) << c.to;
    for (size_t chunk : {500, 64 * 1024}) {
      expect_same(loop, import_with(dir, settings, ImportTuning{4, chunk, 0}),
                  "--to " + c.to + ", chunks of " + std::to_string(chunk));
    }
  }
}

// What went to standard output, write by write: the writes stand for themselves.
std::vector<std::string> standard_output_writes;

ssize_t keep_standard_output(int fd, const void* data, size_t count) {
  if (fd != 1) return real_sys.write(fd, data, count);
  standard_output_writes.emplace_back(static_cast<const char*>(data), count);
  return static_cast<ssize_t>(count);
}

// To standard output, which cannot take back what went out: a bad line far into a big input
// leaves the same writes of the same bytes before it.
TEST(ParallelImport, StandardOutputGetsTheSameWrites) {
  ScopedTempDir dir;
  std::string text = "Point,Northing,Easting,Elevation,Code\n";
  for (int number = 1; number < 90000; ++number) {
    text += std::to_string(number) + ",7000.5,5000." + std::to_string(number % 1000) +
            (number == 70000 ? ",x,MH\n" : ",101,MH\n");
  }
  dir.write("in.csv", text);
  SysGuard guard;
  sys.write = keep_standard_output;
  ImportSettings settings;
  settings.output = "-";
  for (bool skip_bad : {false, true}) {
    settings.skip_bad = skip_bad;
    standard_output_writes.clear();
    Outcome loop = import_with(dir, settings, k_loop);
    std::vector<std::string> loop_writes = std::move(standard_output_writes);
    EXPECT_GT(loop_writes.size(), 3u);
    standard_output_writes.clear();
    Outcome workers = import_with(dir, settings, ImportTuning{3, 128 * 1024, 0});
    expect_same(loop, workers, skip_bad ? "--skip-bad" : "");
    EXPECT_TRUE(loop_writes == standard_output_writes) << skip_bad;
  }
  standard_output_writes.clear();
}

}  // namespace
