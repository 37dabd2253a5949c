#pragma once
// Console key events as the PC keyboard's codes.

/// Fills codes with the PC codes of a key-down event of virtual key virtual_key that typed
/// character (0 for none) and returns how many there are: 2 for an extended key (0, then its
/// scan code), 1 for a character, 0 for a key without a code (Shift alone, say).
int pc_key_codes(unsigned virtual_key, wchar_t character, int codes[2]);
