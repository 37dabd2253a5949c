#pragma once
// Reading one point out of one piece of an input file: numbers separated by blanks, commas,
// tabs, apostrophes or double quotes, in any mix and number.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/short_decimal.h"

/// A piece holds at most this many characters (a line buffer of 135 bytes with its NUL).
constexpr size_t k_max_piece_length = 134;

/// What a piece holds.
enum class LineStatus {
  point,       // x and y (and z in 3-D) were read
  empty,       // the piece is a bare newline: passed over in silence
  bad_data,    // no number at all
  no_y,        // one number only
  no_z,        // two numbers only, in 3-D
  bad_number,  // a needed value is infinite or not a number
};

/// The next token of a piece, scanned left to right.
struct TokenCursor {
  const char* next;
  const char* end;
  const char* begin;  // the piece's first byte
};

/// Takes the next token; returns 1 and stores its value, or 0 (storing nothing) when the piece
/// has no further token. A NUL ends the piece's text.
int next_number(TokenCursor& cursor, double& value);

/// The text of a piece as the reader sees it: up to its first NUL or newline.
std::string_view visible_line(std::string_view piece);

/// Reads a point from piece. x, y and z are stored only with LineStatus::point; z only in 3-D.
LineStatus read_point(std::string_view piece, bool three_d, double& x, double& y, double& z);

/// True when read_point would give a point from piece and every value it reads is of the short
/// form, stored in x, y (and z in 3-D); false, storing nothing meaningful, for any other piece.
bool read_short_point(std::string_view piece, bool three_d, ShortDecimal& x, ShortDecimal& y,
                      ShortDecimal& z);

/// The message that reports a status other than point and empty.
const char* line_problem_message(LineStatus status);

/// Prints "%s '%s': %s\n" with the message, the line's copy and the policy's ending; under the
/// quit policy it then ends the run with exit code 8.
void report_line_problem(const char* message, std::string_view copy, bool ignore_errors);

/// Appends to out the message of report_line_problem, for a writer that reports many lines
/// in one write (the end of the run is then the caller's).
void append_line_problem(std::string& out, const char* message, std::string_view copy,
                         bool ignore_errors);

/// A problem with the line of piece under the error policy: one beep and the end of the run
/// (exit code 8) under the quit policy, the "Skipping" line under ignore.
void report_refused_line(const char* message, std::string_view piece, bool ignore_errors);

/// Returns 1 when the piece gives a point, else 0. With report on, a problem line is reported:
/// one beep and the end of the run under the quit policy, a "Skipping" line under ignore.
int parse_point_line(std::string_view piece, double& x, double& y, double& z, bool report,
                     bool three_d, bool ignore_errors);
