/*
 * Checks the reading of angles and positions from text against tables of inputs and expected
 * results. The readers return an empty text on success and otherwise the reason for refusing the
 * input, while the angle comes back through a reference, so each accepted case checks both. Single
 * angles come first, then exact rounding, the hemisphere given apart from the number, the
 * refusals, and last a latitude and a longitude sharing one field.
 */
#include "import/degrees.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// About 47.370889. The sum is rounded at several steps, so tests compare against it with
// EXPECT_DOUBLE_EQ, which tolerates a few units in the last place.
constexpr double k_dms = 47 + 22 / 60.0 + 15.2 / 3600.0;  // 47°22'15.2"
constexpr double k_dm = 50 + 29.556 / 60.0;               // 50°29.556'

TEST(ImportDegrees, EveryCommonFormReadsToTheSameAngle) {
  struct Case {
    const char* text;
    Angle angle;
    double value;
  };
  // Literals are split after an escape such as \xB0 because a hex escape takes in every hex digit
  // that follows, and the 22 of the minutes would become part of it. In "47d22m15.2s" the final s
  // marks seconds, not south, so the expected value stays positive.
  const Case cases[] = {
      {"47.5", Angle::latitude, 47.5},
      {"47.5N", Angle::latitude, 47.5},
      {"N 47.5", Angle::latitude, 47.5},
      {"47.5 S", Angle::latitude, -47.5},
      {"-47.5S", Angle::latitude, -47.5},  // a sign that agrees with the letter
      {"125.7648551W", Angle::longitude, -125.7648551},
      {"E8.25", Angle::longitude, 8.25},
      {"N50 29.556", Angle::latitude, k_dm},
      {"50 29.556N", Angle::latitude, k_dm},
      {"50\xC2\xB0"
       "29.556'",
       Angle::latitude, k_dm},
      {"47\xC2\xB0"
       "22'15.2\"N",
       Angle::latitude, k_dms},  // UTF-8 degree sign
      {"47\xB0"
       "22'15.2\"N",
       Angle::latitude, k_dms},  // Latin-1 degree sign
      {"47\xC2\xB0"
       "22\xE2\x80\xB2"
       "15.2\xE2\x80\xB3N",
       Angle::latitude, k_dms},                             // prime and double prime
      {"47\xC2\xB0 22' 15.2'' N", Angle::latitude, k_dms},  // two primes for seconds
      {"47 22 15.2 N", Angle::latitude, k_dms},
      {"47d22m15.2s", Angle::latitude, k_dms},
      {"47:22:15.2", Angle::latitude, k_dms},
      {"-47:22:15.2", Angle::latitude, -k_dms},
      {"1\xC2\xB0"
       "14'02.4\"S",
       Angle::latitude, -(1 + 14 / 60.0 + 2.4 / 3600.0)},
      {"12 06.326 E", Angle::longitude, 12 + 6.326 / 60.0},
      {"47\xC2\xB0", Angle::latitude, 47},
  };
  for (const Case& c : cases) {
    double value = 0;
    // The 0 stands for no hemisphere column; the sign can then come only from the text itself.
    EXPECT_EQ(read_degrees(c.text, false, c.angle, 0, value), "") << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  double value = 0;
  // 22.5 minutes are 0.375 of a degree.
  EXPECT_EQ(read_degrees("47 22,5 N", true, Angle::latitude, 0, value), "");  // decimal comma
  EXPECT_DOUBLE_EQ(value, 47.375);
}

// The expected values divide two whole numbers that a double holds exactly, so only the division
// rounds: 47 * 360000 + 1 * 6000 + 42 = 16926042 hundredths of a second, over 360000 per degree.
// EXPECT_EQ is needed here, as EXPECT_DOUBLE_EQ would also accept the neighbouring doubles.
TEST(ImportDegrees, MinutesAndSecondsAreRoundedOnceAsADecimalIs) {
  // Adding 47, 1/60 and 0.42/3600 rounds three times, and lands a bit beside the nearest double.
  double value = 0;
  ASSERT_EQ(read_degrees("47 01 00.42", false, Angle::latitude, 0, value), "");
  EXPECT_EQ(value, 16926042.0 / 360000.0);
  ASSERT_EQ(read_degrees("47 00.007", false, Angle::latitude, 0, value), "");
  EXPECT_EQ(value, 2820007.0 / 60000.0);
}

TEST(ImportDegrees, HemisphereColumnsSignTheValue) {
  double value = 0;
  EXPECT_EQ(read_degrees("47.5", false, Angle::latitude, 'S', value), "");
  EXPECT_EQ(value, -47.5);
  EXPECT_EQ(read_degrees("8 15.0", false, Angle::longitude, 'W', value), "");
  EXPECT_EQ(value, -8.25);
  // Both letters suit a latitude, yet the field is refused because neither overrules the other.
  EXPECT_EQ(read_degrees("47.5N", false, Angle::latitude, 'S', value),
            "has 'N', but its hemisphere column 'S'");
  // Blanks and lower case are accepted; anything but a single letter gives 0, the value that
  // read_degrees takes as no column.
  EXPECT_EQ(hemisphere_letter(" s "), 'S');
  EXPECT_EQ(hemisphere_letter("NS"), 0);
  EXPECT_EQ(hemisphere_letter(""), 0);
}

TEST(ImportDegrees, FaultsAreNamed) {
  struct Case {
    const char* text;
    Angle angle;
    const char* reason;
  };
  // A written plus counts as a sign, so "+8W" contradicts itself though "125.7648551W" is fine
  // without one. The limit of 60 is itself refused, for minutes and seconds alike.
  const Case cases[] = {
      {"-47.5N", Angle::latitude, "has a sign and a hemisphere letter that contradict"},
      {"+8W", Angle::longitude, "has a sign and a hemisphere letter that contradict"},
      {"47 60 00", Angle::latitude, "has minutes of 60 or more"},
      {"47 59 60N", Angle::latitude, "has seconds of 60 or more"},
      {"47.5E", Angle::latitude, "has 'E', the hemisphere of a longitude"},
      {"N8", Angle::longitude, "has 'N', the hemisphere of a latitude"},
      {"8.5O", Angle::longitude, "has 'O', east in German but west in French: write E or W"},
      {"47.5 22N", Angle::latitude, "is not a number"},  // decimals before the minutes
      {"47'22N", Angle::latitude, "is not a number"},    // a minute sign after the degrees
      {"47 22 15 3N", Angle::latitude, "is not a number"},
      {"N47.5S", Angle::latitude, "is not a number"},
      {"MH", Angle::latitude, "is not a number"},
      {"", Angle::latitude, "is not a number"},
      {"47:", Angle::latitude, "is not a number"},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(read_degrees(c.text, false, c.angle, 0, value), c.reason) << c.text;
  }
}

TEST(ImportDegrees, APositionInOneField) {
  struct Case {
    const char* text;
    double latitude;
    double longitude;
  };
  // Without letters the latitude comes first, and the numbers are shared evenly: six make two
  // angles of three, so "8 30 0" gives 8 + 30 / 60 = 8.5.
  const Case cases[] = {
      {"N50 29.556 E12 06.326", k_dm, 12 + 6.326 / 60.0},
      {"50 29.556N 12 06.326W", k_dm, -(12 + 6.326 / 60.0)},
      {"E12 06.326 N50 29.556", k_dm, 12 + 6.326 / 60.0},  // the letters say the order
      {"49.0733336N,125.7648551W", 49.0733336, -125.7648551},
      {"47.5, 8.25", 47.5, 8.25},
      {"-47.5 -8.25", -47.5, -8.25},
      {"47 22 15.2 8 30 0", k_dms, 8.5},
  };
  for (const Case& c : cases) {
    double longitude = 0, latitude = 0;
    // The longitude is passed before the latitude, the reverse of the table's columns.
    EXPECT_EQ(read_position(c.text, false, longitude, latitude), "") << c.text;
    EXPECT_DOUBLE_EQ(latitude, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(longitude, c.longitude) << c.text;
  }
  double longitude = 0, latitude = 0;
  // One angle is too few and three are too many, and both get the same reason.
  EXPECT_EQ(read_position("N50 29.556", false, longitude, latitude),
            "is not a position (a latitude and a longitude)");
  EXPECT_EQ(read_position("N50 E12 E13", false, longitude, latitude),
            "is not a position (a latitude and a longitude)");
  // Two angles are found, but both are latitudes, so the reason names the letter rather than the
  // count.
  EXPECT_EQ(read_position("N50 N12", false, longitude, latitude),
            "has 'N', the hemisphere of a latitude");
}

}  // namespace
