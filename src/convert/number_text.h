#pragma once
// Reading and writing the numbers of point files and scripts, independent of the locale.

#include <cstddef>

/// Reads the longest leading decimal number of [begin, end): an optional sign, digits with at
/// most one decimal point, an optional exponent. Text without such a number reads as 0; a
/// magnitude beyond the range of a double gives the largest finite double with its sign; only
/// a sign followed by "INF" or "NAN" gives an infinity or a NaN. Hexadecimal is not a number.
double read_number(const char* begin, const char* end);

/// read_number for a number at begin that other text may follow up to end, in a text that starts
/// at readable (<= begin) and may be read from there; stop is set to where the number's text
/// ends (begin when there is no number).
double read_number_at(const char* readable, const char* begin, const char* end, const char*& stop);

/// Longest text format_fixed3 can write (the largest double has 309 digits).
constexpr size_t k_max_fixed3_length = 320;

/// Writes value as "%.3f" does in the C locale: fixed point, three decimals, exactly rounded.
/// out needs room for k_max_fixed3_length characters. Returns the end of what was written.
char* format_fixed3(double value, char* out);
