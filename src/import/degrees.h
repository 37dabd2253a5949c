#pragma once
// Latitudes and longitudes as people write them: a sign or a hemisphere letter, degrees with
// decimals, degrees and minutes, or degrees, minutes and seconds, with the degree, prime and
// double-prime signs of UTF-8 and Latin-1, letters or colons. A plain decimal number is read by
// read_coordinate first, the quick way; these forms are its slow way.

#include <string>
#include <string_view>

/// Which angle a column holds.
enum class Angle { latitude, longitude };

/// Reads text as an angle of the kind given, north and east positive. hemisphere is the letter
/// of a hemisphere column beside it ('N', 'S', 'E', 'W'), or 0. Returns an empty text, or why
/// the text is no such angle, worded to follow "column 3 (latitude) " ("is not a number",
/// "has minutes of 60 or more", "has 'E', the hemisphere of a longitude", ...).
std::string read_degrees(std::string_view text, bool decimal_comma, Angle angle, char hemisphere,
                         double& value);

/// Reads one field that holds a whole position ("N50 29.556 E12 06.326", "47.5N 8.25E",
/// "47.5, 8.25"): two angles, latitude first unless their letters say otherwise. Returns an
/// empty text, or why not (worded as read_degrees words it).
std::string read_position(std::string_view text, bool decimal_comma, double& longitude,
                          double& latitude);

/// True when letter is a hemisphere of angle: N or S of a latitude, E or W of a longitude.
bool is_hemisphere_of(char letter, Angle angle);

/// The hemisphere letter that a hemisphere column's field holds ("N", "s", " W "), or 0.
char hemisphere_letter(std::string_view text);
