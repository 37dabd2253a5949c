/*
 * Checks a script line by line with a state machine and turns it into items. The state left by one
 * accepted line says what the next must be: a command, a point, a block name or an answer. Lines
 * must be fed in order and finish called after the last, since only finish notices a record left
 * open. A failed line does not reset the state, so reading stops at the first problem.
 */
#include "preview/script_parser.h"

#include <cfloat>
#include <cmath>

#include "convert/number_text.h"
#include "platform/files.h"
#include "preview/safe_text.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

size_t digits_from(std::string_view text, size_t i) {
  size_t start = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i - start;
}

// The one decimal number text must be: [+-] digits [. digits] or [+-] . digits, then an
// optional exponent. The value is read by the program's own number reader.
bool read_field(std::string_view text, double& value) {
  // The index must end exactly at text.size(): "1.", ".5" and "-2e3" pass, while ".", "1e" and
  // "1.0;2.0" do not.
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t whole = digits_from(text, i);
  i += whole;
  size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    fraction = digits_from(text, i + 1);
    i += 1 + fraction;
  }
  if (whole + fraction == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = digits_from(text, i);
    if (exponent == 0) return false;
    i += exponent;
  }
  if (i != text.size()) return false;
  value = read_number(text.data(), text.data() + text.size());
  // The reader gives the largest double for a number beyond the range; no drawing holds that.
  return std::isfinite(value) && std::fabs(value) != DBL_MAX;
}

bool read_number_text(std::string_view text) {
  double value = 0;
  return read_field(text, value);
}

// The block's name without drive and directory, as the block is known in the drawing.
std::string_view base_name_of(std::string_view name) {
  // "C:\DWG\TREE" and "C:TREE" both give "TREE"; a name that ends in a separator gives an empty
  // one, which feed refuses.
  size_t cut = name.find_last_of("/\\");
  if (cut == std::string_view::npos && name.size() >= 2 && name[1] == ':') cut = 1;
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// A blank or a control character in a command or name ends it early when the CAD program plays
// the script, so such a line is not what it seems.
bool has_blank_or_control(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return true;
  }
  return false;
}

}  // namespace

bool read_point_text(std::string_view text, ScriptItem& point) {
  double values[3] = {0, 0, 0};
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    // For the last field comma is npos, and npos - start is still more than what is left, so
    // substr stops at the end of the text.
    std::string_view field = text.substr(start, comma - start);
    // The count is tested first, so a fourth field is refused before it could be stored past the
    // array. An empty field, as in "1,,2", fails in read_field.
    if (count == 3 || !read_field(field, values[count])) return false;
    ++count;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count < 2) return false;
  // The point is written only once the whole text has passed; kind and block_name are left to the
  // caller.
  point.x = values[0];
  point.y = values[1];
  point.z = values[2];
  point.has_z = count == 3;
  return true;
}

bool ScriptParser::fail(std::string_view what, std::string_view line, size_t line_number) {
  problem_ = std::string(what) + " " + shown_line(line);
  problem_line_ = line_number;
  return false;
}

bool ScriptParser::feed(std::string_view line, size_t line_number) {
  // Cleared for each line, so that item() has kind none unless this line completes something.
  item_ = ScriptItem{};
  switch (state_) {
    case State::command:
      // Later lines of the record leave this alone, so that finish can name the line the record
      // began on.
      record_line_ = line_number;
      if (line.empty()) {
        problem_ = "empty line outside a polyline";
        problem_line_ = line_number;
        return false;
      }
      if (equal_ignoring_case(line, "PLINE")) {
        state_ = State::polyline;
        item_.kind = ItemKind::polyline_start;
      } else if (equal_ignoring_case(line, "POINT")) {
        state_ = State::node_point;
      } else if (equal_ignoring_case(line, "INSERT")) {
        state_ = State::block_name;
      } else {
        return fail("unknown command", line, line_number);
      }
      return true;
    case State::polyline:
      if (line.empty()) {
        state_ = State::command;
        item_.kind = ItemKind::polyline_end;
        return true;
      }
      // Only an empty line closes a polyline: a command that follows the vertices directly is
      // reported as a bad point.
      if (!read_point_text(line, item_)) return fail("bad point", line, line_number);
      item_.kind = ItemKind::vertex;
      return true;
    case State::node_point:
      if (!read_point_text(line, item_)) return fail("bad point", line, line_number);
      item_.kind = ItemKind::node;
      state_ = State::command;
      return true;
    case State::block_name:
      if (has_blank_or_control(line) || base_name_of(line).empty()) {
        return fail("bad block name", line, line_number);
      }
      block_name_ = base_name_of(line);
      state_ = State::block_point;
      return true;
    case State::block_point:
      if (!read_point_text(line, point_)) return fail("bad point", line, line_number);
      state_ = State::block_answers;
      answers_ = 0;
      return true;
    case State::block_answers:
      if (!read_number_text(line)) {
        // With 0 or 1 answers accepted the line is a scale factor, with 2 it is the rotation. The
        // values are checked but not kept.
        return fail(answers_ < 2 ? "bad scale factor" : "bad rotation angle", line, line_number);
      }
      if (++answers_ < 3) return true;
      item_ = point_;
      item_.kind = ItemKind::block;
      // This is a view into block_name_, which the next block name overwrites, so a sink that
      // keeps the name must copy it.
      item_.block_name = block_name_;
      state_ = State::command;
      return true;
  }
  return true;
}

bool ScriptParser::finish() {
  item_ = ScriptItem{};
  if (state_ == State::command) return true;
  // Indexed by State in its declared order, so the two must change together; the last three states
  // all belong to INSERT.
  static constexpr const char* k_commands[] = {"", "PLINE", "POINT", "INSERT", "INSERT", "INSERT"};
  problem_ = std::string(k_commands[static_cast<int>(state_)]) +
             " record cut short by the end of the file";
  problem_line_ = record_line_;
  return false;
}
