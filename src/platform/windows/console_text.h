#pragma once
// Console text as the program's streams write it on Windows: in text mode, every "\n" goes out
// as CR LF, as the C library of MS-DOS wrote it.

#include <string>
#include <string_view>

/// Appends text to out with each line feed that does not follow a carriage return written as
/// CR LF. after_cr carries whether the text written before ended with a carriage return.
void append_text_mode(std::string& out, std::string_view text, bool& after_cr);
