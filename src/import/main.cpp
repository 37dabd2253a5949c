#include "import/import_run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  // In UTF-8 on every system (Windows hands argv over in its ANSI code page).
  return run_import(system_arguments(argc, argv));
}
