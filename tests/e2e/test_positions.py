"""plottex-import on positions as GPS receivers, loggers and people write them: hemisphere
letters and columns, degrees and minutes, degrees, minutes and seconds, one position in one
field, longitudes from 0 to 360 and units in a field, each through plottex and checked against
cs2cs; headerless degrees, header names by their words and the next command."""
import unittest

import test_projection
from test_import import ImportTest
from test_projection import CS2CS, cs2cs

DM = 50 + 29.556 / 60, 12 + 6.326 / 60  # N50 29.556 E12 06.326
DMS = 47 + 22 / 60 + 15.2 / 3600, 1 + 14 / 60 + 2.4 / 3600  # 47°22'15.2"N 1°14'02.4"


@unittest.skipUnless(CS2CS, "cs2cs (proj-bin) is not installed")
class PositionTest(ImportTest):
    assertSamePoints = test_projection.ProjectionTest.assertSamePoints

    def test_hemisphere_columns_south_and_west(self):
        # Read without its N/S and E/W columns this track would be north-east, zone 29N.
        self.write("logger.csv", "INDEX,LATITUDE,N/S,LONGITUDE,E/W,HEIGHT\n"
                                 "1,22.9519,S,43.2105,W,12.5\n2,22.9711,S,43.1822,W,13.0\n")
        run = self.run_import("--to", "utm", "logger.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  columns: latitude = column 2 'LATITUDE', N/S = column 3 'N/S', longitude "
                      b"= column 4 'LONGITUDE', E/W = column 5 'E/W', height = column 6 'HEIGHT' "
                      b"(header names, line 1)\n", run.err)
        self.assertIn(b"UTM zone 23S (EPSG:32723)", run.err)
        points = [(-43.2105, -22.9519), (-43.1822, -22.9711)]
        self.assertSamePoints("logger.xyz", cs2cs("EPSG:4326", "EPSG:32723", points, True),
                              [12.5, 13.0])

    def test_degrees_minutes_and_seconds_in_their_forms(self):
        # UTF-8 signs, letters, colons, blanks; a Latin-1 file's degree sign below.
        self.write("dms.csv", "lat,lon,ele\n"
                              "47\u00b022'15.2\"N,1\u00b014'02.4\"W,5\n"
                              "47\u00b022\u203215.2\u2033N,1\u00b014\u203202.4\u2033W,5\n"
                              "47 22 15.2 N,1 14 02.4 W,5\n"
                              "47d22m15.2s,-1d14m02.4s,5\n"
                              "47:22:15.2,-1:14:02.4,5\n")
        self.write("dms1.csv", b"lat;lon;ele\n47\xb022'15.2\"N;1\xb014'02.4\"W;5\n")
        expected = cs2cs("EPSG:4326", "EPSG:32630", [(-DMS[1], DMS[0])], True)
        for name, lines in (("dms", 5), ("dms1", 1)):
            run = self.run_import("--to", "EPSG:32630", name + ".csv")
            self.assertEqual(run.code, 0, run)
            self.assertSamePoints(name + ".xyz", expected * lines, [5] * lines)

    def test_one_position_in_one_field_of_a_tab_export(self):
        self.write("nav.txt", "Name\tPosition\tAltitude\n"
                              "WP1\tN50 29.556 E12 06.326\t98.470 m\n"
                              "WP2\t50 29.556N 12 06.326E\t98.5m\n")
        run = self.run_import("-c", "P,POS,Z", "--to", "utm", "nav.txt")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  2 points with a unit on a value, read in the file's unit (metre)\n",
                      run.err)
        self.assertIn(b"  next: plottex -3 -n nav.xyz\n", run.err)  # waypoints: nodes
        self.assertEqual(run.files["nav.xyz"].split(b"\n")[0].split(b",")[2], b"98.470")
        expected = cs2cs("EPSG:4326", "EPSG:32633", [(DM[1], DM[0])], True)
        self.assertSamePoints("nav.xyz", expected * 2, [98.47, 98.5])

    def test_heights_with_their_units_in_the_systems_unit(self):
        # A state plane in US survey feet: a height in metres is made feet, one in US feet kept.
        self.write("sp.csv", "Point,E,N,Z\n1,1500000.0,500000.0,321.5 US ft\n"
                             "2,1500010.0,500010.0,98.0 m\n")
        run = self.run_import("--from", "EPSG:2264", "--to", "EPSG:2264", "-o", "-", "sp.csv")
        self.assertEqual(run.code, 0, run)
        heights = [float(line.split(b",")[2]) for line in run.out.split()]
        self.assertAlmostEqual(heights[0], 321.5, places=9)
        self.assertAlmostEqual(heights[1], 98.0 * 3937 / 1200, places=9)
        self.assertIn(b"  2 points with a unit on a value, read in the file's unit (US survey "
                      b"foot)\n", run.err)
        # Without a system the feet have no unit to go into.
        run = self.run_import("-o", "-", "sp.csv")
        self.assertEqual((run.code, run.out), (1, b""), run)
        self.assertIn(b"column 4 (height) is in US ft, which is converted only into the unit of a "
                      b"known system (--from, --to): '321.5 US ft'", run.err)

    def test_longitudes_from_0_to_360(self):
        self.write("lidar.csv", "lat,lon,z\n47.5,350.5,1\n47.5,-9.5,2\n")
        run = self.run_import("--to", "utm", "lidar.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  1 longitude over 180 read as west of Greenwich (360 less)\n", run.err)
        expected = cs2cs("EPSG:4326", "EPSG:32629", [(-9.5, 47.5)], True)
        self.assertSamePoints("lidar.xyz", expected * 2, [1, 2])

    def test_headerless_degrees_are_not_metres(self):
        self.write("track.txt", "10.9847130864 53.8855767555 4.1\n10.9847230864 53.8855867555 4.2\n")
        run = self.run_import("track.txt")
        self.assertEqual((run.code, run.files.get("track.xyz")), (1, None), run)
        self.assertIn(b"these look like degrees (longitude, latitude or latitude, longitude", run.err)
        run = self.run_import("--columns", "LONLATH", "--to", "utm", "track.txt")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  next: plottex -3 track.xyz\n", run.err)  # a track: the polyline
        points = [(10.9847130864, 53.8855767555), (10.9847230864, 53.8855867555)]
        self.assertSamePoints("track.xyz", cs2cs("EPSG:4326", "EPSG:32632", points, True),
                              [4.1, 4.2])
        run = self.run_import("--columns", "XYZ", "-o", "grid.xyz", "track.txt")
        self.assertEqual(run.code, 0, run)
        self.assertEqual(run.files["grid.xyz"].split(b"\n")[0], b"10.9847130864,53.8855767555,4.1")

    def test_bad_degrees_are_bad_lines_with_the_reason(self):
        self.write("bad.csv", "lat,lon\n-47.5N,8\n47 60 00,8\n47.5E,8\n47.5,8.5O\n47.5,8.5\n")
        run = self.run_import("--to", "EPSG:32632", "bad.csv")
        self.assertEqual((run.code, run.files.get("bad.xyz")), (1, None), run)
        self.assertEqual(run.err.split(b"\n")[:4], [
            b"plottex-import: bad.csv:2: column 1 (latitude) has a sign and a hemisphere letter "
            b"that contradict: '-47.5N': '-47.5N,8'",
            b"plottex-import: bad.csv:3: column 1 (latitude) has minutes of 60 or more: "
            b"'47 60 00': '47 60 00,8'",
            b"plottex-import: bad.csv:4: column 1 (latitude) has 'E', the hemisphere of a "
            b"longitude: '47.5E': '47.5E,8'",
            b"plottex-import: bad.csv:5: column 2 (longitude) has 'O', east in German but west in "
            b"French: write E or W: '8.5O': '47.5,8.5O'"])


class HeaderWordsTest(ImportTest):
    def test_names_by_their_words_and_the_columns_not_read(self):
        self.write("osgb.csv", "PointID,OSGBEast,OSGBNorth,ODNHeight,Survey Date\n"
                               "1,530000.125,180000.250,12.5,2020-01-01\n")
        run = self.run_import("osgb.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  columns: east = column 2 'OSGBEast', north = column 3 'OSGBNorth', "
                      b"height = column 4 'ODNHeight' (header names, line 1)\n"
                      b"  delimiter: comma, decimal mark: point, encoding: UTF-8\n"
                      b"  not read: column 5 'Survey Date'\n", run.err)
        self.assertIn(b"  next: plottex -3 -n osgb.xyz\n", run.err)
        # No value is left out without a word: a height the names do not give is named, with
        # the columns that read it.
        self.write("gnss.csv", "lat,lon,ellipsoidal,time\n47.5,8.5,400.1,12:00\n")
        run = self.run_import("--to", "utm", "gnss.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  not read: column 3 'ellipsoidal' (--columns LAT,LON,Z takes it as the "
                      b"height), column 4 'time'\n", run.err)
        self.assertEqual(run.files["gnss.xyz"].count(b","), 1)  # as the report says: 2-D

    def test_utm_without_a_point_quotes_the_field_that_stopped_it(self):
        self.write("u.csv", "lat,lon\n47.5X,8\n")
        run = self.run_import("--to", "utm", "u.csv")
        self.assertEqual((run.code, run.out), (1, b""), run)
        self.assertEqual(run.err, b"plottex-import: u.csv: no point among the first lines to find "
                                  b"the UTM zone from; the first that could not be read, line 2: "
                                  b"column 1 (latitude) is not a number: '47.5X': '47.5X,8'\n")
