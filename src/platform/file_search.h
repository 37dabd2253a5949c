#pragma once
// Wildcard patterns of file names, matched by the rules of the system the program runs on: on
// Windows its own directory search decides (where "*.*" also matches a name without an
// extension and "*." only such names); elsewhere '*' is any run of characters and '?' one,
// letter case ignored.

#include <string>
#include <string_view>
#include <vector>

/// True when name matches pattern: '*' any run of characters, '?' exactly one (a character
/// as platform/characters.h counts them), ASCII letters equal in either case.
bool wildcard_match(std::string_view pattern, std::string_view name);

/// The names (without directory) of the plain files that name_pattern matches in the directory
/// prefix, as typed ("" for the current directory), in the order and letter case in which the
/// system's search gives them. Plain files as list_plain_files counts them: no directories,
/// hidden or system files. Empty when nothing matches or the directory cannot be read.
std::vector<std::string> search_plain_files(std::string_view prefix, std::string_view name_pattern);
