/*
 * Checks what the console shows when it is a terminal and when it is not, by way of a
 * CapturedConsole that collects the output in out_ and plays either part through terminal_. At a
 * terminal, control characters in names and input lines become question marks; elsewhere the bytes
 * pass unchanged. console_end_line depends on what console_out wrote before it.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_job.h"
#include "convert/point_reader.h"
#include "support/capture.h"
#include "support/temp_dir.h"

namespace {

TEST(ShownName, ControlCharactersBecomeQuestionMarksOnlyOnATerminal) {
  const std::string name = "a\x1b[2J\x07\x7f\t\r\nz\xc3\xa9~";
  CapturedConsole console;
  EXPECT_EQ(shown_name(name), name);
  console.terminal_ = true;
  EXPECT_EQ(shown_name(name), "a?[2J?????z\xc3\xa9~");  // bytes above 127 stay: UTF-8 names
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  EXPECT_EQ(shown_name(std::string_view("\0\x1f ", 3)), "?? ");
}

TEST(ShownInputLine, LineCopiesKeepTheirTabsButNoOtherControlCharacter) {
  CapturedConsole console;
  console.terminal_ = true;
  double x = 0, y = 0, z = 0;
  // The line's own '\n' is left out of the message, while the tab before it stays.
  parse_point_line("\x1b]0;owned\x07\t\n", x, y, z, true, false, true);
  EXPECT_EQ(console.out_, "   No \"y\" data in line '?]0;owned?\t': Skipping & Continuing...\n");
  console.terminal_ = false;
  console.out_.clear();
  parse_point_line("\x1b[2J\n", x, y, z, true, false, true);
  EXPECT_EQ(console.out_, "   No \"y\" data in line '\x1b[2J': Skipping & Continuing...\n");
}

TEST(ShownName, MessagesShowTheNameAsTheConsoleAllows) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names hold no control characters";
#endif
  ScopedTempDir dir;
  CapturedConsole console;
  dir.write("p\x1b[31m.txt", "1 2\n");
  ConversionSettings settings;
  std::snprintf(settings.script_ext, sizeof settings.script_ext, "%s", "\x1b\x7f");
  console.terminal_ = true;
  convert_file("p\x1b[31m.txt", settings);
  EXPECT_EQ(console.out_,
            "Processing 'p?[31m.txt' . . . .\n   ... -x option; script file named 'p?[31m.?"
            "?'.\n"
            "   ... completed.\n");
  // The question marks are for display alone: the script is found under the name with its control
  // characters.
  EXPECT_EQ(dir.read("p\x1b[31m.\x1b\x7f"), "PLINE\r\n1.000,2.000\r\n\r\n");  // the real name
}

TEST(ConsoleEndLine, EndsTheCursorsLineOnlyAtATerminal) {
  const struct {
    std::vector<std::string> texts;
    bool ends_line;
  } cases[] = {
      {{}, false},
      {{"All processing completed.\n"}, false},
      {{"\n[Esc] to quit; or, Press any key for help...", "\b\b\b", "   "}, true},
      {{"   Exiting...\n", "\a"}, false},  // a beep does not move the cursor
      {{"prompt", "\a\a"}, true},
      {{"text\r"}, false},
  };
  for (const auto& c : cases) {
    for (bool terminal : {false, true}) {
      CapturedConsole console;
      console.terminal_ = terminal;
      std::string expected;
      for (const std::string& text : c.texts) {
        // The cursor's place is followed across calls: after the prompt, three backspaces and
        // three spaces it is still within the line, so a line end is due. A final '\n' or '\r'
        // leaves it at the start.
        console_out(text);
        expected += text;
      }
      console_end_line();
      if (terminal && c.ends_line) expected += '\n';
      EXPECT_EQ(console.out_, expected) << "terminal " << terminal;
    }
  }
}

}  // namespace
