/*
 * Checks that text from outside is made fit to print on a terminal and to stand inside XML.
 */
#include "preview/safe_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeText, ControlsAndMalformedUtf8BecomeQuestionMarks) {
  // A malformed sequence gives one question mark a byte, so the surrogate gives three; a
  // well-formed but unwanted character gives one in all, as U+009B does.
  const std::pair<std::string, std::string> cases[] = {
      {"PTS.SCR", "PTS.SCR"},
      {"a\x1b]0;title\x07z", "a?]0;title?z"},
      {"tab\tdel\x7f", "tab?del?"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // é and € stay
      {"c1 \xc2\x9b"
       "2J",
       "c1 ?2J"},  // U+009B, a terminal's CSI
      {"lone \xe9 byte", "lone ? byte"},
      {"cut \xe2\x82", "cut ??"},
      {"overlong \xc0\xaf", "overlong ??"},
      {"surrogate \xed\xa0\x80", "surrogate ???"},
      {"noncharacter \xef\xbf\xbf", "noncharacter ?"},
      {std::string("nul\0x", 5), "nul?x"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(printable_text(text), shown) << text;
}

TEST(SafeText, XmlSpecialCharactersBecomeEntities) {
  // Text already in the string stays unescaped.
  std::string out = "<t>";
  append_xml_escaped(out, "A&B <C> \"D\" 'E'");
  EXPECT_EQ(out, "<t>A&amp;B &lt;C&gt; &quot;D&quot; 'E'");
}

}  // namespace
