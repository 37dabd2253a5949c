#pragma once
// The layout of an export, found from its first lines: the delimiter, the decimal mark, the
// encoding, the header line and which column is what. Never a guess: a file whose columns
// cannot be told is refused with a message that says what to give.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/columns.h"
#include "import/import_settings.h"

/// A line of the sample the layout is found from (empty lines and comments left out).
struct SampleLine {
  long long number;  // 1-based line number in the file
  std::string text;
};

struct Layout {
  char delimiter = ',';          // or k_blanks
  bool delimiter_given = false;  // by -d, not found from the lines
  bool decimal_comma = false;
  bool latin1 = false;
  long long header_line = 0;        // the header's line number, 0 without one
  std::vector<std::string> header;  // the header's names, in UTF-8
  ColumnMap map;
  /// The fields that hold values in a line, where the layout counts them (a file of two or
  /// three numbers a line without a header): a line with a value beyond is bad. 0: any.
  size_t fields = 0;
  std::string why;  // how the columns were found: "header names", "preset PNEZD", ...
  /// Without a height column: the first column left unread that holds a number, and the
  /// --columns list that reads it as the height ("LAT,LON,Z"); -1 and empty without one.
  int height_column = -1;
  std::string height_columns;
  /// The unit of the file's lengths where its system says it ("metre", "US survey foot"):
  /// a value with a unit is converted into it. Empty where the system is not known.
  std::string length_unit;
  double length_unit_metres = 0;  // metres in that unit; 0 without one
};

/// Calls visit(first line, text) for each record of lines as delimiter cuts them: a line, or
/// lines joined that a quoted field spans, as the data are read.
void for_each_record(const std::vector<SampleLine>& lines, char delimiter,
                     const std::function<void(const SampleLine&, std::string_view)>& visit);

/// True for a line that holds only blanks.
bool is_empty_line(std::string_view line);

/// True for a comment line: its first non-blank characters are '#' or "//".
bool is_comment_line(std::string_view line);

/// Finds the layout from the sample (at least one line). Returns an empty text, or the reason
/// the file is refused (without the file's name).
std::string find_layout(const std::vector<SampleLine>& sample, bool sample_latin1,
                        const ImportSettings& settings, Layout& layout);

/// The name of a delimiter for the report: "comma", "semicolon", "tab" or "blanks".
const char* delimiter_name(char delimiter);

/// How the layout cuts lines, for a refusal that comes of it: "fields cut at each tab as the
/// first lines have them (-d names another)", with a word on quotes when quotes is set.
std::string how_lines_are_cut(const Layout& layout, bool quotes);
