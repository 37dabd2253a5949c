#pragma once
// How a line of an export is cut into fields: by one delimiter character or by runs of blanks,
// with fields in double quotes as RFC 4180 has them (a delimiter, a line end or a doubled quote
// inside). A quote opens a field only where the field begins; anywhere else it is text
// (PIPE 6" STEEL). One rule for the finding of the layout and for the reading of the data.

#include <string>
#include <string_view>
#include <vector>

/// The separator of a file's fields; k_blanks stands for runs of blanks and tabs.
constexpr char k_blanks = ' ';

/// One field: its text without the surrounding blanks and quotes. A doubled quote inside quotes
/// is still doubled in text; quoted tells that it was in quotes.
struct Field {
  std::string_view text;
  bool quoted = false;
};

/// What cutting a line gave: the number of its fields, the number up to its last field that is
/// not empty, whether it ends inside quotes, and whether text stood between a closing quote and
/// the delimiter (text that no field holds: a sign of another delimiter).
struct Cut {
  size_t fields = 0;
  size_t filled = 0;
  bool open_quote = false;
  bool stray_text = false;
};

/// Cuts line into fields (fields is cleared first), keeping the first max_fields of them; the
/// rest are still cut, for their count and their quotes. An open quote ends its field at the
/// end of the line.
Cut split_fields(std::string_view line, char delimiter, size_t max_fields,
                 std::vector<Field>& fields);

/// The most lines and bytes of a record: a line and the lines after it that a quoted field
/// spans. A quote still open past them is not closed: its line is a record of its own.
constexpr int k_max_record_lines = 100;
constexpr size_t k_max_record_bytes = 64 * 1024;

/// Where a record stands after a line: whole, waiting for the next line (a quote is open), or
/// past the limits with a quote open.
enum class Record { whole, open, unclosed };

/// Cuts records out of lines: a line, joined (with an LF) with the lines after it while a quote
/// is open, within the limits.
class RecordCutter {
 public:
  /// Starts a record with its first line. fields as by split_fields, pointing into line; a line
  /// that opens a quote and is as long as the limit is unclosed at once.
  Record start(std::string_view line, char delimiter, size_t max_fields,
               std::vector<Field>& fields);

  /// Adds the next line to an open record. whole: fields hold the record's, pointing into
  /// text(); unclosed: the record is its first line alone after all (fields cut from it, the
  /// quote left open) and the lines added are lines of their own.
  Record add(std::string_view line, std::vector<Field>& fields);

  /// The input ended with the record open: unclosed, as add says.
  Record end(std::vector<Field>& fields);

  /// What the last call cut.
  const Cut& cut() const { return cut_; }

  /// The text of a record that was open: its lines joined (the first line alone when unclosed).
  std::string_view text() const { return joined_; }

 private:
  Record first_alone(std::vector<Field>& fields);

  std::string joined_;
  size_t first_length_ = 0;
  int lines_ = 0;
  char delimiter_ = ',';
  size_t max_fields_ = 0;
  Cut cut_;
};
