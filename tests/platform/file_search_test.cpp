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
      // '?' takes a whole character; a byte that is not UTF-8 is one of its own.
      {"pts?.txt", "pts\u00fc.txt", true},
      {"pts??.txt", "pts\u00fc.txt", false},
      {"?", "\u4e2d", true},
      {"*\u6587?", "\u4e2d\u6587\U0001f5fa", true},
      {"??", "\xfc\xfc", true},
      {"*\xa9", "\u00e9", false},    // the last byte of a character is not a character
      {"\u00c9*", "\u00e9", false},  // only ASCII letters are equal in either case
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

}  // namespace
