#include "platform/file_search.h"

#include <gtest/gtest.h>

namespace {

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
      // The rules of this matcher, not of Windows' search: a point must be there.
      {"*.*", "README", false},
      {"*.", "README", false},
      {"*.", "README.", true},
      {"pts?.txt", "pts.txt", false},
      {"?*", "", false},
      {"", "", true},
      {"p[1]*", "P[1]2", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

}  // namespace
