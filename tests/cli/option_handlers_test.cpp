#include "cli/option_handlers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "convert/convert_job.h"
#include "support/capture.h"
#include "support/exact_output.h"
#include "support/temp_dir.h"

namespace {

// Every field of a settings record, so that a test sees what an option changed and what not.
std::string describe(const ConversionSettings& s) {
  char text[400];
  std::snprintf(text, sizeof text, "3d=%d ign=%d out=%c mode=%c ext=%s u=%g x=%g y=%g z=%g blk=%s",
                s.three_d, s.ignore_errors, s.output_mode, s.scale_mode, s.script_ext,
                s.scale_uniform, s.scale_factors[0], s.scale_factors[1], s.scale_factors[2],
                s.block_name.c_str());
  return text;
}

// Hands an option given as "LETTER[value]" to the handlers as the driver does after the scanner
// gave it.
void apply(ConversionSettings& settings, const char* option) {
  handle_option(settings, option[0], option[1] ? option + 1 : nullptr);
}

// Applies options in order, from the initial settings.
ConversionSettings apply_all(std::initializer_list<const char*> options) {
  ConversionSettings settings;
  for (const char* option : options) apply(settings, option);
  return settings;
}

TEST(OptionHandlers, EachLetterChangesOnlyItsField) {
  const struct {
    std::initializer_list<const char*> options;
    void (*expect)(ConversionSettings&);
    const char* output;
  } cases[] = {
      {{"N"}, [](ConversionSettings& s) { s.output_mode = 'N'; }, ""},
      {{"N", "P"}, [](ConversionSettings&) {}, ""},
      {{"3"}, [](ConversionSettings& s) { s.three_d = 1; }, ""},
      {{"3", "2"}, [](ConversionSettings&) {}, ""},
      {{"I"}, [](ConversionSettings& s) { s.ignore_errors = 1; }, ""},
      {{"I", "Q"}, [](ConversionSettings&) {}, ""},
      {{"XDAP"}, [](ConversionSettings& s) { std::snprintf(s.script_ext, 4, "DAP"); }, ""},
      {{"XD"}, [](ConversionSettings& s) { std::snprintf(s.script_ext, 4, "D"); }, ""},
      {{"XDAP", "G"}, [](ConversionSettings&) {}, ""},
      {{"XD", "G"}, [](ConversionSettings&) {}, ""},
      // Three characters, whatever their UTF-8 length.
      {{"X\u03a3\u0397\u039c"},
       [](ConversionSettings& s) {
         std::snprintf(s.script_ext, sizeof s.script_ext, "\u03a3\u0397\u039c");
       },
       ""},
      {{"X\u6587\u4ef6\U0001f5fa"},
       [](ConversionSettings& s) {
         std::snprintf(s.script_ext, sizeof s.script_ext, "\u6587\u4ef6\U0001f5fa");
       },
       ""},
      {{"I", "X\u03a3\u0397\u039c\u0395"},
       [](ConversionSettings& s) { s.ignore_errors = 1; },
       "Invalid extension for -x option '\u03a3\u0397\u039c\u0395': Option Ignored.  "
       "Continuing...\n"},
      {{"I", "XLONG"},
       [](ConversionSettings& s) { s.ignore_errors = 1; },
       "Invalid extension for -x option 'LONG': Option Ignored.  Continuing...\n"},
      {{"I", "X"},
       [](ConversionSettings& s) { s.ignore_errors = 1; },
       "Invalid extension for -x option '': Option Ignored.  Continuing...\n"},
      {{"I", "X../"},
       [](ConversionSettings& s) { s.ignore_errors = 1; },
       "Invalid extension for -x option '../': Option Ignored.  Continuing...\n"},
      {{"I", "XA:B"},
       [](ConversionSettings& s) { s.ignore_errors = 1; },
       "Invalid extension for -x option 'A:B': Option Ignored.  Continuing...\n"},
      {{"I", "XA\tB"},
       [](ConversionSettings& s) { s.ignore_errors = 1; },
       "Invalid extension for -x option 'A\tB': Option Ignored.  Continuing...\n"},
      // P and N after a block leave its name.
      {{"I", "BNOTHERE", "P"},
       [](ConversionSettings& s) {
         s.ignore_errors = 1;
         s.block_name = "NOTHERE";
       },
       "Block File 'NOTHERE.DWG' does not exist.  Continuing...\n"},
  };
  for (const auto& c : cases) {
    CapturedConsole console;
    ConversionSettings settings = apply_all(c.options);
    ConversionSettings expected;
    c.expect(expected);
    EXPECT_EQ(describe(settings), describe(expected)) << *c.options.begin();
    EXPECT_EQ(console.out_, c.output) << *c.options.begin();
  }
}

TEST(OptionHandlers, ScalingSubOptions) {
  // Starting from x=3 y=5 z=7 (as an earlier file may leave them), under the ignore policy.
  const struct {
    const char* value;
    bool three_d;
    const char* settings;  // mode, uniform, x, y, z after the option
    const char* output;
  } cases[] = {
      {"AX", false, "X 1 3 5 7", ""},
      {"AYJUNK", false, "Y 1 3 5 7", ""},
      {"AZ", true, "Z 1 3 5 7", ""},
      {"AQ", false, "U 1 3 5 7",
       "Invalid axis for scaling option 'AQ': Option Ignored.  Continuing...\n"},
      {"A", false, "U 1 3 5 7",
       "Invalid axis for scaling option 'A': Option Ignored.  Continuing...\n"},
      {"U2", false, "U 2 3 5 7", ""},
      {"U  2.5E1", false, "U 25 3 5 7", ""},  // atof skips leading blanks
      {"U0", false, "U 1 3 5 7",
       "Invalid value for scaling option 'U0': Option Ignored.  Continuing...\n"},
      {"UABC", false, "U 1 3 5 7",
       "Invalid value for scaling option 'UABC': Option Ignored.  Continuing...\n"},
      {"U", false, "U 1 3 5 7",
       "Invalid value for scaling option 'U': Option Ignored.  Continuing...\n"},
      {"U+INF", false, "U 1 3 5 7",
       "Invalid value for scaling option 'U+INF': Option Ignored.  Continuing...\n"},
      {"X+NAN", false, "U 1 3 5 7",
       "Invalid value for scaling option 'X+NAN': Option Ignored.  Continuing...\n"},
      {"X.25", false, "M 1 0.25 5 7", ""},
      {"Y4X", false, "M 1 3 4 7", ""},
      {"X/2", false, "U 1 3 5 7",  // "-sx-2" after the driver turned '-' into '/'
       "Invalid value for scaling option 'X/2': Option Ignored.  Continuing...\n"},
      {"X+2", false, "M 1 2 5 7", ""},
      {"Z2", true, "M 1 3 5 2", ""},
      {"Z2", false, "M 1 3 5 2",
       "   Warning : Not using -3; no Z-axis values to scale!  Continuing...\n"},
      {"Z0", false, "U 1 3 5 7",
       "Invalid value for scaling option 'Z0': Option Ignored.  Continuing...\n"
       "   Warning : Not using -3; no Z-axis values to scale!  Continuing...\n"},
      {"W2", false, "U 1 3 5 7", "Invalid scaling option 'W2': Option Ignored.  Continuing...\n"},
      {"", false, "U 1 3 5 7", "Invalid scaling option '': Option Ignored.  Continuing...\n"},
  };
  for (const auto& c : cases) {
    CapturedConsole console;
    ConversionSettings s;
    s.ignore_errors = 1;
    s.three_d = c.three_d;
    s.scale_factors[0] = 3;
    s.scale_factors[1] = 5;
    s.scale_factors[2] = 7;
    ConversionSettings before = s;
    handle_option(s, 'S', c.value);
    char state[100];
    std::snprintf(state, sizeof state, "%c %g %g %g %g", s.scale_mode, s.scale_uniform,
                  s.scale_factors[0], s.scale_factors[1], s.scale_factors[2]);
    EXPECT_EQ(state, std::string(c.settings)) << c.value;
    EXPECT_EQ(console.out_, c.output) << c.value;
    // Nothing outside the scale state moves.
    before.scale_mode = s.scale_mode;
    before.scale_uniform = s.scale_uniform;
    std::copy(s.scale_factors, s.scale_factors + 3, before.scale_factors);
    EXPECT_EQ(describe(s), describe(before)) << c.value;
  }
}

TEST(OptionHandlers, BlockNameKeepsDriveAndDirectoryAndDropsTheExtension) {
  ScopedTempDir dir;
  dir.write("door.dwg", "");
  CapturedConsole console;
  ConversionSettings settings;
  apply(settings, "BDOOR");  // found whatever the letter case on disk
  EXPECT_EQ(std::string(settings.block_name), "DOOR");
  EXPECT_EQ(settings.output_mode, 'B');
  EXPECT_EQ(console.out_, "");
  settings.ignore_errors = 1;
  apply(settings, "BC:\\BLOCKS\\DOOR.DWG");
  EXPECT_EQ(std::string(settings.block_name), "C:\\BLOCKS\\DOOR");
  EXPECT_EQ(console.out_, "Block File 'C:\\BLOCKS\\DOOR.DWG' does not exist.  Continuing...\n");
}

TEST(OptionHandlers, ScalingCarriesOverFromFileToFile) {
  // Steps are options ("S..." and so on) or files to convert; a file's script is its
  // vertices, one "x,y[,z]" per line.
  const struct {
    const char* name;
    std::initializer_list<const char*> steps;
    const char* scripts;  // the script of each file, in order, separated by "|"
  } cases[] = {
      {"unscaled", {"F1"}, "4.000,2.000|"},
      {"uniform_in_3d", {"3", "SU2", "T"}, "8.000,4.000,6.000|"},
      {"x_then_y", {"3", "SX2", "SY3", "T"}, "8.000,6.000,3.000|"},
      {"uniform_not_carried_into_axes", {"SU2", "F1", "SX10", "F2"}, "8.000,4.000|10.000,1.000|"},
      {"axis_factor_kept_under_uniform",
       {"SX3", "SU2", "F1", "SY5", "F2"},
       "8.000,4.000|3.000,5.000|"},
      {"each_file_its_own_maxima", {"SAX", "F1", "F2"}, "4.000,4.000|1.000,1.000|"},
      {"auto_factors_carried_into_axis_mode",
       {"3", "SAX", "T", "SY7", "U"},
       "4.000,4.000,4.000|1.000,7.000,1.333|"},
      {"file_without_points_keeps_factors",
       {"SAX", "F1", "E", "SY7", "F2"},
       "4.000,4.000||1.000,7.000|"},
      {"two_d_never_scales_z", {"SZ5", "T"}, "4.000,2.000|"},
  };
  // F1: largest x 4, y 2. F2: (1, 1). T: 3-D, largest 4, 2, 3. U: (1, 1, 1). E: no point.
  const struct {
    const char* step;
    const char* bytes;
  } files[] = {
      {"F1", "4 2\n-1 1\n"}, {"F2", "1 1\n"}, {"T", "4 2 3\n"}, {"U", "1 1 1\n"}, {"E", "\n"}};
  for (const auto& c : cases) {
    ScopedTempDir dir;
    CapturedConsole console;
    ConversionSettings settings;
    std::string scripts;
    for (const char* step : c.steps) {
      const char* bytes = nullptr;
      for (const auto& f : files) {
        if (std::string(f.step) == step) bytes = f.bytes;
      }
      if (!bytes) {
        apply(settings, step);
        continue;
      }
      std::string input = std::string(step) + ".TXT";
      dir.write(input, bytes);
      settings.output_mode = 'N';  // one "POINT" and one point line per point
      convert_file(input, settings);
      std::string script = dir.read(std::string(step) + ".SCR");
      // Keep the first point's line only.
      size_t start = script.find("POINT\r\n");
      if (start != std::string::npos) {
        start += 7;
        scripts += script.substr(start, script.find('\r', start) - start);
      }
      scripts += '|';
      std::remove((std::string(step) + ".SCR").c_str());
    }
    EXPECT_EQ(scripts, c.scripts) << c.name;
  }
}

// Death tests: what the run printed (sent to stderr) and its exit code.
struct Exit {
  std::initializer_list<const char*> options;
  int code;
  const char* output;  // the whole output
};

void run_options(std::initializer_list<const char*> options) {
  ConsoleToStderr console;
  apply_all(options);
  std::fputs("<returned>", stderr);
}

TEST(OptionHandlersDeathTest, RefusalsEndTheRunUnderTheQuitPolicy) {
  const Exit cases[] = {
      {{"SAQ"}, 8, "\aInvalid axis for scaling option 'AQ': Exiting...\n"},
      {{"SU0"}, 8, "\aInvalid value for scaling option 'U0': Exiting...\n"},
      {{"SZ0"}, 8, "\aInvalid value for scaling option 'Z0': Exiting...\n"},
      {{"SW2"}, 8, "\aInvalid scaling option 'W2': Exiting...\n"},
      {{"XSCRIPT"}, 8, "\aInvalid extension for -x option 'SCRIPT': Exiting...\n"},
      {{"BNOTHERE"}, 2, "\aBlock File 'NOTHERE.DWG' does not exist.  Exiting...\n"},
      {{"SAZ"}, 9, "\a   Error : Must use -3 with scaling option 'AZ'.  Exiting...\n"},
      {{"I", "SAZ"}, 9, "\a   Error : Must use -3 with scaling option 'AZ'.  Exiting...\n"},
      // A later 3 comes too late.
      {{"SAZ", "3"}, 9, "\a   Error : Must use -3 with scaling option 'AZ'.  Exiting...\n"},
      // Help without a console: there is no display to show it on.
      {{"H"}, 9, "\nGraphics error: Graphics hardware not detected\n"},
  };
  for (const Exit& c : cases) {
    EXPECT_EXIT(run_options(c.options), testing::ExitedWithCode(c.code), exact_output(c.output))
        << *c.options.begin();
  }
}

// Keys that also note each read on stderr, so a death test sees how many codes were taken.
class CountedKeys : public ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;

 protected:
  void before_read() override { std::fprintf(stderr, "<key %d>", reads_); }
};

void usage_and_help_prompt(std::deque<int> keys) {
  ConsoleToStderr console;
  CountedKeys scripted(std::move(keys));
  apply_all({"?"});
}

TEST(OptionHandlersDeathTest, HelpPromptAfterTheUsage) {
  const std::string prompt =
      "Press any key for help...<key 2>" + std::string(45, '\b') + std::string(45, ' ');
  // The first key answers the usage summary's own pause.
  EXPECT_EXIT(usage_and_help_prompt({'a', 27}), testing::ExitedWithCode(0),
              output_ending_with(prompt));
  // Any other key goes on to the help, which finds no console here.
  const std::string no_display = "\nGraphics error: Graphics hardware not detected\n";
  EXPECT_EXIT(usage_and_help_prompt({'a', 'b'}), testing::ExitedWithCode(9),
              output_ending_with(prompt + no_display));
  // An extended key's second code is read before the help.
  EXPECT_EXIT(usage_and_help_prompt({'a', 0, 27}), testing::ExitedWithCode(9),
              output_ending_with("help...<key 2><key 3>" + std::string(45, '\b') +
                                 std::string(45, ' ') + no_display));
}

}  // namespace
