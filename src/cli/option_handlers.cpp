#include "cli/option_handlers.h"

void handle_option(int letter) {
  (void)letter;
}
