#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "platform/command_line.h"
#include "platform/windows/wide.h"

// A file of its own, so that only the programs that split by Windows' rules import SHELL32.
std::vector<std::string> system_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(to_utf8(words[i]));
  LocalFree(words);
  return arguments;
}
