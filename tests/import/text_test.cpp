/*
 * Checks how text from input files is made comparable and printable: names are folded or cut into
 * words, Latin-1 is converted, control characters are masked and byte order marks told apart, with
 * a flag saying whether the bytes are Latin-1.
 */
#include "import/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ImportText, NamesFoldWithoutCaseAccentsOrUnits) {
  struct Case {
    const char* name;
    bool latin1;
    const char* folded;
  };
  const Case cases[] = {
      {"Easting", false, "easting"},
      {"H\xC3\xB6he", false, "hohe"},  // UTF-8
      {"H\xF6he [m]", true, "hohe"},   // Latin-1, as a Windows export writes it
      {"Northing (m)", false, "northing"},
      {" Point ID ", false, "pointid"},
      {"STRA\xC3\x9F"
       "E",
       false, "strasse"},
      {"Cota_Ort", false, "cotaort"},
      {"(m)", false, "m"},  // a bracket at the start is no unit
  };
  for (const Case& c : cases) EXPECT_EQ(folded_name(c.name, c.latin1), c.folded) << c.name;
}

TEST(ImportText, NamesCutIntoWords) {
  using Words = std::vector<std::string>;
  // In a run of capitals the last one starts the next word if a small letter follows, so OSGBEast
  // splits before the E. Digits part words and are dropped, as in ETRS89.
  EXPECT_EQ(name_words("OSGBEast", false), (Words{"osgb", "east"}));
  EXPECT_EQ(name_words("ETRS89 Latitude", false), (Words{"etrs", "latitude"}));
  EXPECT_EQ(name_words("Swiss-East_x/y", false), (Words{"swiss", "east", "x", "y"}));
  EXPECT_EQ(name_words("pointID", false), (Words{"point", "id"}));
  EXPECT_EQ(name_words("GPS H\xF6he [m]", true), (Words{"gps", "hohe"}));
  EXPECT_EQ(name_words("N/S", false), (Words{"n", "s"}));
}

TEST(ImportText, Latin1IsMadeUtf8) {
  EXPECT_EQ(to_utf8("H\xF6he", true), "H\xC3\xB6he");
}

TEST(ImportText, ShownTextCannotDriveATerminal) {
  // Escape, tab and delete each become one question mark; the printable rest of the escape
  // sequence stays, harmless without its first byte.
  EXPECT_EQ(shown_text("a\x1b[2Jb\tc\x7f", false), "a?[2Jb?c?");
  EXPECT_EQ(shown_text("\xC2\x9B"
                       "x",
                       false),
            "?x");  // C1 control in UTF-8
  // The limit counts the text alone: ten characters are kept and the dots come on top.
  EXPECT_EQ(shown_text(std::string(100, 'a'), false, 10), "aaaaaaaaaa...");
  // A character is never cut in half.
  EXPECT_EQ(shown_text("abc\xC3\xB6", false, 4), "abc...");
}

TEST(ImportText, ByteOrderMarks) {
  EXPECT_EQ(byte_order_mark("\xEF\xBB\xBFx,y"), ByteOrderMark::utf8);
  EXPECT_EQ(byte_order_mark("\xFF\xFEx\0"), ByteOrderMark::utf16);
  // Both byte orders of UTF-16 give the same answer.
  EXPECT_EQ(byte_order_mark("\xFE\xFF"), ByteOrderMark::utf16);
  EXPECT_EQ(byte_order_mark("x,y"), ByteOrderMark::none);
}

}  // namespace
