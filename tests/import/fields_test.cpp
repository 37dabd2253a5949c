/*
 * Checks how a line of text is cut into fields and how a quoted field that runs over line ends is
 * joined again. split_fields takes one line and is tested for the texts it yields and the counts
 * it returns. RecordCutter takes a first line with start and further ones with add while its state
 * is open; end tells it that no more will come. The caller owns the vector of fields that both
 * fill.
 */
#include "import/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> field_texts(const std::vector<Field>& fields) {
  std::vector<std::string> out;
  out.reserve(fields.size());
  for (const Field& field : fields) out.emplace_back(field.text);
  return out;
}

TEST(ImportFields, DelimitersQuotesAndBlanks) {
  using V = std::vector<std::string>;
  auto cut = [](std::string_view line, char delimiter) {
    std::vector<Field> fields;
    // 100 is above the number of fields in these lines, so none is dropped.
    split_fields(line, delimiter, 100, fields);
    return field_texts(fields);
  };
  EXPECT_EQ(cut("1, 2 ,3,", ','), (V{"1", "2", "3", ""}));
  // The outer quotes go, but doubled quotes inside stay doubled in the text.
  EXPECT_EQ(cut("\"a,b\",\"say \"\"hi\"\"\",3", ','), (V{"a,b", "say \"\"hi\"\"", "3"}));
  EXPECT_EQ(cut(" \"x\" ;2", ';'), (V{"x", "2"}));
  // A run of blanks is one delimiter and blanks at the ends make no field; with a tab as
  // delimiter, two tabs in a row hold an empty field between them.
  EXPECT_EQ(cut("  1  2\t\t3 manhole top ", k_blanks), (V{"1", "2", "3", "manhole", "top"}));
  EXPECT_EQ(cut("\"oak tree\" 5 6", k_blanks), (V{"oak tree", "5", "6"}));
  EXPECT_EQ(cut("1\t\t3", '\t'), (V{"1", "", "3"}));
  // A quote that does not begin a field is text, with any delimiter.
  EXPECT_EQ(cut("PIPE 6\" STEEL,1,2", ','), (V{"PIPE 6\" STEEL", "1", "2"}));
  EXPECT_EQ(cut("PIPE 6\" STEEL\t1\t2", '\t'), (V{"PIPE 6\" STEEL", "1", "2"}));
  EXPECT_EQ(cut("6\" 1 2", k_blanks), (V{"6\"", "1", "2"}));
}

TEST(ImportFields, EveryFieldIsCountedAndQuotesAreSeenToTheEnd) {
  // filled counts up to the last field that has text: '1,2,,' has 4 fields and 2 filled, even with
  // 1 kept.
  struct Case {
    std::string_view line;
    char delimiter;
    size_t kept;
    size_t fields;
    size_t filled;
    bool open_quote;
  };
  const Case cases[] = {
      {"1,2,3,\"open", ',', 3, 4, 4, true},  // beyond the fields kept
      {"1,\"open, and on", ',', 3, 2, 2, true},
      {"\"a;b\";c;\"d\"", ';', 0, 3, 3, false},
      {"1,2,3", ';', 0, 1, 1, false},
      {"1,2,,", ',', 1, 4, 2, false},
      {"PIPE 6\" STEEL;1;2", ';', 0, 3, 3, false},
      {"  1 2  ", k_blanks, 1, 2, 2, false},
  };
  for (const Case& c : cases) {
    std::vector<Field> fields;
    Cut cut = split_fields(c.line, c.delimiter, c.kept, fields);
    EXPECT_EQ(fields.size(), std::min(c.kept, c.fields)) << c.line;
    EXPECT_EQ(cut.fields, c.fields) << c.line;
    EXPECT_EQ(cut.filled, c.filled) << c.line;
    EXPECT_EQ(cut.open_quote, c.open_quote) << c.line;
  }
}

TEST(ImportFields, ARecordSpansTheLinesOfItsQuote) {
  RecordCutter cutter;
  std::vector<Field> fields;
  EXPECT_EQ(cutter.start("1,2,\"top", ',', 10, fields), Record::open);
  EXPECT_EQ(cutter.add("of cover", fields), Record::open);
  EXPECT_EQ(cutter.add("\",4", fields), Record::whole);
  EXPECT_EQ(field_texts(fields), (std::vector<std::string>{"1", "2", "top\nof cover\n", "4"}));
  EXPECT_EQ(cutter.text(), "1,2,\"top\nof cover\n\",4");

  // Past the limits, or at the end of the input, the record is its first line alone.
  EXPECT_EQ(cutter.start("1,\"2,3", ',', 10, fields), Record::open);
  Record state = Record::open;
  int added = 0;
  while (state == Record::open) state = cutter.add("5,6", fields), ++added;
  EXPECT_EQ(state, Record::unclosed);
  // The add that gives up is counted too.
  EXPECT_EQ(added, k_max_record_lines);
  EXPECT_EQ(cutter.text(), "1,\"2,3");
  // The quote still opens the second field, so the comma after it stays text.
  EXPECT_EQ(field_texts(fields), (std::vector<std::string>{"1", "2,3"}));

  EXPECT_EQ(cutter.start("\"a", ',', 10, fields), Record::open);
  // The bytes already held push the record past its size limit with this single line.
  EXPECT_EQ(cutter.add(std::string(k_max_record_bytes, 'x'), fields), Record::unclosed);
  EXPECT_EQ(cutter.start("\"a", ',', 10, fields), Record::open);
  EXPECT_EQ(cutter.end(fields), Record::unclosed);
  EXPECT_EQ(cutter.text(), "\"a");
}

}  // namespace
