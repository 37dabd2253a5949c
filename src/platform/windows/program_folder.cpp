#include "platform/program_folder.h"

#include <windows.h>

#include <string>

#include "platform/windows/wide.h"

std::string bundled_data_folder() {
  // The path may exceed MAX_PATH; GetModuleFileNameW cuts it short then, so grow until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  path.resize(separator);
  return to_utf8(path);
}
