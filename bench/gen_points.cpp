// Writes a large, reproducible point file to standard output: survey-like coordinates in the
// layouts that real exports use (commas, blanks, tabs, double quotes, apostrophes, some CR LF
// line ends), the same bytes for the same seed on every machine.
//
//   gen_points [--lines N] [--seed S] [--3d | --padded]
//
// --padded writes lines of about 34 bytes: three numbers set apart by runs of blanks, some
// quoted, some by tabs, as fixed-column exports write them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/seeded_random.h"

namespace {

// A decimal number written from integers, so no formatting of the C library is involved:
// whole digits in [low, high), then 0 to 4 decimals, sometimes negative.
void append_number(std::string& out, SeededRandom& random, uint64_t low, uint64_t high,
                   bool may_be_negative) {
  if (may_be_negative && random.below(8) == 0) out += '-';
  out += std::to_string(low + random.below(high - low));
  unsigned decimals = static_cast<unsigned>(random.below(5));
  if (decimals == 0) return;
  out += '.';
  for (unsigned i = 0; i < decimals; ++i) out += static_cast<char>('0' + random.below(10));
}

struct Layout {
  const char* before;  // in front of the first number
  const char* between;
  const char* after;  // behind the last number, before the line end
};

constexpr Layout k_layouts[] = {
    {"", ",", ""},  {"", ", ", ""},        {"", " ", ""},     {"  ", "   ", "  "},
    {"", "\t", ""}, {"\"", "\",\"", "\""}, {"'", "' '", "'"}, {"", ",", ","},
};

constexpr Layout k_padded_layouts[] = {
    {"  ", "    ", "   "}, {" ", "     ", "  "},     {" ", "\t", " "},
    {"   ", "   ", ""},    {" \"", "\"  \"", "\" "}, {"\t", "\t", ""},
};

}  // namespace

int main(int argc, char** argv) {
  uint64_t lines = 10'000'000;
  uint64_t seed = 1;
  bool three_d = false;
  bool padded = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lines") == 0 && i + 1 < argc) {
      lines = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--3d") == 0) {
      three_d = true;
    } else if (std::strcmp(argv[i], "--padded") == 0) {
      padded = true;
    } else {
      std::fprintf(stderr, "usage: gen_points [--lines N] [--seed S] [--3d | --padded]\n");
      return 2;
    }
  }
  SeededRandom random{seed};
  std::string out;
  for (uint64_t line = 0; line < lines; ++line) {
    const Layout& layout = padded ? k_padded_layouts[random.below(std::size(k_padded_layouts))]
                                  : k_layouts[random.below(std::size(k_layouts))];
    out += layout.before;
    append_number(out, random, 100'000, 1'000'000, true);  // easting
    out += layout.between;
    append_number(out, random, 1'000'000, 10'000'000, true);  // northing
    if (three_d || padded) {
      out += layout.between;
      append_number(out, random, 0, 3'000, true);  // height
    }
    out += layout.after;
    out += random.below(8) == 0 ? "\r\n" : "\n";
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
