#pragma once
// The names of the files that --split-by writes, one per code: the input's base name and the
// code, in letters, digits and '_', upper case, with at most eight characters before ".xyz",
// so that the script names plottex derives from them (the first eight characters) are the
// files' own and differ from each other.

#include <map>
#include <set>
#include <string>
#include <string_view>

class SplitNames {
 public:
  /// base: the input's name without folder and extension.
  explicit SplitNames(std::string_view base);

  /// The file name for code; the same code always gets the same name, and two codes never do.
  std::string name_for(std::string_view code);

 private:
  std::string base_;
  std::map<std::string, std::string, std::less<>> names_;  // code -> name
  std::set<std::string> taken_;
  std::map<std::string, int> next_numbers_;  // stem -> the number its next name tries first
};

/// The code that --split-by files a point under: the first word of its code column, since a
/// description begins with the field code ("MH top of cover" is a point of the code MH).
std::string_view split_code(std::string_view code_column);

/// The characters of text that plottex keeps in a script name (ASCII letters, in upper case,
/// and digits), any run of others as one '_', none at either end.
std::string safe_name_part(std::string_view text);
