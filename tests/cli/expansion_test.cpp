// The expansion of patterns over a directory of files, directories and symbolic links (which
// Windows gives only to privileged users, so these run on POSIX systems).
#include "cli/arguments.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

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

}  // namespace
