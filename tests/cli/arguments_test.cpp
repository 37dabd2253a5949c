#include "cli/arguments.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/exact_output.h"
#include "support/temp_dir.h"

namespace {

// Each argument as [text] followed by its marks: q quoted, * expand, " escaped quote, and + when
// it is to be expanded.
std::string render(const std::vector<CommandLineArgument>& arguments) {
  std::string result;
  for (const CommandLineArgument& argument : arguments) {
    if (!result.empty()) result += ' ';
    result += '[' + argument.text + ']';
    if (argument.quoted) result += 'q';
    if (argument.expand) result += '*';
    if (argument.escaped_quote) result += '"';
    if (argument.wants_expansion()) result += '+';
  }
  return result;
}

TEST(SplitCommandLine, RulesAndEdges) {
  const struct {
    const char* text;
    const char* arguments;
  } cases[] = {
      {"", ""},
      {" \t\r ", ""},
      {"  a \t\t b\r\n ", "[a] [b] [\n]"},  // a line feed is not a blank
      {"-3 *.TXT data\\p?.dat", "[-3] [*.TXT]*+ [data\\p?.dat]*+"},
      {"-? /h", "[-?]*+ [/h]"},
      {R"("*.TXT")", "[*.TXT]q*"},
      {"\"a b\t c\"", "[a b\t c]q"},
      {R"("" "")", "[]q []q"},
      {R"("ab"cd)", "[ab]q [cd]"},
      {R"("ab""cd")", "[ab]q [cd]q"},
      {R"(one"two three")", "[one] [two] [three]"},
      {R"(a""b)", "[a] [b]q"},  // the second quote opens a quoted argument
      {R"(ab")", "[ab]"},
      {R"(a ")", "[a] []q"},  // an unclosed quote runs to the end of the text
      {R"("a b)", "[a b]q"},
      {R"(a\"b*)", R"([a"b*]")"},
      {R"(a*\"b)", R"([a*"b]*")"},
      {R"(\"*.txt)", R"(["*.txt]")"},
      {R"("a\"b c" d)", R"([a"b c]q" [d])"},
      {R"("\"")", R"(["]q")"},
      {R"(a\b c\ \)", R"([a\b] [c\] [\])"},
      {R"(a\\"b)", R"([a\"b]")"},
      {R"("x\\" y)", R"([x\" y]q")"},  // the escaped quote does not close the argument
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(split_command_line(c.text)), c.arguments) << "text: " << c.text;
  }
}

TEST(WildcardMatch, StarQuestionMarkAndCase) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.txt", "A.TXT", true},
      {"*.TXT", "a.Txt", true},
      {"*.txt", "a.txt.bak", false},
      {"*.txt", ".txt", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"*", "x", true},
      {"*ab", "aab", true},
      {"a*b*c", "aXbYbc", true},
      {"a*b*c", "aXbYbcd", false},
      {"*.*", "README", false},
      {"?*", "", false},
      {"", "", true},
      {"p[1]*", "P[1]2", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

// A directory with matching and non-matching names in mixed case, a hidden file, directories,
// symbolic links and a subdirectory; the test runs inside it.
class Expansion : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Alpha.TXT", "beta.txt", "GAMMA.Txt", "delta.dat", ".hidden.txt",
                             "Sub/one.txt", "Sub/Two.TXT", "Sub/three.dat"}) {
      if (std::string(name).starts_with("Sub/")) mkdir("Sub", 0777);
      dir_.write(name, "1 2\n");
    }
    mkdir("folder.txt", 0777);
    ASSERT_EQ(symlink("beta.txt", "link.txt"), 0);
    ASSERT_EQ(symlink("nowhere", "broken.txt"), 0);
    ASSERT_EQ(symlink("Sub", "linkdir.txt"), 0);
  }

  // The names of directory that are in wanted, each after prefix, in the directory's own order.
  static std::vector<std::string> in_directory_order(const std::string& directory,
                                                     const std::set<std::string>& wanted,
                                                     const std::string& prefix) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    while (const struct dirent* entry = readdir(dir)) {
      if (wanted.count(entry->d_name)) names.push_back(prefix + entry->d_name);
    }
    closedir(dir);
    return names;
  }

  // The strings of the built vector, and a check that it ends with a null.
  static std::vector<std::string> strings(ArgumentVector& arguments) {
    std::vector<std::string> result(arguments.argv(), arguments.argv() + arguments.argc());
    EXPECT_EQ(arguments.argv()[arguments.argc()], nullptr);
    return result;
  }

  static ArgumentVector expand(std::vector<std::string> words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return expand_arguments(static_cast<int>(words.size()), argv.data());
  }

  ScopedTempDir dir_;
};

TEST_F(Expansion, MatchesRegularFilesInDirectoryOrderIgnoringCase) {
  // Not the hidden file, the directory, the broken link or the link to a directory.
  EXPECT_EQ(find_matching_files("*.TXT"),
            in_directory_order(".", {"Alpha.TXT", "beta.txt", "GAMMA.Txt", "link.txt"}, ""));
  EXPECT_EQ(find_matching_files("?E*"), in_directory_order(".", {"beta.txt", "delta.dat"}, ""));
  EXPECT_EQ(
      find_matching_files("*"),
      in_directory_order(".", {"Alpha.TXT", "beta.txt", "GAMMA.Txt", "delta.dat", "link.txt"}, ""));
}

TEST_F(Expansion, DirectoryPrefixIsKeptAsTyped) {
  EXPECT_EQ(find_matching_files("sub/*.txt"),
            in_directory_order("Sub", {"one.txt", "Two.TXT"}, "sub/"));
  EXPECT_EQ(find_matching_files("SUB\\T*"),
            in_directory_order("Sub", {"Two.TXT", "three.dat"}, "SUB\\"));
  EXPECT_EQ(find_matching_files(dir_.path() + "/Sub/*.DAT"),
            std::vector<std::string>{dir_.path() + "/Sub/three.dat"});
  EXPECT_EQ(find_matching_files("./sub//o*"), std::vector<std::string>{"./sub//one.txt"});
}

TEST_F(Expansion, NothingFoundGivesNothing) {
  for (const char* pattern : {"*.xyz", "nodir/*.txt", "alpha.txt/*", "Sub/", "?", ".h*", "*/*"}) {
    EXPECT_EQ(find_matching_files(pattern), std::vector<std::string>{}) << pattern;
  }
}

TEST_F(Expansion, MatchesTakeThePlaceOfThePattern) {
  ArgumentVector arguments =
      expand({"bin/plottex", "-3", "*.txt", "a b", "*.none", "nodir/*.TXT", "sub/*.DAT", ""});
  std::vector<std::string> expected = {"bin/plottex", "-3"};
  for (const std::string& name :
       in_directory_order(".", {"Alpha.TXT", "beta.txt", "GAMMA.Txt", "link.txt"}, "")) {
    expected.push_back(name);
  }
  for (const char* rest : {"a b", "*.none", "nodir/*.TXT", "sub/three.dat", ""}) {
    expected.push_back(rest);
  }
  EXPECT_EQ(strings(arguments), expected);
}

TEST_F(Expansion, OptionWithQuestionMarkStaysUnlessANameMatches) {
  ArgumentVector alone = expand({"plottex", "-?", "-h?"});
  EXPECT_EQ(strings(alone), (std::vector<std::string>{"plottex", "-?", "-h?"}));

  dir_.write("-K", "");
  ArgumentVector matched = expand({"plottex", "-?", "-h?"});
  EXPECT_EQ(strings(matched), (std::vector<std::string>{"plottex", "-K", "-h?"}));
}

TEST_F(Expansion, StringsAreWritableAndAnEmptyArgvGivesAnEmptyPath) {
  char* none[] = {nullptr};
  ArgumentVector arguments = expand_arguments(0, none);
  EXPECT_EQ(strings(arguments), std::vector<std::string>{""});

  ArgumentVector words = expand({"plottex", "gamma.*"});
  words.argv()[1][0] = 'g';
  EXPECT_EQ(strings(words), (std::vector<std::string>{"plottex", "gAMMA.Txt"}));
}

// Hands out memory until a budget of bytes is spent, then fails as an exhausted heap would.
class BudgetMemory : public std::pmr::memory_resource {
 public:
  explicit BudgetMemory(size_t budget) : budget_(budget) {}
  size_t spent_ = 0;
  size_t last_ = 0;  // the size of the latest allocation

 private:
  void* do_allocate(size_t bytes, size_t alignment) override {
    if (spent_ + bytes > budget_) throw std::bad_alloc();
    spent_ += bytes;
    last_ = bytes;
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
  size_t budget_;
};

TEST(ExpandArgumentsDeathTest, RunningOutOfMemoryEndsTheRunWithCode3) {
  std::string words[] = {"plottex", "first.txt", "second.txt", "-3", "third.txt"};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(),
                  words[3].data(), words[4].data(), nullptr};
  BudgetMemory enough(1 << 20);
  EXPECT_EQ(expand_arguments(5, argv, &enough).argc(), 5);
  // Nothing at all; the first block of the area but no growth; all but the last block (the
  // vector of pointers).
  for (size_t budget : {size_t{0}, size_t{8}, enough.spent_ - enough.last_}) {
    BudgetMemory memory(budget);
    EXPECT_EXIT(expand_arguments(5, argv, &memory), ::testing::ExitedWithCode(3),
                exact_output("Abnormal program termination\r\n"))
        << "budget " << budget;
  }
}

}  // namespace
