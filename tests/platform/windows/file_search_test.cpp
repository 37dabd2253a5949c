// Patterns matched by Windows' own directory search. The tests run under wine in CI, whose
// search differs from Windows' in two ways; each case says where and expects what each does.
#include "platform/file_search.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

bool under_wine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

using Names = std::vector<std::string>;

TEST(WindowsFileSearch, PatternsMatchAsTheSystemsSearchDoes) {
  ScopedTempDir dir;
  for (const char* name :
       {"pts.txt", "noext", "PTS2.TXT", "a.b.c", "pts1.txt", "hidden.txt", "system.txt"}) {
    dir.write(name, "1 2\n");
  }
  std::filesystem::create_directory("folder.txt");
  std::filesystem::create_directory("folder");
  SetFileAttributesW(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(L"system.txt", FILE_ATTRIBUTE_SYSTEM);
  // NTFS, and wine, list a directory by name, letter case ignored; the names keep their case.
  const Names every = {"a.b.c", "noext", "pts.txt", "pts1.txt", "PTS2.TXT"};
  const struct {
    const char* pattern;
    Names windows;
    Names wine;
  } cases[] = {
      {"*.*", every, every},  // a name without an extension too
      {"*", every, every},
      // Windows: only the names without an extension. Wine drops the final point, as from any
      // path, and matches every name.
      {"*.", {"noext"}, every},
      // Windows: '?' before a point may match nothing. Wine: it matches exactly one character.
      {"pts?.txt", {"pts.txt", "pts1.txt", "PTS2.TXT"}, {"pts1.txt", "PTS2.TXT"}},
      {"PTS*.TXT", {"pts.txt", "pts1.txt", "PTS2.TXT"}, {"pts.txt", "pts1.txt", "PTS2.TXT"}},
      {"*.c", {"a.b.c"}, {"a.b.c"}},
      {"*.xyz", {}, {}},
      {"folder*", {}, {}},
  };
  bool wine = under_wine();
  for (const auto& c : cases) {
    EXPECT_EQ(search_plain_files("", c.pattern), wine ? c.wine : c.windows) << c.pattern;
  }
  // A directory prefix as typed, with either separator.
  EXPECT_EQ(search_plain_files(dir.path() + "/", "*.*"), every);
  EXPECT_EQ(search_plain_files(".\\", "*.C"), Names{"a.b.c"});
  EXPECT_TRUE(search_plain_files("no such folder\\", "*").empty());
}

}  // namespace
