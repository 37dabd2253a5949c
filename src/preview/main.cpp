#include <string>
#include <vector>

#include "platform/command_line.h"
#include "preview/preview_run.h"

int main(int argc, char** argv) {
  // In UTF-8 on every system (Windows hands argv over in its ANSI code page).
  std::vector<std::string> words = system_arguments(argc, argv);
  std::vector<char*> arguments;
  arguments.reserve(words.size() + 1);
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  return run_preview(static_cast<int>(words.size()), arguments.data());
}
