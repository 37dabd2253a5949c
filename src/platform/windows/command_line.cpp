#include <windows.h>

#include "platform/command_line.h"
#include "platform/windows/wide.h"

bool system_command_line(SystemCommandLine& line) {
  std::string text = to_utf8(GetCommandLineW());
  // The program's name is read as Windows reads it: up to the closing quote when it begins
  // with one, else up to the first blank; no backslash escapes.
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) start = text.size();
  size_t end;
  if (start < text.size() && text[start] == '"') {
    end = text.find('"', start + 1);
    line.program = text.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    end = end == std::string::npos ? text.size() : end + 1;
  } else {
    end = text.find_first_of(" \t", start);
    if (end == std::string::npos) end = text.size();
    line.program = text.substr(start, end - start);
  }
  line.arguments = text.substr(end);
  return true;
}

const char* system_help_word() {
  return "/?";
}

std::string shell_word(std::string_view word) {
  // plottex splits at blanks whatever cmd does; within double quotes cmd leaves everything
  // alone but '%' (a name has no '"'). Outside quotes a caret makes cmd pass on what follows.
  if (word.empty() || word.find_first_of(" \t") != std::string_view::npos) {
    return "\"" + std::string(word) + "\"";
  }
  std::string escaped;
  for (char c : word) {
    if (std::string_view("^&|<>()%!").find(c) != std::string_view::npos) escaped += '^';
    escaped += c;
  }
  return escaped;
}
