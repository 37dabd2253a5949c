/*
 * Blanks a prompt and reads its key, taking both codes of an extended key so the second cannot
 * answer the next prompt.
 */
#include "cli/prompt.h"

#include <string>

#include "platform/console.h"
#include "platform/keys.h"

void erase_prompt(int count) {
  std::string text(static_cast<size_t>(count + 1), '\b');
  text.append(static_cast<size_t>(count + 1), ' ');
  console_out(text);
}

void discard_extended_code(int first_code) {
  if (first_code == 0 || first_code == 224) read_console_key();
}

int read_prompt_key() {
  // Sends out pending prompt text before the read waits.
  console_flush();
  int key = read_console_key();
  if (key != k_key_escape) discard_extended_code(key);
  return key;
}
