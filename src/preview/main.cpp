#include "platform/command_line.h"
#include "preview/preview_run.h"

int main(int argc, char** argv) {
  // In UTF-8 on every system (Windows hands argv over in its ANSI code page).
  return run_preview(system_arguments(argc, argv));
}
