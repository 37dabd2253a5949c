// The projection against PROJ's own command-line tool, cs2cs, on the same points: both must
// agree to the millimetre. cs2cs takes and prints each system's own axis order (latitude first
// for EPSG:4326, northing first for SWEREF99 TM), the projection east first.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "import/projection.h"
#include "platform/program_folder.h"
#include "support/temp_dir.h"

namespace {

struct Point {
  double east, north, height;
};

struct Case {
  const char* from;
  const char* to;
  bool north_first_in;   // cs2cs reads the source's points north (latitude) first
  bool north_first_out;  // cs2cs prints the target's points north first
  bool heights;          // both systems are 3-D: heights are transformed, else carried over
  std::vector<Point> points;
};

const Case k_cases[] = {
    // WGS 84 to UTM north of the equator: a zone's middle, near and beyond its east edge, near
    // its west edge at the equator.
    {"EPSG:4326",
     "EPSG:32632",
     true,
     false,
     false,
     {{9.0, 48.0, 0}, {11.95, 47.5, 312.5}, {12.4, 54.1, 0}, {6.02, 0.1, -3}}},
    // South of the equator, near a zone's west edge too.
    {"EPSG:4326",
     "EPSG:32723",
     true,
     false,
     false,
     {{-45.0, -23.5, 0}, {-47.99, -0.05, 12}, {-42.1, -33.0, 0}}},
    // A state plane in US survey feet to UTM in metres of the same datum (a change of unit and
    // projection alone), to WGS 84's UTM (through a datum change too), and back.
    {"EPSG:2264",
     "EPSG:26917",
     false,
     false,
     false,
     {{2000000, 700000, 250}, {1500000.5, 550000.25, 0}, {2900000, 900000, 0}}},
    {"EPSG:2264",
     "EPSG:32617",
     false,
     false,
     false,
     {{2000000, 700000, 250}, {1500000.5, 550000.25, 0}, {2900000, 900000, 0}}},
    {"EPSG:32617",
     "EPSG:2264",
     false,
     false,
     false,
     {{700000, 3900000, 0}, {560123.456, 3950000, 0}}},
    // ETRS89 to national grids: Sweden's (northing first), Britain's (through a datum shift,
    // whose result a height given to PROJ would move by centimetres).
    {"EPSG:4258",
     "EPSG:3006",
     true,
     true,
     false,
     {{18.07, 59.33, 0}, {11.97, 57.71, 0}, {20.26, 67.86, 0}}},
    {"EPSG:4258",
     "EPSG:27700",
     true,
     false,
     false,
     {{-0.1276, 51.5072, 1000}, {-3.19, 55.95, 2500}}},
    // Both systems 3-D: the height is transformed too.
    {"EPSG:4979", "EPSG:4978", true, false, true, {{9.0, 48.0, 1200}, {-70.5, -33.4, 600}}},
    // Geocentric on either side: the three coordinates are one position. A 2-D source's
    // heights are then ellipsoidal heights, as cs2cs takes them.
    {"EPSG:4936",
     "EPSG:25832",
     false,
     false,
     true,
     {{3698508.4334, 717893.1934, 5129283.2834}, {4223142.7117, 668880.0948, 4716950.6446}}},
    {"EPSG:4326", "EPSG:4978", true, false, true, {{9.0, 48.0, 100}, {-3.19, 55.95, -20}}},
    // ETRS89 to a German grid through the grid of Debian's proj-data.
    {"EPSG:4258", "EPSG:31467", true, true, false, {{8.6, 50.1, 0}, {8.7, 50.2, 0}}},
};

// Runs cs2cs on the points in the systems' own axis order; returns its lines' numbers, east first.
std::vector<Point> cs2cs(const Case& c) {
  ScopedTempDir folder;
  std::ostringstream input;
  input.precision(17);
  for (const Point& p : c.points) {
    if (c.north_first_in) {
      input << p.north << ' ' << p.east;
    } else {
      input << p.east << ' ' << p.north;
    }
    input << ' ' << (c.heights ? p.height : 0) << '\n';
  }
  folder.write("in.txt", input.str());
  const std::string command =
      std::string("cs2cs -f %.6f '") + c.from + "' '" + c.to + "' < in.txt 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::vector<Point> out;
  Point p{};
  while (std::fscanf(pipe, "%lf %lf %lf", &p.east, &p.north, &p.height) == 3) {
    if (c.north_first_out) std::swap(p.east, p.north);
    out.push_back(p);
  }
  pclose(pipe);
  return out;
}

TEST(ProjectionAgainstCs2cs, SameCoordinatesToTheMillimetre) {
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    const Projection projection(c.from, c.to, bundled_data_folder());
    ASSERT_TRUE(projection.ok()) << projection.problem();
    const std::vector<Point> expected = cs2cs(c);
    ASSERT_EQ(expected.size(), c.points.size()) << "cs2cs gave too few lines";
    for (size_t i = 0; i < c.points.size(); ++i) {
      Point p = c.points[i];
      ASSERT_EQ(projection.project(p.east, p.north, p.height), "");
      EXPECT_NEAR(p.east, expected[i].east, 0.001) << "point " << i;
      EXPECT_NEAR(p.north, expected[i].north, 0.001) << "point " << i;
      // A height of a 2-D system is carried over as it was given.
      EXPECT_NEAR(p.height, c.heights ? expected[i].height : c.points[i].height, 0.001)
          << "point " << i;
    }
  }
}

}  // namespace
