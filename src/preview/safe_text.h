#pragma once
// Text from a script file (block names, whole lines) and file names, made safe to show: on a
// terminal and inside an XML document.

#include <string>
#include <string_view>

/// The text with every byte or character that could act on a terminal or break an XML document
/// (C0 and C1 controls, DEL, malformed UTF-8, U+FFFE, U+FFFF) replaced by '?'. Valid UTF-8
/// characters otherwise stay as they are.
std::string printable_text(std::string_view text);

/// A line of a script as a message shows it: printable, in single quotes, cut to its first 60
/// bytes with "..." added when longer.
std::string shown_line(std::string_view line);

/// Appends text to out with '&', '<', '>' and '"' written as XML entities.
void append_xml_escaped(std::string& out, std::string_view text);
