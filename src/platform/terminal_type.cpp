/*
 * Tests a TERM value, null first because the later tests read the string.
 */
#include <cstring>

#include "platform/terminal.h"

bool terminal_type_can_draw(const char* type) {
  return type != nullptr && *type != '\0' && std::strcmp(type, "dumb") != 0;
}
