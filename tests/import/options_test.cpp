/*
 * Passes argument lists to parse_options and checks the action it returns, along with the settings
 * when that is run and the error text when it is usage_error. The lists hold no program name:
 * their first word is already an option or a file. The accepted forms come first, then a table of
 * faults with their messages.
 */
#include "import/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ImportOptions, OptionsAndFilesInAnyOrder) {
  // '-sq' is two switches in one word, and '-ob.xyz' carries its value. A lone '-' is an input,
  // and after '--' the words that look like options are inputs too.
  OptionsResult result = parse_options({"a.csv", "-sq", "--columns=PNEZD", "-d", ";", "b.csv",
                                        "-ob.xyz", "-", "--", "-n", "--decimal-comma"});
  ASSERT_EQ(result.action, OptionsAction::run) << result.error;
  const ImportSettings& settings = result.settings;
  EXPECT_EQ(settings.inputs,
            (std::vector<std::string>{"a.csv", "b.csv", "-", "-n", "--decimal-comma"}));
  EXPECT_EQ(settings.columns, "PNEZD");
  EXPECT_EQ(settings.delimiter, Delimiter::semicolon);
  EXPECT_EQ(settings.output, "b.xyz");
  EXPECT_TRUE(settings.skip_bad);
  EXPECT_TRUE(settings.quiet);
  // These two stay off because '-n' and '--decimal-comma' came after '--'.
  EXPECT_FALSE(settings.dry_run);
  EXPECT_FALSE(settings.decimal_comma);
}

TEST(ImportOptions, LongNamesMayBeCutWhileTheyStayUnique) {
  // '--deci' is long enough to name one option, while '--de' in the last test is ambiguous. A
  // value may be the next word or follow '=', as in '--acc=0.05'.
  OptionsResult result =
      parse_options({"--split", "CODE", "--dry", "--deci", "--acc=0.05", "--keep", "x.txt"});
  ASSERT_EQ(result.action, OptionsAction::run) << result.error;
  EXPECT_EQ(result.settings.accuracy, 0.05);
  EXPECT_TRUE(result.settings.keep_heights);
  EXPECT_EQ(result.settings.split_by, "CODE");
  EXPECT_TRUE(result.settings.dry_run);
  EXPECT_TRUE(result.settings.decimal_comma);
}

TEST(ImportOptions, HelpAndVersionWinOverFiles) {
  EXPECT_EQ(parse_options({"x.txt", "--help"}).action, OptionsAction::help);
  // -V stands before -h and gives the version, with no input named.
  EXPECT_EQ(parse_options({"-V", "-h"}).action, OptionsAction::version);
}

TEST(ImportOptions, FaultsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // '-qx' is read letter by letter, so the error names '-x' alone. A missing value and an empty
  // one are separate faults. 'nan' and 'inf' are refused although common number parsers accept
  // them.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-qx"}, "unknown option '-x'"},
      {{"--de"}, "ambiguous option '--de'"},
      {{"a", "-o"}, "option '-o' needs a value"},
      {{"a", "--columns"}, "option '--columns' needs a value"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
      {{"-o", "", "a"}, "option '-o' is empty"},
      {{"--split-by=", "a"}, "option '--split-by' is empty"},
      {{"a", "--to", ""}, "option '--to' is empty"},
      {{"-d", "pipe"}, "bad delimiter 'pipe': comma, semicolon, tab or blank"},
      {{"--accuracy", "1m"}, "bad accuracy '1m': a number of metres above 0"},
      {{"--accuracy", "0"}, "bad accuracy '0': a number of metres above 0"},
      {{"--accuracy", "nan"}, "bad accuracy 'nan': a number of metres above 0"},
      {{"--accuracy", "inf"}, "bad accuracy 'inf': a number of metres above 0"},
  };
  for (const Case& c : cases) {
    OptionsResult result = parse_options(c.args);
    EXPECT_EQ(result.action, OptionsAction::usage_error) << c.error;
    EXPECT_EQ(result.error, c.error);
  }
}

}  // namespace
