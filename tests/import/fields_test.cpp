/*
 * Checks split_fields, unquoted_text and count_outside_quotes on short lines. The helper splits a
 * line and unquotes each field, so the cases can compare plain texts; its default limit of 100
 * fields is above what these lines hold.
 */
#include "import/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> texts(std::string_view line, char delimiter, size_t max = 100) {
  std::vector<Field> fields;
  split_fields(line, delimiter, max, fields);
  std::vector<std::string> out;
  out.reserve(fields.size());
  for (const Field& field : fields) out.push_back(unquoted_text(field));
  return out;
}

TEST(ImportFields, DelimitersQuotesAndBlanks) {
  using V = std::vector<std::string>;
  EXPECT_EQ(texts("1, 2 ,3,", ','), (V{"1", "2", "3", ""}));
  EXPECT_EQ(texts("\"a,b\",\"say \"\"hi\"\"\",3", ','), (V{"a,b", "say \"hi\"", "3"}));
  EXPECT_EQ(texts(" \"x\" ;2", ';'), (V{"x", "2"}));
  EXPECT_EQ(texts("  1  2\t\t3 manhole top ", k_blanks), (V{"1", "2", "3", "manhole", "top"}));
  EXPECT_EQ(texts("\"oak tree\" 5 6", k_blanks), (V{"oak tree", "5", "6"}));
  // Each tab is a delimiter of its own here, so two in a row enclose an empty field; under
  // k_blanks such a run separates once.
  EXPECT_EQ(texts("1\t\t3", '\t'), (V{"1", "", "3"}));
}

TEST(ImportFields, FieldsBeyondTheWantedAreNotLookedAt) {
  std::vector<Field> fields;
  // The open quote lies beyond the fields wanted.
  EXPECT_EQ(split_fields("1,2,3,\"open", ',', 3, fields), SplitResult::complete);
  EXPECT_EQ(fields.size(), 3u);
  EXPECT_EQ(split_fields("1,\"open, and on", ',', 3, fields), SplitResult::open_quote);
}

TEST(ImportFields, DelimitersInsideQuotesDoNotCount) {
  // Three semicolons, one of them inside a;b, leave two.
  EXPECT_EQ(count_outside_quotes("\"a;b\";c;\"d\"", ';'), 2u);
  EXPECT_EQ(count_outside_quotes("1,2,3", ';'), 0u);
}

}  // namespace
