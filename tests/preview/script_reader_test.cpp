/*
 * Checks that a script is read into the right items, or stopped at its first problem with the line
 * and a message. Most cases go through read_text, which writes the script to a real file, lets
 * read_script push each item into a Recorder, and returns the result together with the recorded
 * texts. The read error test replaces the system call instead, and the summary test skips reading
 * and hands items straight to ScriptSummary.
 */
#include "preview/script_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/sys.h"
#include "preview/line_source.h"
#include "support/fake_sys.h"
#include "support/temp_dir.h"

namespace {

// Writes down each record as a short text: "S" and "E" open and end a polyline, "V x y",
// "N x y z" and "B name x y" are vertices, nodes and blocks (z only when given).
struct Recorder : ItemSink {
  std::vector<std::string> items;
  void take(const ScriptItem& item) override {
    // Indexed by the value of ItemKind, so the letters must stay in the order of the enumeration.
    static const char* const k_letters[] = {"?", "S", "V", "E", "N", "B"};
    std::string text = k_letters[static_cast<int>(item.kind)];
    if (item.kind == ItemKind::block) text += " " + std::string(item.block_name);
    // This too leans on the enumeration's order: the start of a polyline comes before vertex and
    // is left out, and its end is excluded by name. Neither has a position to show.
    if (item.kind >= ItemKind::vertex && item.kind != ItemKind::polyline_end) {
      char numbers[100];
      // Without z the format has two conversions, and printf ignores the argument left over.
      std::snprintf(numbers, sizeof numbers, item.has_z ? " %g %g %g" : " %g %g", item.x, item.y,
                    item.z);
      text += numbers;
    }
    items.push_back(text);
  }
};

struct Outcome {
  ReadResult result;
  std::vector<std::string> items;
};

// The file is opened by its bare name, which works because the temporary directory is the current
// one while dir lives.
Outcome read_text(const std::string& script) {
  ScopedTempDir dir;
  dir.write("t.scr", script);
  int fd = open("t.scr", O_RDONLY);
  Recorder recorder;
  Outcome outcome{read_script(fd, recorder), {}};
  // Copied after the read, since the list is still empty when the outcome is first built.
  outcome.items = recorder.items;
  close(fd);
  return outcome;
}

using Items = std::vector<std::string>;

struct GoodCase {
  const char* script;
  Items items;
};

// An INSERT record has six lines: command, block name, point, two scale factors and a rotation
// angle. The sink gets just the name and the point, and the name loses its path, so C:\BLK\WIDGET
// becomes WIDGET. The last line may lack its line end, and an empty script is a good one without
// items.
TEST(ScriptReader, ReadsTheRecordsOfEachForm) {
  const GoodCase cases[] = {
      {"", {}},
      {"PLINE\r\n\r\n", {"S", "E"}},
      {"PLINE\r\n1.000,2.000\r\n-3.250,0.500\r\n\r\n", {"S", "V 1 2", "V -3.25 0.5", "E"}},
      {"PLINE\n1.000,2.000,3.000\n\n", {"S", "V 1 2 3", "E"}},
      {"POINT\r\n1.000,2.000,3.000\r\nPOINT\r\n4,5\r\n", {"N 1 2 3", "N 4 5"}},
      {"INSERT\r\nC:\\BLK\\WIDGET\r\n10.000,20.000\r\n1\r\n1\r\n0\r\n", {"B WIDGET 10 20"}},
      {"INSERT\nblocks/pump\n1,2,3\n1\n1\n0\n", {"B pump 1 2 3"}},
      {"INSERT\nA:VALVE\n1,2\n2.5\n-1\n90", {"B VALVE 1 2"}},
      // Commands in any letter case; records of several forms after one another; number forms.
      {"pline\n+1.5,-.5\n2.,1e2\n\nPoint\n0.0004E-1,7\n",
       {"S", "V 1.5 -0.5", "V 2 100", "E", "N 4e-05 7"}},
  };
  for (const GoodCase& c : cases) {
    Outcome outcome = read_text(c.script);
    EXPECT_TRUE(outcome.result.ok) << c.script << outcome.result.problem;
    EXPECT_EQ(outcome.items, c.items) << c.script;
  }
}

struct BadCase {
  const char* script;
  // Counted from 1, command lines and empty lines included.
  size_t line;
  const char* problem;
};

TEST(ScriptReader, ReportsTheFirstProblemWithItsLine) {
  const BadCase cases[] = {
      {"PLINE\n1,2\n1.0;2.0\n\n", 3, "bad point '1.0;2.0'"},
      {"LINE\n1,2\n", 1, "unknown command 'LINE'"},
      {"PLINE \n", 1, "unknown command 'PLINE '"},
      {"POINT\n1,2\n\n", 3, "empty line outside a polyline"},
      {"POINT\n1\n", 2, "bad point '1'"},
      {"POINT\n1,2,3,4\n", 2, "bad point '1,2,3,4'"},
      {"POINT\n1, 2\n", 2, "bad point '1, 2'"},
      {"POINT\n1,,2\n", 2, "bad point '1,,2'"},
      {"POINT\n1,2,\n", 2, "bad point '1,2,'"},
      {"POINT\n-inf,2\n", 2, "bad point '-inf,2'"},
      {"POINT\n+INF,2\n", 2, "bad point '+INF,2'"},
      {"POINT\n1e999,2\n", 2, "bad point '1e999,2'"},
      {"POINT\n0x1A,2\n", 2, "bad point '0x1A,2'"},
      {"POINT\n1e,2\n", 2, "bad point '1e,2'"},
      {"POINT\n.,2\n", 2, "bad point '.,2'"},
      {"INSERT\n\n1,2\n1\n1\n0\n", 2, "bad block name ''"},
      {"INSERT\nMY BLOCK\n1,2\n1\n1\n0\n", 2, "bad block name 'MY BLOCK'"},
      {"INSERT\nBLK/\n1,2\n1\n1\n0\n", 2, "bad block name 'BLK/'"},
      {"INSERT\nW\n1,2\nx\n1\n0\n", 4, "bad scale factor 'x'"},
      {"INSERT\nW\n1,2\n1\n1\n\n", 6, "bad rotation angle ''"},
      // A record left open is reported at the line it began on.
      {"POINT\n1,2\nPLINE\n1,2\n3,4\n", 3, "PLINE record cut short by the end of the file"},
      {"POINT\n", 1, "POINT record cut short by the end of the file"},
      {"POINT\n1,2\nINSERT\nW\n1,2\n1\n1\n", 3, "INSERT record cut short by the end of the file"},
      // Lines are shown safely: control characters as '?', long lines cut.
      {"\x1b[2JPLINE\n", 1, "unknown command '?[2JPLINE'"},
      {"POINT\n1,2\r\r\n", 2, "bad point '1,2?'"},
  };
  for (const BadCase& c : cases) {
    Outcome outcome = read_text(c.script);
    EXPECT_FALSE(outcome.result.ok) << c.script;
    EXPECT_EQ(outcome.result.line, c.line) << c.script;
    EXPECT_EQ(outcome.result.problem, c.problem) << c.script;
  }
}

TEST(ScriptReader, LongLinesAreCutInTheMessage) {
  std::string long_command(70, 'A');
  // A message quotes up to 60 characters; of these 70 the last ten give way to the dots.
  EXPECT_EQ(read_text(long_command + "\n").result.problem,
            "unknown command '" + std::string(60, 'A') + "...'");
  // One character over the limit is refused for its length, before its content is looked at.
  Outcome too_long = read_text("PLINE\n" + std::string(k_max_line_length + 1, '1') + "\n\n");
  EXPECT_EQ(too_long.result.line, 2u);
  EXPECT_EQ(too_long.result.problem, "line too long '" + std::string(60, '1') + "...'");
  // The longest line accepted, its CR LF not counted.
  std::string longest = "1," + std::string(k_max_line_length - 2, '2');
  // The different message proves that this line passed the length check and failed as a number.
  // The quote holds 60 characters, the "1," and 58 digits.
  EXPECT_EQ(read_text("PLINE\r\n" + longest + "\r\n\r\n").result.problem,
            "bad point '1," + std::string(58, '2') + "...'");  // a value beyond range
}

// The script comes to over 300000 bytes, with lines of varying length, so that the ends of the
// reads can fall at many places within a line. A line lost or split there would change the item
// count or a value.
TEST(ScriptReader, LinesAcrossTheBufferAreWhole) {
  std::string script = "PLINE\r\n";
  for (int i = 0; i < 20000; ++i)
    script += std::to_string(i) + ".000," + std::to_string(-i) + "\r\n";
  script += "\r\n";
  Outcome outcome = read_text(script);
  ASSERT_TRUE(outcome.result.ok) << outcome.result.problem;
  // The 20000 vertices and the start and end of the polyline.
  ASSERT_EQ(outcome.items.size(), 20002u);
  for (int i : {0, 4321, 19999}) {
    // Item 0 is the start of the polyline, so vertex i is item i + 1.
    EXPECT_EQ(outcome.items[i + 1], "V " + std::to_string(i) + " " + std::to_string(-i));
  }
}

TEST(ScriptReader, ReadErrorIsAProblem) {
  SysGuard guard;
  sys.read = [](int, void*, size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  Recorder recorder;
  // Descriptor 0 is not really read, as the replaced call fails whatever it is given.
  ReadResult result = read_script(0, recorder);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.problem, "read error: Input/output error");
}

TEST(ScriptSummary, CountsAndExtentsOfAllForms) {
  ScriptSummary summary;
  ScriptItem item;
  // The start and end items carry 99 as a trap: had they counted towards the extents, the maximum
  // would be 99 and not 4 and 3.
  for (auto [kind, x, y, z, has_z] : {std::tuple{ItemKind::polyline_start, 99.0, 99.0, 0.0, false},
                                      {ItemKind::vertex, 1.0, -2.0, 0.0, false},
                                      {ItemKind::node, -5.0, 3.0, 7.0, true},
                                      {ItemKind::block, 4.0, 1.0, -1.0, true},
                                      {ItemKind::polyline_end, 99.0, 99.0, 0.0, false}}) {
    item.kind = kind;
    item.x = x;
    item.y = y;
    item.z = z;
    item.has_z = has_z;
    summary.take(item);
  }
  // One of each kind gives 1 + 10 + 100; with five items no other mix of counts adds up to 111.
  EXPECT_EQ(summary.vertices + summary.nodes * 10 + summary.blocks * 100, 111u);
  EXPECT_TRUE(summary.has_z);
  EXPECT_EQ(std::vector<double>(summary.min, summary.min + 3), (std::vector<double>{-5, -2, -1}));
  EXPECT_EQ(std::vector<double>(summary.max, summary.max + 3), (std::vector<double>{4, 3, 7}));
}

}  // namespace
