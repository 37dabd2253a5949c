#pragma once
// Coordinates as text: the strict reading of a field (a decimal number, nothing else) and the
// writing of a value so that it reads back exactly.

#include <cstddef>
#include <string_view>

/// Reads text as a finite decimal number: an optional sign, digits with at most one decimal
/// mark (a point, or a comma when decimal_comma is set) and at least one digit, and an optional
/// exponent. Anything else (an empty field, a word, NaN, inf, hexadecimal, a thousands
/// separator, a magnitude beyond a double) is no coordinate: returns false.
bool read_coordinate(std::string_view text, bool decimal_comma, double& value);

/// read_coordinate that also tells whether the text can be written out as it stands: a plain
/// decimal with a point (or none), no '+', a digit first or after the '-'.
bool read_coordinate(std::string_view text, bool decimal_comma, double& value, bool& verbatim);

/// read_coordinate for a text inside a longer one that may be read from readable
/// (<= text.data()) on: quicker for the usual shape of coordinates, read a word at a time.
bool read_coordinate_at(const char* readable, std::string_view text, bool decimal_comma,
                        double& value, bool& verbatim);

/// Longest text write_coordinate writes.
constexpr size_t k_max_coordinate_text = 40;

/// Writes a coordinate read by read_coordinate from text (empty when it was computed) so that it
/// reads back to value: a plain decimal as it was given (with a point, without a '+', a leading
/// point with a 0 before it), anything else in the shortest form that reads back exactly. out
/// needs room for k_max_coordinate_text characters. Returns the end of what was written.
char* write_coordinate(double value, std::string_view text, char* out);
