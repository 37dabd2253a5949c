/*
 * Converts between UTF-8 and UTF-16 by calling Windows twice, once to measure and once to fill;
 * windows_path builds on to_wide and prefixes long paths.
 */
#include "platform/windows/wide.h"

#include <windows.h>

std::wstring to_wide(std::string_view text) {
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string to_utf8(std::wstring_view text) {
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::wstring windows_path(std::string_view path) {
  std::wstring wide = to_wide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  // Room for a file name appended to a directory's path (a listing's "\*" included).
  constexpr size_t k_classic_limit = MAX_PATH - 12;
  // The limit is 260 - 12 = 248, so 247 units pass unchanged; a path already prefixed must not get
  // a second prefix.
  if (wide.size() < k_classic_limit || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return wide;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  // The measuring call counted the terminating null, the filling call does not, so this drops it.
  full.resize(length);
  // A network path \\server\share becomes \\?\UNC\server\share.
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}
