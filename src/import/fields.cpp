/*
 * Cuts a line into fields that are views into it, so the line's text must outlive them.
 * split_fields first runs split_plain, one pass that gives up at a quote, and then starts again
 * with cut_field, which takes one field per call and moves a shared position on. Doubled quotes
 * stay in the views until unquoted_text makes a copy without them.
 */
#include "import/fields.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The field that begins at line[at] (blanks before it skipped), ending at the next delimiter
// outside quotes; at is moved past that delimiter, or to the end.
Field cut_field(std::string_view line, char delimiter, size_t& at, bool& open_quote) {
  // A tab is a blank and may be the delimiter too: the skip stops at it, so two tabs in a row keep
  // an empty field between them.
  size_t start = at;
  while (start < line.size() && is_blank(line[start]) && line[start] != delimiter) ++start;
  if (start < line.size() && line[start] == '"') {
    size_t close = start + 1;
    for (;;) {
      close = line.find('"', close);
      if (close == std::string_view::npos) {
        open_quote = true;
        at = line.size();
        return {line.substr(start + 1), true};
      }
      // A doubled quote is text, so the search goes on behind it: in "a""b" the pair at 2 and 3 is
      // passed and the quote at 5 closes.
      if (close + 1 < line.size() && line[close + 1] == '"') {
        close += 2;
        continue;
      }
      break;
    }
    // Text between the closing quote and the delimiter is kept out of the field.
    size_t next = delimiter == k_blanks ? line.find_first_of(" \t", close + 1)
                                        : line.find(delimiter, close + 1);
    // One past the size means the line is used up. A comma as the last character gives the size
    // itself, and split_fields then cuts one more, empty field.
    at = next == std::string_view::npos ? line.size() + 1 : next + 1;
    return {line.substr(start + 1, close - start - 1), true};
  }
  size_t next =
      delimiter == k_blanks ? line.find_first_of(" \t", start) : line.find(delimiter, start);
  size_t stop = next == std::string_view::npos ? line.size() : next;
  at = next == std::string_view::npos ? line.size() + 1 : next + 1;
  return {trimmed(line.substr(start, stop - start)), false};
}

// One pass over a line without quotes, the common case; false when a quote turns up.
bool split_plain(std::string_view line, char delimiter, size_t max_fields,
                 std::vector<Field>& fields) {
  const char* p = line.data();
  const char* end = p + line.size();
  const char* start = p;
  auto add = [&](const char* stop) {
    std::string_view text(start, static_cast<size_t>(stop - start));
    bool edges = !text.empty() && (is_blank(text.front()) || is_blank(text.back()));
    fields.push_back({edges ? trimmed(text) : text, false});
  };
  if (delimiter == k_blanks) {
    for (; p < end; ++p) {
      char c = *p;
      if (c == '"') return false;
      if (c == ' ' || c == '\t') {
        // Blanks in a row, or at the start, leave p at start and make no field.
        if (p > start) {
          add(p);
          if (fields.size() == max_fields) return true;
        }
        start = p + 1;
      }
    }
    if (p > start) add(p);
    return true;
  }
  for (; p < end; ++p) {
    char c = *p;
    if (c == '"') return false;
    if (c == delimiter) {
      add(p);
      if (fields.size() == max_fields) return true;
      start = p + 1;
    }
  }
  // Added even when empty: 'a,b,' gives three fields and an empty line gives one.
  add(p);
  return true;
}

}  // namespace

SplitResult split_fields(std::string_view line, char delimiter, size_t max_fields,
                         std::vector<Field>& fields) {
  fields.clear();
  // split_plain compares the count only after adding a field, so a limit of 0 would not stop it.
  if (max_fields == 0) return SplitResult::complete;
  if (split_plain(line, delimiter, max_fields, fields)) return SplitResult::complete;
  // The pass may have added fields before it met the quote.
  fields.clear();
  bool open_quote = false;
  if (delimiter == k_blanks) line = trimmed(line);
  size_t at = 0;
  while (at <= line.size() && fields.size() < max_fields) {
    if (delimiter == k_blanks) {
      while (at < line.size() && is_blank(line[at])) ++at;
      if (at >= line.size()) break;
    }
    fields.push_back(cut_field(line, delimiter, at, open_quote));
  }
  return open_quote ? SplitResult::open_quote : SplitResult::complete;
}

std::string unquoted_text(const Field& field) {
  std::string out(field.text);
  if (!field.quoted) return out;
  size_t kept = 0;
  // Done in place: kept never gets ahead of i, so nothing is overwritten before it is read. a""b
  // becomes a"b, with kept ending at 3.
  for (size_t i = 0; i < out.size(); ++i, ++kept) {
    out[kept] = out[i];
    if (out[i] == '"' && i + 1 < out.size() && out[i + 1] == '"') ++i;
  }
  out.resize(kept);
  return out;
}

size_t count_outside_quotes(std::string_view line, char delimiter) {
  size_t count = 0;
  bool inside = false;
  for (char c : line) {
    // A doubled quote flips this twice and so changes nothing.
    if (c == '"') inside = !inside;
    if (!inside && c == delimiter) ++count;
  }
  return count;
}
