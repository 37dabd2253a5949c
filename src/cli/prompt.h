#pragma once
// The key prompts' conventions.

/// Writes count + 1 backspaces and then count + 1 blanks: after a prompt of count characters
/// the prompt is blanked and the cursor stands after the blanks.
void erase_prompt(int count);

/// Reads one key for a prompt and returns its first code; the second code of an extended key
/// (first code 0 or 224) is read and discarded, except after Esc, which returns at once.
int read_prompt_key();

/// Reads the second code of an extended key when first_code announces one.
void discard_extended_code(int first_code);
