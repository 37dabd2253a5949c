#include "import/split_names.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t k_base_length = 8;  // what plottex keeps of a base name

}  // namespace

std::string_view split_code(std::string_view code_column) {
  size_t start = code_column.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  code_column.remove_prefix(start);
  return code_column.substr(0, code_column.find_first_of(" \t"));
}

std::string safe_name_part(std::string_view text) {
  std::string out;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && std::isalnum(byte)) {
      out += static_cast<char>(std::toupper(byte));
    } else if (!out.empty() && out.back() != '_') {
      // Reached only after a letter or digit, so a run gives one '_' and none comes first.
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

SplitNames::SplitNames(std::string_view base) : base_(safe_name_part(base)) {
  if (base_.empty()) base_ = "POINTS";
}

std::string SplitNames::name_for(std::string_view code) {
  auto known = names_.find(code);
  if (known != names_.end()) return known->second;
  std::string part = safe_name_part(code);
  if (part.empty()) part = "NONE";
  // The code keeps what the base leaves free, the base at least three characters.
  size_t room = k_base_length - 1;
  size_t base_keep = std::max(std::min(base_.size(), room - std::min(part.size(), room)),
                              std::min<size_t>(base_.size(), 3));
  std::string stem = base_.substr(0, base_keep) + "_" + part.substr(0, room - base_keep);
  std::string candidate = stem;
  // The numbers a stem tried before are taken still: thousands of codes of one stem cost one
  // look-up each, not one for each code before them.
  int& number = next_numbers_[stem];
  for (number = std::max(number, 2); taken_.count(candidate); ++number) {
    std::string suffix = std::to_string(number);
    candidate = stem.substr(0, std::min(stem.size(), k_base_length - suffix.size())) + suffix;
  }
  taken_.insert(candidate);
  std::string name = candidate + ".xyz";
  names_.emplace(std::string(code), name);
  return name;
}
