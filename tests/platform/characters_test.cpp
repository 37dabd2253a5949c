/*
 * Checks the UTF-8 helpers on well-formed, malformed and cut-off text: counting characters,
 * validating, measuring the first sequence and decoding it.
 */
#include "platform/characters.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterCount, CountsSequencesAndStrayBytes) {
  EXPECT_EQ(character_count(""), 0U);
  EXPECT_EQ(character_count("DAP"), 3U);
  EXPECT_EQ(character_count("\u00e4\u03a3\u4e2d"), 3U);
  EXPECT_EQ(character_count("\U0001f5fa\U0010ffff"), 2U);
  // Bytes that form no valid sequence count as one character each, so malformed text still has a
  // defined length.
  EXPECT_EQ(character_count("\xe4\xf6\xfc\xdf"), 4U);  // Latin-1
  EXPECT_EQ(character_count("\xe0\x80\xaf"), 3U);      // an overlong '/'
  EXPECT_EQ(character_count("\xe4\xb8"), 2U);          // a cut character
  // Asking for more characters than there are returns the whole text.
  EXPECT_EQ(leading_characters("\u4e2d\u6587", 5), "\u4e2d\u6587");
}

TEST(Utf8, WellFormedSequencesOnly) {
  EXPECT_TRUE(is_utf8("H\xC3\xB6he,x"));
  EXPECT_FALSE(is_utf8("H\xF6he,x"));         // Latin-1
  EXPECT_FALSE(is_utf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(is_utf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(is_utf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
  EXPECT_FALSE(is_utf8("\xE2\x82"));          // cut short
  // Only the first sequence is measured, so the exclamation mark is left out; 0 means that no
  // complete sequence starts here.
  EXPECT_EQ(utf8_sequence_length("\xE2\x82\xAC!"), 3U);
  EXPECT_EQ(utf8_sequence_length("\xE2\x82"), 0U);
}

TEST(Utf8, CodePointsOfEveryLength) {
  const struct {
    const char* text;
    char32_t code;
  } cases[] = {{"A", U'A'},
               {"\xC2\x85", 0x85},
               {"\xC3\xB6", 0xF6},
               {"\xEF\xBF\xBE", 0xFFFE},
               {"\xE2\x82\xAC", 0x20AC},
               {"\xF4\x8F\xBF\xBF", 0x10FFFF}};
  for (const auto& c : cases) {
    std::string_view text = c.text;
    // The length must be right before decoding is tried. E2 82 AC, for example, gives 0x2000 +
    // 0x80 + 0x2C = 0x20AC.
    ASSERT_EQ(utf8_sequence_length(text), text.size()) << text;
    EXPECT_EQ(utf8_code_point(text), c.code) << text;
  }
}

}  // namespace
