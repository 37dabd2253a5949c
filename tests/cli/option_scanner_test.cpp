/*
 * Feeds argument lists to scan_option and take_input_file and checks the letters, values and files
 * they yield. Both move the same OptionScanner along, so its arg_index tells after each step where
 * the next call resumes. The report of a bad option waits for a key, so those tests script the
 * keys before scanning; Esc ends the process and therefore runs in a death test.
 */
#include "cli/option_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/option_handlers.h"
#include "support/capture.h"
#include "support/exact_output.h"

namespace {

// Runs the scanner over an argument list as the driver would, recording what each call gives.
struct Scan {
  explicit Scan(const std::vector<std::string>& arguments) : strings{"plottex"} {
    strings.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) strings.push_back(argument);
    // Pointers are taken only once every string is in place: a short string may keep its
    // characters inside the object, so growing the vector afterwards would leave argv dangling.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
  }
  // Letters (with "=value") up to the first -1, and where the scanner then stands.
  std::string letters() {
    std::string result;
    int letter;
    while ((letter = next()) != -1) {
      result += static_cast<char>(letter);
      // A letter without a value leaves option_value null. The space added after a value marks its
      // end: "/I3SU10" gives "I3S=U10 ".
      if (const char* value = scanner.option_value) {
        result += '=';
        result += value;
        result += ' ';
      }
    }
    return result;
  }
  int next() { return scan_option(scanner, argc(), argv.data(), k_option_letters); }
  int argc() const { return static_cast<int>(argv.size()) - 1; }
  std::vector<std::string> strings;
  std::vector<char*> argv;
  OptionScanner scanner;
};

TEST(ScanOption, LettersValuesAndStops) {
  // Index 0 is the program name, so "/3" before "A.TXT" stops at 2. A value may stand in the next
  // argument even if that begins with a slash: "/X", "/3" gives "X=/3 ".
  const struct {
    std::vector<std::string> arguments;
    const char* letters;
    int stop_index;
  } cases[] = {
      {{"/3", "A.TXT"}, "3", 2},
      {{"/3I", "A.TXT"}, "3I", 2},
      {{"/SU2", "A.TXT"}, "S=U2 ", 2},
      {{"/S", "U2", "A.TXT"}, "S=U2 ", 3},
      {{"/X", "/3", "A.TXT"}, "X=/3 ", 3},
      {{"/I3SU10", "A.TXT"}, "I3S=U10 ", 2},
      {{"//", "/A.TXT"}, "", 2},
      {{"//ANYTHING", "/A.TXT"}, "", 2},
      {{"/", "/A.TXT"}, "", 2},
      {{"/3", "//", "/A.TXT"}, "3", 3},
      {{"A.TXT", "/3"}, "", 1},
      {{"/3"}, "3", 2},
      {{}, "", 1},
  };
  for (const auto& c : cases) {
    Scan scan(c.arguments);
    EXPECT_EQ(scan.letters(), c.letters) << c.arguments.size();
    EXPECT_EQ(scan.scanner.arg_index, c.stop_index) << c.letters;
  }
}

TEST(TakeInputFile, WalksOptionsAndFilesAsTheDriverDoes) {
  // Letters, then "[file]" for each file taken, or "[none]" where no file is left to take.
  const struct {
    std::vector<std::string> arguments;
    const char* walk;
    int end_index;
  } cases[] = {
      {{"/3", "A.TXT", "/I", "B.TXT"}, "3[A.TXT]I[B.TXT]", 5},
      {{"A.TXT", "/3"}, "[A.TXT]3[none]", 3},
      {{"/3", "", "B.TXT"}, "3[none]", 2},
      {{"//", "/A.TXT", "/N"}, "[/A.TXT]N[none]", 4},
      {{}, "[none]", 1},
  };
  for (const auto& c : cases) {
    Scan scan(c.arguments);
    std::string walk;
    for (;;) {
      walk += scan.letters();
      const char* file = take_input_file(scan.scanner, scan.argc(), scan.argv.data());
      walk += '[';
      walk += file ? file : "none";
      walk += ']';
      // The first pass runs even without arguments, which gives "[none]". A file taken as the last
      // argument ends the walk without another "[none]", while an empty argument gives null and
      // stays where it is: "/3", "", "B.TXT" ends at index 2.
      if (!file || scan.scanner.arg_index >= scan.argc()) break;
    }
    EXPECT_EQ(walk, c.walk) << c.arguments.size();
    EXPECT_EQ(scan.scanner.arg_index, c.end_index) << c.walk;
  }
}

TEST(ScanOption, ReportsUnknownLetterAndReturnsQuestionMarkOnAKey) {
  CapturedConsole console;
  ScriptedKeys keys({'x'});
  Scan scan({"/K"});
  EXPECT_EQ(scan.next(), '?');
  EXPECT_EQ(console.out_,
            "Command line parameter K\n[Esc] to quit; or, Press any key for syntax and help..." +
                std::string(57, '\b'));
  EXPECT_EQ(console.err_, " : Invalid argument\n");
}

TEST(ScanOption, ExtendedKeyAtTheReportIsConsumedWhole) {
  CapturedConsole console;
  // The 0 announces a second code, and both belong to one key press. The 'n' is there to show that
  // a third read is not made.
  ScriptedKeys keys({0, 0x48, 'n'});
  Scan scan({"/:"});
  EXPECT_EQ(scan.next(), '?');
  EXPECT_EQ(keys.reads_, 2);
}

// Ends the process inside next(), since "/S" has no argument left to take its value from and 27 is
// Esc. Returning from here would fail the death test.
void scan_missing_value_and_press_escape() {
  ScriptedKeys keys({27});
  Scan scan({"/S"});
  scan.next();
}

TEST(ScanOptionDeathTest, EscAtTheReportExits9) {
  EXPECT_EXIT(scan_missing_value_and_press_escape(), testing::ExitedWithCode(9),
              exact_output(" : Invalid argument\n"));
}

}  // namespace
