#pragma once
// How a line of an export is cut into fields: by one delimiter character or by runs of blanks,
// with fields in double quotes as RFC 4180 has them (a delimiter or a doubled quote inside).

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

/// What cutting a line gave.
enum class SplitResult { complete, open_quote };

/// Cuts line into fields (fields is cleared first), at most max_fields of them (the rest of the
/// line is not looked at). open_quote: the line ends inside quotes, and the field is cut there.
SplitResult split_fields(std::string_view line, char delimiter, size_t max_fields,
                         std::vector<Field>& fields);

/// The field's text with each doubled quote of a quoted field made one.
std::string unquoted_text(const Field& field);

/// The number of delimiter characters of line outside quotes.
size_t count_outside_quotes(std::string_view line, char delimiter);
