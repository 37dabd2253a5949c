#include <string_view>

#include "platform/files.h"

namespace {

// The devices Windows (as MS-DOS before it) finds in every directory.
constexpr std::string_view k_device_names[] = {"NUL", "CON", "PRN", "AUX", "CONIN$", "CONOUT$"};
constexpr std::string_view k_numbered_devices[] = {"COM", "LPT"};

}  // namespace

bool is_device_name(std::string_view path) {
  size_t cut = path.find_last_of("/\\:");
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  // The extension does not count, nor do blanks before it: "nul .scr" is NUL too.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (std::string_view device : k_device_names) {
    if (equal_ignoring_case(name, device)) return true;
  }
  if (name.size() != 4 || name[3] < '1' || name[3] > '9') return false;
  for (std::string_view device : k_numbered_devices) {
    if (equal_ignoring_case(name.substr(0, 3), device)) return true;
  }
  return false;
}
