// Any bytes as one piece of an input file, read in 2-D and in 3-D: the reader must not crash
// or read past the piece, an accepted point is finite, a refused line stores nothing, and the
// tokens are the runs between delimiters up to the first NUL.

#include <cmath>
#include <string>

#include "convert/number_text.h"
#include "convert/point_reader.h"
#include "fuzz_support.h"

namespace {

void check_tokens(std::string_view piece) {
  TokenCursor cursor{piece.data(), piece.data() + piece.size(), piece.data()};
  double value = 0;
  const char* before = cursor.next;
  size_t tokens = 0;
  while (next_number(cursor, value)) {
    fuzz_check(cursor.next > before && cursor.next <= cursor.end, "the cursor moves forward");
    const char* token_end = cursor.next;
    const char* token_begin = token_end;
    while (token_begin > before &&
           std::string_view(" '\",\t\n").find(token_begin[-1]) == std::string_view::npos) {
      --token_begin;
    }
    double direct = read_number(token_begin, token_end);
    fuzz_check(value == direct || (std::isnan(value) && std::isnan(direct)),
               "a token's value is its number");
    before = cursor.next;
    fuzz_check(++tokens <= piece.size(), "a piece has no more tokens than bytes");
  }
  fuzz_check(cursor.next == cursor.end, "the last call leaves the cursor at the end");
  size_t nul = piece.find('\0');
  fuzz_check(nul == std::string_view::npos || cursor.end == piece.data() + nul,
             "a NUL ends the piece's text");
}

void check_point(std::string_view piece, bool three_d) {
  double x = 7, y = 7, z = 7;
  LineStatus status = read_point(piece, three_d, x, y, z);
  if (status == LineStatus::point) {
    fuzz_check(std::isfinite(x) && std::isfinite(y), "an accepted point has finite x and y");
    fuzz_check(!three_d || std::isfinite(z), "an accepted 3-D point has a finite z");
    fuzz_check(three_d || z == 7, "a 2-D point leaves z alone");
  } else {
    fuzz_check(x == 7 && y == 7 && z == 7, "a refused line stores nothing");
    if (status != LineStatus::empty) {
      fuzz_check(*line_problem_message(status) != '\0', "every problem has its message");
    }
  }
  std::string_view copy = visible_line(piece);
  fuzz_check(copy.size() <= piece.size() && copy.data() == piece.data(), "the copy is a prefix");
  fuzz_check(copy.find('\n') == std::string_view::npos, "the copy holds no newline");
  // Reports on, under the ignore policy: the problem line is printed and the run goes on.
  int accepted = parse_point_line(piece, x, y, z, true, three_d, true);
  fuzz_check(accepted == (status == LineStatus::point ? 1 : 0), "parse agrees with read_point");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DiscardConsole console;
  ExactCopy piece(data, size);
  check_point(piece.view(), false);
  check_point(piece.view(), true);
  check_tokens(piece.view());
  return 0;
}
