/*
 * Cuts a line in up to two tries: a single pass that gives up at the first quote, then a slower
 * one, field by field, that understands quotes. On top of that, RecordCutter cuts its joined text
 * anew after each added line until no quote is open, and falls back to the first line alone at a
 * limit or at the end of the input. The fields are views, so they last only while the text they
 * were cut from stays unchanged.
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
// outside quotes; at is moved past that delimiter, or past the end.
Field cut_field(std::string_view line, char delimiter, size_t& at, Cut& cut) {
  // A tab can be a blank and the delimiter at once; it has to stop the skipping, or an empty
  // tab-separated field would swallow the next one.
  size_t start = at;
  while (start < line.size() && is_blank(line[start]) && line[start] != delimiter) ++start;
  if (start < line.size() && line[start] == '"') {
    size_t close = start + 1;
    for (;;) {
      close = line.find('"', close);
      if (close == std::string_view::npos) {
        cut.open_quote = true;
        // One past the end tells split_fields that no field follows. at == line.size() means that
        // a delimiter ended the line and, unless blanks delimit, one more empty field is due.
        at = line.size() + 1;
        return {line.substr(start + 1), true};
      }
      if (close + 1 < line.size() && line[close + 1] == '"') {
        close += 2;
        continue;
      }
      break;
    }
    // Text between the closing quote and the delimiter is kept out of the field.
    size_t next = delimiter == k_blanks ? line.find_first_of(" \t", close + 1)
                                        : line.find(delimiter, close + 1);
    at = next == std::string_view::npos ? line.size() + 1 : next + 1;
    // at - 1 is the delimiter's place, or line.size() when there was none, so one length serves
    // both cases.
    std::string_view after = line.substr(close + 1, at - 1 - (close + 1));
    if (after.find_first_not_of(" \t") != std::string_view::npos) cut.stray_text = true;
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
                 std::vector<Field>& fields, Cut& cut) {
  const char* p = line.data();
  const char* end = p + line.size();
  const char* start = p;
  auto add = [&](const char* stop) {
    std::string_view text(start, static_cast<size_t>(stop - start));
    if (!text.empty() && (is_blank(text.front()) || is_blank(text.back()))) text = trimmed(text);
    ++cut.fields;
    if (!text.empty()) cut.filled = cut.fields;
    if (cut.fields <= max_fields) fields.push_back({text, false});
  };
  if (delimiter == k_blanks) {
    for (; p < end; ++p) {
      char c = *p;
      if (c == '"') return false;
      if (c == ' ' || c == '\t') {
        // From the second blank of a run on, p equals start, so a run yields no empty fields.
        if (p > start) add(p);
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
      start = p + 1;
    }
  }
  // The last field has no delimiter after it and counts even when empty: '1,2,' gives fields 3 and
  // filled 2.
  add(p);
  return true;
}

}  // namespace

Cut split_fields(std::string_view line, char delimiter, size_t max_fields,
                 std::vector<Field>& fields) {
  fields.clear();
  Cut cut;
  if (split_plain(line, delimiter, max_fields, fields, cut)) return cut;
  fields.clear();
  cut = {};
  if (delimiter == k_blanks) line = trimmed(line);
  size_t at = 0;
  while (at <= line.size()) {
    if (delimiter == k_blanks) {
      while (at < line.size() && is_blank(line[at])) ++at;
      if (at >= line.size()) break;
    }
    Field field = cut_field(line, delimiter, at, cut);
    ++cut.fields;
    // An empty pair of quotes counts as filled, unlike a bare empty field.
    if (!field.text.empty() || field.quoted) cut.filled = cut.fields;
    if (cut.fields <= max_fields) fields.push_back(field);
  }
  return cut;
}

Record RecordCutter::start(std::string_view line, char delimiter, size_t max_fields,
                           std::vector<Field>& fields) {
  delimiter_ = delimiter;
  max_fields_ = max_fields;
  cut_ = split_fields(line, delimiter, max_fields, fields);
  if (!cut_.open_quote) return Record::whole;
  if (line.size() >= k_max_record_bytes) return Record::unclosed;
  joined_.assign(line);  // the line will not outlast the reading of the next
  first_length_ = line.size();
  lines_ = 1;
  return Record::open;
}

Record RecordCutter::add(std::string_view line, std::vector<Field>& fields) {
  // Checked before anything is joined, so a refused line never gets into text() and the caller
  // still has to cut it. The 1 is for the LF.
  if (lines_ + 1 > k_max_record_lines || joined_.size() + 1 + line.size() > k_max_record_bytes) {
    return first_alone(fields);
  }
  joined_ += '\n';
  joined_ += line;
  ++lines_;
  // Everything is cut again, not just the new line: a quoted field may span the join, and
  // appending can move the buffer of joined_, which leaves earlier fields dangling.
  cut_ = split_fields(joined_, delimiter_, max_fields_, fields);
  return cut_.open_quote ? Record::open : Record::whole;
}

Record RecordCutter::end(std::vector<Field>& fields) {
  return first_alone(fields);
}

Record RecordCutter::first_alone(std::vector<Field>& fields) {
  joined_.resize(first_length_);
  lines_ = 1;
  cut_ = split_fields(joined_, delimiter_, max_fields_, fields);
  return Record::unclosed;
}
