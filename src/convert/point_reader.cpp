#include "convert/point_reader.h"

#include <cmath>
#include <cstring>
#include <string>

#include "convert/number_text.h"
#include "platform/console.h"
#include "platform/exit.h"

namespace {

// What each byte is to the scan, one lookup a character: text of a token, one of the delimiters
// " '\",\t\n", or the NUL that ends the text of a line for the reader, as it ended the old
// program's C string.
enum ByteClass : unsigned char { k_token_byte, k_delimiter_byte, k_end_byte };

struct ByteClasses {
  ByteClass of[256] = {};
  constexpr ByteClasses() {
    for (unsigned char c : std::string_view(" '\",\t\n")) of[c] = k_delimiter_byte;
    of[0] = k_end_byte;
  }
};
constexpr ByteClasses k_byte_classes;

ByteClass class_of(char c) {
  return k_byte_classes.of[static_cast<unsigned char>(c)];
}

bool all_finite(double x, double y, double z, bool three_d) {
  return std::isfinite(x) && std::isfinite(y) && (!three_d || std::isfinite(z));
}

// next_number, inlined where a point is read.
[[gnu::always_inline]] inline int take_number(TokenCursor& cursor, double& value) {
  const char* p = cursor.next;
  while (p < cursor.end && class_of(*p) == k_delimiter_byte) ++p;
  if (p == cursor.end || *p == '\0') {
    cursor.next = cursor.end = p;
    return 0;
  }
  // No delimiter can be part of a number, so the number is read first and the token's rest
  // (usually nothing) skipped after it.
  value = read_number_at(cursor.begin, p, cursor.end, p);
  while (p < cursor.end && class_of(*p) == k_token_byte) ++p;
  cursor.next = p;
  return 1;
}

// take_number for a token of the short form; false when the piece has no further token or the
// token is of another form.
[[gnu::always_inline]] inline bool take_short_number(TokenCursor& cursor, ShortDecimal& number) {
  const char* p = cursor.next;
  while (p < cursor.end && class_of(*p) == k_delimiter_byte) ++p;
  if (p == cursor.end || !read_short_decimal_at(cursor.begin, p, cursor.end, number, p)) {
    return false;
  }
  while (p < cursor.end && class_of(*p) == k_token_byte) ++p;
  cursor.next = p;
  return true;
}

}  // namespace

bool read_short_point(std::string_view piece, bool three_d, ShortDecimal& x, ShortDecimal& y,
                      ShortDecimal& z) {
  TokenCursor cursor{piece.data(), piece.data() + piece.size(), piece.data()};
  return take_short_number(cursor, x) && take_short_number(cursor, y) &&
         (!three_d || take_short_number(cursor, z));
}

int next_number(TokenCursor& cursor, double& value) {
  return take_number(cursor, value);
}

std::string_view visible_line(std::string_view piece) {
  size_t stop = piece.find_first_of(std::string_view("\0\n", 2));
  return stop == std::string_view::npos ? piece : piece.substr(0, stop);
}

LineStatus read_point(std::string_view piece, bool three_d, double& x, double& y, double& z) {
  if (!piece.empty() && piece[0] == '\n') return LineStatus::empty;
  TokenCursor cursor{piece.data(), piece.data() + piece.size(), piece.data()};
  double read_x = 0, read_y = 0, read_z = 0;
  if (!take_number(cursor, read_x)) return LineStatus::bad_data;
  if (!take_number(cursor, read_y)) return LineStatus::no_y;
  if (three_d && !take_number(cursor, read_z)) return LineStatus::no_z;
  if (!all_finite(read_x, read_y, read_z, three_d)) return LineStatus::bad_number;
  x = read_x;
  y = read_y;
  if (three_d) z = read_z;
  return LineStatus::point;
}

const char* line_problem_message(LineStatus status) {
  switch (status) {
    case LineStatus::bad_data:
      return "   Bad data in line";
    case LineStatus::no_y:
      return "   No \"y\" data in line";
    case LineStatus::no_z:
      return "   No \"z\" data in line";
    case LineStatus::bad_number:
      return "   Bad number in line";
    case LineStatus::point:
    case LineStatus::empty:
      break;
  }
  return "";
}

void append_line_problem(std::string& out, const char* message, std::string_view copy,
                         bool ignore_errors) {
  out += message;
  out += " '";
  out += shown_input_line(copy);
  out += "': ";
  out += ignore_errors ? "Skipping & Continuing..." : "Exiting...";
  out += '\n';
}

void report_line_problem(const char* message, std::string_view copy, bool ignore_errors) {
  std::string line;
  append_line_problem(line, message, copy, ignore_errors);
  console_out(line);
  if (!ignore_errors) end_run(ExitCode::problem);
}

void report_refused_line(const char* message, std::string_view piece, bool ignore_errors) {
  if (!ignore_errors) console_beep(1);
  report_line_problem(message, visible_line(piece), ignore_errors);
}

int parse_point_line(std::string_view piece, double& x, double& y, double& z, bool report,
                     bool three_d, bool ignore_errors) {
  LineStatus status = read_point(piece, three_d, x, y, z);
  if (status == LineStatus::point) return 1;
  if (status == LineStatus::empty || !report) return 0;
  report_refused_line(line_problem_message(status), piece, ignore_errors);
  return 0;
}
