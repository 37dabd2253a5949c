// Any text as a command line: the splitter never crashes or reads past the text; a blank is
// kept only inside quotes, a double quote only from a backslash-quote pair, an argument is
// empty only when quoted, and an argument marked for expansion holds a wildcard. The same
// bytes as a pattern and a name (cut at the first NUL): the matcher agrees with a plain table
// of which prefixes of the pattern match which prefixes of the name, character by character.

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "fuzz_support.h"
#include "platform/characters.h"
#include "platform/file_search.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

void check_split(std::string_view text) {
  size_t kept = 0;
  for (const CommandLineArgument& argument : split_command_line(text)) {
    kept += argument.text.size();
    fuzz_check(!argument.text.empty() || argument.quoted, "only quotes give an empty argument");
    for (char c : argument.text) {
      fuzz_check(argument.quoted || !is_blank(c), "a blank is kept only inside quotes");
      fuzz_check(c != '"' || argument.escaped_quote, "a quote is kept only from \\\"");
    }
    if (argument.expand) {
      fuzz_check(argument.text.find_first_of("*?") != std::string::npos,
                 "an argument to expand holds a wildcard");
    }
  }
  fuzz_check(kept <= text.size(), "the arguments hold no more bytes than the text");
}

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The characters of text, each a well-formed UTF-8 sequence or a single byte.
std::vector<std::string_view> characters_of(std::string_view text) {
  std::vector<std::string_view> characters;
  while (!text.empty()) {
    size_t length = character_length(text);
    characters.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return characters;
}

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

bool reference_match(std::string_view pattern_text, std::string_view name_text) {
  std::vector<std::string_view> pattern = characters_of(pattern_text);
  std::vector<std::string_view> name = characters_of(name_text);
  // matches[j] says whether the pattern so far matches the first j characters of the name.
  std::vector<char> matches(name.size() + 1, 0);
  matches[0] = 1;
  for (std::string_view p : pattern) {
    std::vector<char> next(name.size() + 1, 0);
    for (size_t j = 0; j <= name.size(); ++j) {
      if (p == "*") {
        next[j] = matches[j] || (j > 0 && next[j - 1]);
      } else if (j > 0) {
        next[j] = matches[j - 1] && (p == "?" || same_ignoring_ascii_case(p, name[j - 1]));
      }
    }
    matches = std::move(next);
  }
  return matches[name.size()] != 0;
}

void check_match(std::string_view bytes) {
  size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos || bytes.size() > 512) return;
  ExactCopy pattern(bytes.substr(0, nul));
  ExactCopy name(bytes.substr(nul + 1));
  fuzz_check(
      wildcard_match(pattern.view(), name.view()) == reference_match(pattern.view(), name.view()),
      "the matcher agrees with the table");
  fuzz_check(wildcard_match(name.view(), name.view()), "a name matches itself as a pattern");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExactCopy text(data, size);
  check_split(text.view());
  check_match(text.view());
  return 0;
}
