/*
 * Holds Projection to exact texts and numbers for chosen pairs of coordinate systems. A Projection
 * is built from the two systems' texts and a data folder; failure shows in ok() and problem(), so
 * most tests assert ok() before they ask for descriptions, heights or the datum change. project()
 * works on its three arguments in place and returns a reason, empty on success. utm_crs_at is
 * tested apart, as it needs no Projection.
 */
#include "import/projection.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/program_folder.h"
#include "support/temp_dir.h"

namespace {

// Only the source is examined, so the target is the same for each row. EPSG:4326 and EPSG:4979
// share name and unit and differ in three_d alone; a compound system counts as 3-D, with the unit
// of its grid.
TEST(Projection, DescribesBothSystemsForTheReport) {
  struct Row {
    const char* text;
    const char* name;
    const char* unit;
    bool angular, three_d;
  };
  const Row rows[] = {
      {"EPSG:4326", "WGS 84", "degree", true, false},
      {"EPSG:2264", "NAD83 / North Carolina (ftUS)", "US survey foot", false, false},
      {"EPSG:4979", "WGS 84", "degree", true, true},
      {"+proj=utm +zone=32 +datum=WGS84", "unknown", "metre", false, false},  // no +type=crs
      {"EPSG:25832+5783", "ETRS89 / UTM zone 32N + DHHN92 height", "metre", false, true},
      {"wgs84", "WGS 84", "degree", true, false},  // a name, by its letters and digits
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const Projection projection(row.text, "EPSG:4978", bundled_data_folder());
    ASSERT_TRUE(projection.ok()) << projection.problem();
    const CrsDescription& source = projection.source();
    EXPECT_EQ(source.name, row.name);
    EXPECT_EQ(source.unit, row.unit);
    EXPECT_EQ(source.angular, row.angular);
    EXPECT_EQ(source.three_d, row.three_d);
  }
}

// heights() depends on the pair, not on one system: EPSG:4326 gives false towards EPSG:32632 but
// true once a height system is added to that target. A geocentric system on either side makes it
// true, since its three coordinates are one position.
TEST(Projection, TakesHeightsThroughWhereTheyArePartOfThePosition) {
  struct Row {
    const char* from;
    const char* to;
    bool geocentric;  // the source
    bool heights;
  };
  const Row rows[] = {
      {"EPSG:4936", "EPSG:25832", true, true},        // a geocentric position into a 2-D grid
      {"EPSG:32632", "EPSG:4978", false, true},       // a 2-D grid's heights into geocentric
      {"EPSG:4326", "EPSG:32632+5773", false, true},  // degrees' heights into a compound system
      {"EPSG:4979", "EPSG:4978", false, true},         {"EPSG:4326", "EPSG:32632", false, false},
      {"EPSG:25832", "EPSG:25832+5783", false, false},  // a grid's heights are of no known kind
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from) + " to " + row.to);
    const Projection projection(row.from, row.to, bundled_data_folder());
    ASSERT_TRUE(projection.ok()) << projection.problem();
    EXPECT_EQ(projection.source().geocentric, row.geocentric);
    EXPECT_EQ(projection.heights(), row.heights);
  }
  const Projection feet("EPSG:2264", "EPSG:32617", bundled_data_folder());
  EXPECT_EQ(feet.source().code, "EPSG:2264");
  // The factor is metres per unit, about 0.3048006 for the US survey foot.
  EXPECT_DOUBLE_EQ(feet.source().unit_factor, 1200.0 / 3937);
  EXPECT_DOUBLE_EQ(feet.target().unit_factor, 1);
}

// The problem starts with the refused text in quotes, be it source or target. An ellipsoid is
// something PROJ can make, yet no system, so it needs a reason of its own. Part of a name is not
// enough: "foo" is only inside 'Amersfoort', whereas "wgs84" above matches all of 'WGS 84'.
TEST(Projection, RefusesSystemsItCannotMakeWithPROJsReason) {
  struct Row {
    const char* from;
    const char* to;
    const char* problem;
  };
  const Row rows[] = {
      {"EPSG:999999", "EPSG:4326", "'EPSG:999999': proj_create: crs not found"},
      {"EPSG:4326", "+proj=nosuch",
       "'+proj=nosuch': proj_create: Error 1027 (Invalid value for an argument): Unknown "
       "projection"},
      {"urn:ogc:def:ellipsoid:EPSG::7030", "EPSG:4326",
       "'urn:ogc:def:ellipsoid:EPSG::7030' is not a coordinate reference system"},
      // PROJ itself would take any system whose name holds "foo".
      {"EPSG:4326", "foo",
       "'foo' is not the whole name of a system (the nearest is 'Amersfoort', EPSG:4289)"},
  };
  for (const Row& row : rows) {
    const Projection projection(row.from, row.to, bundled_data_folder());
    EXPECT_FALSE(projection.ok());
    EXPECT_EQ(projection.problem(), row.problem);
  }
}

// An empty text means that no datum change takes place, as between two UTM zones of WGS 84. The
// other texts are compared whole, including the operation's name and accuracy from PROJ.
TEST(Projection, SaysHowTheDatumIsChanged) {
  struct Row {
    const char* from;
    const char* to;
    const char* datum_change;
  };
  const Row rows[] = {
      {"EPSG:4326", "EPSG:32632", ""},  // the same datum: projected only
      {"EPSG:32632", "EPSG:32633", ""},
      {"EPSG:4326", "EPSG:27700",
       "datum change: Inverse of OSGB36 to WGS 84 (6) + British National Grid; PROJ gives it as 2 "
       "m"},
      // No datum, only an ellipsoid: nothing better than taking the datums as the same.
      {"+proj=longlat +ellps=GRS80", "EPSG:32632",
       "no transformation between the datums is known: they are taken as the same, which may be "
       "off by a hundred metres or more"},
  };
  for (const Row& row : rows) {
    const Projection projection(row.from, row.to, bundled_data_folder());
    ASSERT_TRUE(projection.ok()) << projection.problem();
    EXPECT_EQ(projection.datum_change(), row.datum_change) << row.from << " to " << row.to;
  }
}

// The given folder must be the only place searched: if a proj.db installed elsewhere were used,
// ok() would be true here. The folder is declared first and so outlives the projection.
TEST(Projection, NeedsProjDbInTheDataFolderItIsGiven) {
  const ScopedTempDir empty;
  const Projection projection("EPSG:4326", "EPSG:32632", empty.path());
  EXPECT_FALSE(projection.ok());
  EXPECT_EQ(projection.problem(), "PROJ's database of systems, proj.db, is not in " + empty.path());
}

// The ranges are checked in degrees, whatever the source's unit. The last row lies within them, at
// longitude 180 and latitude 0, so its refusal comes from PROJ's projection itself. After a
// refusal all three arguments must hold their old values, the height of 7 included.
TEST(Projection, RefusesPointsOutOfRangeOrOutsideTheDomainAndLeavesThemAsTheyWere) {
  struct Row {
    const char* from;
    const char* to;
    double east, north;
    const char* reason;
  };
  const Row rows[] = {
      {"EPSG:4326", "EPSG:32632", 9, 90.5, "latitude 90.5 is not between -90 and 90"},
      {"EPSG:4326", "EPSG:32632", -180.25, 10, "longitude -180.25 is not between -180 and 180"},
      // NTF (Paris) counts in grads: 101 grads are 90.9 degrees.
      {"EPSG:4807", "EPSG:4978", 2, 101, "latitude 90.9 is not between -90 and 90"},
      // The far side of the globe has no place in an orthographic view of the near side.
      {"EPSG:4326", "+proj=ortho +lat_0=0 +lon_0=0 +datum=WGS84", 180, 0,
       "Point outside of projection domain"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from) + " to " + row.to);
    const Projection projection(row.from, row.to, bundled_data_folder());
    ASSERT_TRUE(projection.ok()) << projection.problem();
    double east = row.east, north = row.north, height = 7;
    EXPECT_EQ(projection.project(east, north, height), row.reason);
    EXPECT_EQ(east, row.east);
    EXPECT_EQ(north, row.north);
    EXPECT_EQ(height, 7);
  }
}

// Both ends of each range belong to it: 180 and 90 pass, as do -180 and -90.
TEST(Projection, TakesTheEdgesOfTheRanges) {
  const Projection projection("EPSG:4326", "EPSG:4978", bundled_data_folder());
  ASSERT_TRUE(projection.ok()) << projection.problem();
  for (const auto& [lon, lat] : {std::pair{180.0, 90.0}, std::pair{-180.0, -90.0}}) {
    double east = lon, north = lat, height = 0;
    EXPECT_EQ(projection.project(east, north, height), "") << lon << ' ' << lat;
  }
}

// Zones are 6 degrees wide from -180, so longitude 9 gives 189 / 6 = 31.5, the 32nd zone. The code
// is 32600 plus the zone in the north, 32700 in the south, and the equator counts as north.
// Longitude 186 wraps to -174, zone 2. The wide zone off Norway ends below latitude 64, and around
// Svalbard zones 32, 34 and 36 give way to their neighbours.
TEST(UtmCrsAt, ZoneAndHemisphereOfThePoint) {
  struct Row {
    double lon, lat;
    const char* crs;
  };
  const Row rows[] = {
      {9, 48, "EPSG:32632"},         {-75, -10, "EPSG:32718"},  {6, 0, "EPSG:32632"},
      {5.999, -0.001, "EPSG:32731"}, {-180, 1, "EPSG:32601"},   {179.9, -1, "EPSG:32760"},
      {186, 10, "EPSG:32602"},       {5, 60, "EPSG:32632"},  // south-west Norway's wide zone
      {5, 55, "EPSG:32631"},         {3.5, 63.9, "EPSG:32632"}, {3.5, 64, "EPSG:32631"},
      {10, 78, "EPSG:32633"},        {22, 80, "EPSG:32635"},    {40, 75, "EPSG:32637"},
      {42, 75, "EPSG:32638"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(utm_crs_at(row.lon, row.lat), row.crs) << row.lon << ' ' << row.lat;
}

}  // namespace
