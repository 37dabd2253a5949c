/*
 * Checks that read_options sorts arguments into options, reported by table id with their values,
 * and names, both in the order given.
 */
#include "platform/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

enum { k_width, k_merge, k_help };

// Each row holds the short letter, the long name, whether a value follows, and the id reported; a
// null letter means there is no short form.
constexpr LongOption k_table[] = {
    {'w', "width", true, k_width},
    {'\0', "no-merge", false, k_merge},
    {'h', "help", false, k_help},
};

std::vector<int> ids(const ReadOptions& read) {
  std::vector<int> found;
  for (const GivenOption& option : read.options) found.push_back(option.id);
  return found;
}

TEST(LongOptions, OptionsAfterNamesAndValuesAsGiven) {
  // A value that begins with '-' is still the value; "--" makes the rest names.
  ReadOptions read = read_options(
      k_table, {"a.scr", "--width", "-5", "-", "--no", "-w800", "", "--", "--width", "-h"});
  ASSERT_EQ(read.error, "");
  // The shortened --no is matched to no-merge, and -w800 carries its value in the same argument.
  // The --width and -h after the bare -- add no ids.
  EXPECT_EQ(ids(read), (std::vector<int>{k_width, k_merge, k_width}));
  EXPECT_EQ(read.options[0].value, "-5");
  EXPECT_EQ(read.options[1].given, "--no");
  EXPECT_EQ(read.options[2].value, "800");
  // A lone dash and an empty argument are names too.
  EXPECT_EQ(read.names, (std::vector<std::string>{"a.scr", "-", "", "--width", "-h"}));
}

TEST(LongOptions, TheSystemsHelpWordIsHelp) {
  const char* word = system_help_word();
  if (!word) GTEST_SKIP() << "this system has no help word of its own";
  // The same word is given on both sides of --, so it must count once as help and once as a name.
  ReadOptions read = read_options(k_table, {"a.scr", word, "--", word});
  EXPECT_EQ(ids(read), (std::vector<int>{k_help}));
  EXPECT_EQ(read.names, (std::vector<std::string>{"a.scr", word}));
  // A program without --help takes the word as a name.
  constexpr LongOption k_no_help[] = {{'w', "width", true, k_width}};
  EXPECT_EQ(read_options(k_no_help, {word}).names, (std::vector<std::string>{word}));
}

}  // namespace
