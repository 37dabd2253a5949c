"""plottex-import projecting with --to and --from, the real binary: its points through plottex
compared with what PROJ's own cs2cs makes of the same points, the report's systems and zone,
and the refusals."""
import os
import re
import shutil
import subprocess
import unittest

from harness import PINNED_ENV, skip_on_windows
from test_import import ImportTest, USAGE_HINT, import_binary

CS2CS = shutil.which("cs2cs", path="/usr/bin:/bin")


def cs2cs_3d(source, target, lines):
    """cs2cs's three numbers for each of lines, in the systems' own axis order."""
    proc = subprocess.run([CS2CS, "-f", "%.6f", source, target], input=lines.encode(),
                          capture_output=True, check=True)
    return [tuple(float(v) for v in line.split()[:3])
            for line in proc.stdout.decode().splitlines()]


def cs2cs(source, target, points, north_first):
    """cs2cs's east, north (and height) of points (east first), given in the source's order."""
    lines = "".join("%r %r 0\n" % ((p[1], p[0]) if north_first else (p[0], p[1]))
                    for p in points)
    proc = subprocess.run([CS2CS, "-f", "%.6f", source, target], input=lines.encode(),
                          capture_output=True, check=True)
    return [tuple(float(v) for v in line.split()[:2])
            for line in proc.stdout.decode().splitlines()]


@unittest.skipUnless(CS2CS, "cs2cs (proj-bin) is not installed")
class ProjectionTest(ImportTest):
    def assertSamePoints(self, xyz, expected, heights):
        """plottex's nodes of xyz are expected (cs2cs's east and north) with these heights."""
        got = self.script_points(xyz, heights is not None)
        self.assertEqual(len(got), len(expected))
        for i, (point, (east, north)) in enumerate(zip(got, expected)):
            self.assertAlmostEqual(float(point[0]), east, delta=0.0006, msg=i)
            self.assertAlmostEqual(float(point[1]), north, delta=0.0006, msg=i)
            if heights is not None:
                self.assertEqual(point[2], "%.3f" % heights[i])

    def test_gps_track_to_the_utm_zone_of_its_centre(self):
        self.fixture("gps_track.csv")
        run = self.run_import("--to", "utm", "gps_track.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  projected: WGS 84 [degree] -> WGS 84 / UTM zone 32N [metre], heights as "
                      b"they are\n  heights: above the ellipsoid, not sea level, if they come from "
                      b"GNSS; --to EPSG:32632+5773 gives heights above the EGM96 geoid\n  UTM zone 32N (EPSG:32632): the zone of the points' centre, "
                      b"8.5417 E, 47.3769 N\n", run.err)
        self.assertIn(b"  next: plottex -3 gps_track.xyz\n", run.err)
        track = [(8.541694, 47.376887), (8.541751, 47.376912)]
        self.assertSamePoints("gps_track.xyz", cs2cs("EPSG:4326", "EPSG:32632", track, True),
                              [408.2, 408.6])

    def test_south_and_west_of_the_equator_and_the_meridian(self):
        self.write("rio.csv", "lat,lon\n-22.9519,-43.2105\n-22.9711,-43.1822\n")
        run = self.run_import("-t", "UTM", "rio.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"UTM zone 23S (EPSG:32723): the zone of the points' centre, 43.1964 W, "
                      b"22.9615 S\n", run.err)
        points = [(-43.2105, -22.9519), (-43.1822, -22.9711)]
        self.assertSamePoints("rio.xyz", cs2cs("EPSG:4326", "EPSG:32723", points, True), None)

    def test_a_track_across_the_antimeridian(self):
        # Its longitudes' plain centre, 0, is on the far side of the globe from Fiji.
        self.write("fiji.csv", "lat,lon\n-17.8,179.9\n-17.7,-179.9\n-16.5,179.5\n")
        run = self.run_import("--to", "utm", "fiji.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"UTM zone 60S (EPSG:32760): the zone of the points' centre, 179.8000 E, "
                      b"17.1500 S\n", run.err)
        points = [(179.9, -17.8), (-179.9, -17.7), (179.5, -16.5)]
        self.assertSamePoints("fiji.xyz", cs2cs("EPSG:4326", "EPSG:32760", points, True), None)

    def test_state_plane_feet_to_utm_metres_and_back(self):
        self.fixture("stateplane_ft.csv")
        run = self.run_import("--from", "EPSG:2264", "--to", "EPSG:32617", "-o", "utm.xyz",
                              "stateplane_ft.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  projected: NAD83 / North Carolina (ftUS) [US survey foot] -> WGS 84 / "
                      b"UTM zone 17N [metre], heights converted with x and y from US survey foot "
                      b"to metre (--keep-heights keeps them as read)\n"
                      b"  datum change: Inverse of SPCS83 North Carolina zone (US Survey feet) + "
                      b"NAD83 to WGS 84 (1) + UTM zone 17N; PROJ gives it as 4 m\n", run.err)
        feet = [(2105300.125, 740125.25), (2105655.5, 740410.875), (2106010.75, 740002.125)]
        metres = [h * 1200 / 3937 for h in (315.2, 318.75, 312.4)]  # the US survey foot
        self.assertSamePoints("utm.xyz", cs2cs("EPSG:2264", "EPSG:32617", feet, False), metres)
        run = self.run_import("--from", "EPSG:2264", "--to", "EPSG:32617", "--keep-heights",
                              "-o", "kept.xyz", "stateplane_ft.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"heights as they are (in US survey foot)\n", run.err)
        self.assertSamePoints("kept.xyz", cs2cs("EPSG:2264", "EPSG:32617", feet, False),
                              [315.2, 318.75, 312.4])
        # Back into the state plane: the surveyed feet again, to the thousandth.
        run = self.run_import("--from=EPSG:32617", "--to=EPSG:2264", "-o", "back.xyz", "utm.xyz")
        self.assertEqual(run.code, 0, run)
        self.assertEqual(self.script_points("back.xyz", True),
                         [("%.3f" % e, "%.3f" % n, h) for (e, n), h in
                          zip(feet, ["315.200", "318.750", "312.400"])])

    def test_bad_coordinates_are_bad_lines(self):
        self.write("trk.csv", "lat,lon\n48.1,11.5\n95,11.5\n48.2,361\n")
        run = self.run_import("--to", "EPSG:25832", "trk.csv")
        self.assertEqual((run.code, run.out), (1, b""), run)
        self.assertEqual(run.err,
                         b"plottex-import: trk.csv:3: latitude 95 is not between -90 and 90: "
                         b"'95,11.5'\n"
                         b"plottex-import: trk.csv:4: longitude 361 is not between -180 and 180: "
                         b"'48.2,361'\n"
                         b"plottex-import: trk.csv: 2 bad lines; nothing written (--skip-bad "
                         b"writes the good lines)\n")
        self.assertNotIn("trk.xyz", run.files)
        run = self.run_import("--skip-bad", "--to", "EPSG:25832", "trk.csv")
        self.assertEqual(run.code, 0, run)
        self.assertSamePoints("trk.xyz", cs2cs("EPSG:4326", "EPSG:25832", [(11.5, 48.1)], True),
                              None)
        # A point PROJ cannot project, with PROJ's reason: the far side of the globe in a view
        # of the near side.
        self.write("far.csv", "lat,lon\n48.1,11.5\n-48.1,-168.5\n")
        run = self.run_import("--to", "+proj=ortho +lat_0=48 +lon_0=11 +datum=WGS84", "far.csv")
        self.assertEqual((run.code, run.out), (1, b""), run)
        self.assertEqual(run.err,
                         b"plottex-import: far.csv:3: Point outside of projection domain: "
                         b"'-48.1,-168.5'\n"
                         b"plottex-import: far.csv: 1 bad line; nothing written (--skip-bad "
                         b"writes the good lines)\n")
        self.assertNotIn("far.xyz", run.files)

    def test_a_zone_that_the_first_lines_would_get_wrong(self):
        # The first few thousand points lie in zone 32, the centre of all of them in zone 33.
        lines = ["%.5f,11.9\n" % (47 + i * 1e-5) for i in range(5000)]
        lines += ["%.5f,17.5\n" % (47 + i * 1e-5) for i in range(5000)]
        self.write("long.csv", "lat,lon\n" + "".join(lines))
        run = self.run_import("--to", "utm", "long.csv")
        self.assertEqual((run.code, run.out), (1, b""), run)
        self.assertEqual(run.err,
                         b"plottex-import: long.csv: the points' centre, 14.7000 E, 47.0250 N, is "
                         b"in UTM zone 33N (EPSG:32633), but the first lines' centre gave zone "
                         b"32N (EPSG:32632); give the zone with --to EPSG:32633; nothing written\n")
        self.assertNotIn("long.xyz", run.files)


# Geocentric ETRS89 positions of three marks in northern Germany, X, Y and Z in metres.
GEOCENTRIC = [(3698508.4334, 717893.1934, 5129283.2834), (3698456.8408, 717915.7937, 5129318.5786),
              (3698365.3112, 717958.3096, 5129376.4884)]


@unittest.skipUnless(CS2CS, "cs2cs (proj-bin) is not installed")
class HeightsAndPositionsTest(ImportTest):
    def assertSame3d(self, xyz, expected):
        """plottex's nodes of xyz are expected, each of x, y and z to the millimetre."""
        got = self.script_points(xyz, True)
        self.assertEqual(len(got), len(expected))
        for i, (point, want) in enumerate(zip(got, expected)):
            for axis in range(3):
                self.assertAlmostEqual(float(point[axis]), want[axis], delta=0.0006, msg=(i, axis))

    def test_geocentric_positions_go_through_proj_as_one(self):
        self.write("gnss.csv", "P,X,Y,Z,D\n" + "".join(
            "%d,%r,%r,%r,mark\n" % (i + 1, *p) for i, p in enumerate(GEOCENTRIC)))
        lines = "".join("%r %r %r\n" % p for p in GEOCENTRIC)
        for to, crs, report in [
                ("EPSG:25832", "EPSG:25832",
                 b"  projected: ETRS89 [metre] -> ETRS89 / UTM zone 32N [metre], X, Y and Z as "
                 b"one position\n  heights: above the ellipsoid, not sea level; --to "
                 b"EPSG:25832+5773 gives heights above the EGM96 geoid\n"),
                # The zone from the positions converted, not from X and Y as degrees.
                ("utm", "EPSG:32632",
                 b"  UTM zone 32N (EPSG:32632): the zone of the points' centre, 10.9854 E, "
                 b"53.8863 N\n")]:
            output = to.replace(":", "") + ".xyz"
            run = self.run_import("-c", "P,X,Y,Z,D", "--from", "EPSG:4936", "--to", to, "-o",
                                  output, "gnss.csv")
            self.assertEqual(run.code, 0, run)
            self.assertIn(report, run.err)
            self.assertSame3d(output, cs2cs_3d("EPSG:4936", crs, lines))
        # Without its Z a position is a bad line; without a third column the file is refused.
        self.write("short.csv", "3698508.4334,717893.1934\n")
        for columns, message in [
                ("XYZ", b"plottex-import: short.csv:1: "),
                ("XY", b"plottex-import: short.csv: --from EPSG:4936 is ETRS89, geocentric: X, Y "
                       b"and Z are one position, and the file has no third column (name the "
                       b"columns with --columns, e.g. XYZ)\n")]:
            run = self.run_import("-c", columns, "--from", "EPSG:4936", "--to", "EPSG:25832",
                                  "short.csv")
            self.assertEqual((run.code, run.out), (1, b""), run)
            self.assertTrue(run.err.startswith(message), run)
            self.assertNotIn("short.xyz", run.files)

    def test_heights_above_the_geoid_through_a_compound_target(self):
        self.write("gps.csv", "lat,lon,h\n47.0,8.0,500\n47.1,8.1,510.25\n")
        run = self.run_import("--to", "EPSG:32632+5773", "gps.csv")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  projected: WGS 84 [degree] -> WGS 84 / UTM zone 32N + EGM96 height "
                      b"[metre], heights too, read as above the ellipsoid\n"
                      b"  datum change: WGS 84 to EGM96 height (1) + UTM zone 32N, with the grid "
                      b"us_nga_egm96_15.tif; PROJ gives it as 1 m\n", run.err)
        self.assertSame3d("gps.xyz", cs2cs_3d("EPSG:4979", "EPSG:32632+5773",
                                              "47.0 8.0 500\n47.1 8.1 510.25\n"))

    @skip_on_windows("plottex-import.exe reads PROJ's files beside itself, not from PROJ_DATA")
    def test_without_the_geoid_grid(self):
        # A data folder with PROJ's database alone: no geoid is offered, and asked for, the
        # missing grid is named.
        data = os.path.join(self.dir, "data")
        os.mkdir(data)
        os.symlink("/usr/share/proj/proj.db", os.path.join(data, "proj.db"))
        env = {"PROJ_DATA": data, "XDG_DATA_HOME": self.dir, "PROJ_NETWORK": "OFF"}
        self.write("gps.csv", "lat,lon,h\n47.0,8.0,500\n")
        run = self.run_import("-n", "--to", "EPSG:32632", "gps.csv", env=env)
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  heights: above the ellipsoid, not sea level, if they come from GNSS\n",
                      run.err)
        run = self.run_import("-n", "--to", "EPSG:32632+5773", "gps.csv", env=env)
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  no transformation between the datums is known: they are taken as the "
                      b"same, which may be off by a hundred metres or more\n"
                      b"  a more accurate datum change, WGS 84 to EGM96 height (1) + UTM zone 32N "
                      b"(PROJ gives it as 1 m), needs the grid us_nga_egm96_15.tif, which is not "
                      b"installed: projsync --file us_nga_egm96_15.tif fetches it, or put the "
                      b"file in " + os.path.join(self.dir, "proj").encode() + b"\n", run.err)

    def test_points_wider_than_a_utm_zone(self):
        self.write("wide.csv", "lat,lon\n50,-10\n51,10\n")
        run = self.run_import("--to", "utm", "wide.csv")
        self.assertEqual((run.code, run.out), (1, b""), run)
        self.assertEqual(run.err, b"plottex-import: wide.csv: the points span 20 degrees of "
                                  b"longitude, more than 3 degrees beyond UTM zone 31N "
                                  b"(EPSG:32631): wider than a UTM zone, name a system for the "
                                  b"whole area with --to\n")
        self.assertNotIn("wide.xyz", run.files)
        # 3 degrees beyond the zone's edges are still drawn in it.
        self.write("edge.csv", "lat,lon\n50,-2.9\n51,8.9\n")
        run = self.run_import("-n", "--to", "utm", "edge.csv")
        self.assertEqual(run.code, 0, run)


@unittest.skipUnless(CS2CS, "cs2cs (proj-bin) is not installed")
@skip_on_windows("the Windows packages carry no datum grid, and PROJ's folder for the user's "
                 "files is Windows' own")
class DatumGridTest(ImportTest):
    """Datum changes with a grid of Debian's proj-data, and with one known to be missing: PROJ
    looks for grids in its data folder and the user's folder, here an empty one in the test's,
    and never on the network."""

    def setUp(self):
        super().setUp()
        self.env = {"XDG_DATA_HOME": self.dir, "PROJ_NETWORK": "OFF"}

    def test_a_grid_of_proj_data_is_used_and_named(self):
        self.write("hessen.csv", "lat,lon\n50.1,8.6\n50.2,8.7\n")
        run = self.run_import("--from", "EPSG:4258", "--to", "EPSG:31467", "hessen.csv",
                              env=self.env)
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  datum change: Inverse of DHDN to ETRS89 (8) + 3-degree Gauss-Kruger "
                      b"zone 3, with the grid de_adv_BETA2007.tif; PROJ gives it as 0.9 m\n",
                      run.err)
        # The better grid of the points' own state, not one of another state.
        self.assertIn(b"needs the grid HeTa2010.gsb, which is not installed", run.err)
        got = self.script_points("hessen.xyz", False)
        expected = cs2cs_3d("EPSG:4258", "EPSG:31467", "50.1 8.6\n50.2 8.7\n")
        for point, (north, east, _) in zip(got, expected):
            self.assertAlmostEqual(float(point[0]), east, delta=0.0006)
            self.assertAlmostEqual(float(point[1]), north, delta=0.0006)
        # With --accuracy, a point beyond the grid's area, for which PROJ would fall back on a
        # worse transformation, refuses the file; the grid's own points pass.
        self.write("warsaw.csv", "lat,lon\n50.1,8.6\n52.2,21.0\n")
        for name, code in [("hessen.csv", 0), ("warsaw.csv", 1)]:
            run = self.run_import("-o", "-", "--accuracy", "1", "--from", "EPSG:4258", "--to",
                                  "EPSG:31467", name, env=self.env)
            self.assertEqual(run.code, code, run)
        self.assertTrue(run.err.startswith(
            b"plottex-import: warsaw.csv: --accuracy 1: points lie outside the area of the datum "
            b"change PROJ gives as 0.9 m (Germany - onshore - "), run)
        self.assertTrue(run.err.endswith(b"), and PROJ would take a less accurate one for them; "
                                         b"nothing written\n"), run)

    def test_a_better_grid_that_is_missing_is_named_and_accuracy_refuses_without_it(self):
        self.write("london.csv", "lat,lon\n51.5072,-0.1276\n51.52,-0.1\n")
        run = self.run_import("-n", "--from", "EPSG:4258", "--to", "EPSG:27700", "london.csv",
                              env=self.env)
        self.assertEqual(run.code, 0, run)
        helmert = (b"datum change: ETRS89 to WGS 84 (1) + Inverse of OSGB36 to WGS 84 (6) + "
                   b"British National Grid; PROJ gives it as 3 m")
        better = (b"a more accurate datum change, Inverse of OSGB36 to ETRS89 (2) + British "
                  b"National Grid (PROJ gives it as 0.03 m), needs the grid "
                  b"uk_os_OSTN15_NTv2_OSGBtoETRS.tif, which is not installed: projsync --file "
                  b"uk_os_OSTN15_NTv2_OSGBtoETRS.tif fetches it, or put the file in " +
                  os.path.join(self.dir, "proj").encode())
        self.assertIn(b"  " + helmert + b"\n  " + better + b"\n", run.err)
        before = self.files()
        run = self.run_import("--accuracy", "1", "--from", "EPSG:4258", "--to", "EPSG:27700",
                              "london.csv", env=self.env)
        self.assertEqual((run.code, run.out, run.files), (1, b"", before), run)
        self.assertEqual(run.err, b"plottex-import: london.csv: --accuracy 1: " + helmert + b"; " +
                         better + b"\n")
        run = self.run_import("--accuracy", "3", "--from", "EPSG:4258", "--to", "EPSG:27700",
                              "london.csv", env=self.env)
        self.assertEqual(run.code, 0, run)


class ProjectionRefusalTest(ImportTest):
    def test_systems_that_cannot_be_used(self):
        self.write("pts.csv", "E,N\n500000,5400000\n")
        self.write("deg.csv", "lat,lon\n48,9\n")
        before = self.files()
        cases = [
            (["--to", "utm", "pts.csv"], 1,
             b"plottex-import: pts.csv: --to needs --from for grid coordinates: name the system "
             b"the file's x and y are in, such as --from EPSG:2264\n"),
            (["--from", "EPSG:2264", "--to", "utm", "deg.csv"], 1,
             b"plottex-import: deg.csv: the columns are latitude and longitude, but --from "
             b"EPSG:2264 is NAD83 / North Carolina (ftUS), in US survey foot\n"),
            (["--to", "EPSG:4326", "deg.csv"], 2,
             b"plottex-import: --to EPSG:4326 is WGS 84, in degrees; degrees are not written: name "
             b"a grid system, such as utm or EPSG:25832" + USAGE_HINT),
            (["--to", "EPSG:999999", "deg.csv"], 2,
             b"plottex-import: --to: 'EPSG:999999': proj_create: crs not found" + USAGE_HINT),
            # PROJ would take any system whose name holds the text given.
            (["--to", "EPSG:32632", "--from", "Amersfoor", "pts.csv"], 2,
             b"plottex-import: --from: 'Amersfoor' is not the whole name of a system (the "
             b"nearest is 'Amersfoort', EPSG:4289)" + USAGE_HINT),
            (["--from", "EPSG:32632", "pts.csv"], 2,
             b"plottex-import: --from names the points' system for --to; give --to too" +
             USAGE_HINT),
        ]
        for args, code, err in cases:
            run = self.run_import(*args)
            self.assertEqual((run.code, run.err, run.out), (code, err, b""), args)
            self.assertEqual(run.files, before, args)


@skip_on_windows("PROJ is linked into plottex-import.exe")
class ProjLoadingTest(ImportTest):
    def test_only_a_run_that_projects_loads_proj(self):
        # Loaded at every start, PROJ and the libraries it brings would triple the memory of a
        # run without --to. The dynamic linker names each library it loads.
        self.write("pts.csv", "E,N\n500000,5400000\n")
        for args, loaded in [([], False), (["--from", "EPSG:32632", "--to", "EPSG:32633"], True)]:
            proc = subprocess.run([import_binary(), "-q", "-o", "-", *args, "pts.csv"],
                                  capture_output=True, cwd=self.dir, timeout=60,
                                  env=dict(PINNED_ENV, LD_DEBUG="files"), start_new_session=True)
            self.assertEqual(proc.returncode, 0, proc)
            self.assertEqual(b"file=libproj.so" in proc.stderr, loaded, args)


@skip_on_windows("PROJ is linked into plottex-import.exe, which reads the proj.db beside it")
class ProjUnavailableTest(ImportTest):
    """A PROJ that cannot work is the system's fault, status 3, whatever --to names, told before
    any file is read; a proj.db that is no regular file is refused, not opened."""

    def test_proj_that_cannot_work(self):
        self.write("deg.csv", "lat,lon\n48,9\n")
        data = os.path.join(self.dir, "data")
        lib = os.path.join(self.dir, "lib")
        os.mkdir(data)
        os.mkdir(lib)
        with open(import_binary(), "rb") as f:
            soname = re.search(rb"libproj\.so[0-9.]*", f.read()).group().decode()
        # Where PROJ looks, its folder for the user's files first.
        env = {"PROJ_DATA": data, "XDG_DATA_HOME": self.dir}
        folders = "%s, %s" % (os.path.join(self.dir, "proj"), data)
        database = os.path.join(data, "proj.db")
        # Each reason as a pattern: PROJ's and the dynamic linker's own words are left open.
        e = re.escape
        cases = [
            (lambda: None, env, e("PROJ's database of systems, proj.db, is in none of PROJ's "
                                  "folders (%s)" % folders)),
            # PROJ's own open of a FIFO would wait for ever.
            (lambda: os.mkfifo(database), env,
             e("PROJ's database of systems, %s, is not a regular file" % database)),
            (lambda: os.mkdir(database), env,
             e("PROJ's database of systems, %s, is not a regular file" % database)),
            (lambda: self.write("data/proj.db", "not a database"), env,
             e("PROJ's database of systems cannot be opened: ") + ".*: file is not a database"),
            (lambda: self.write("lib/" + soname, "not a library"), {"LD_LIBRARY_PATH": lib},
             e("PROJ's library cannot be loaded: %s: " % os.path.join(lib, soname)) + ".+"),
        ]
        for make, variables, reason in cases:
            make()
            before = self.files()
            for to in ("utm", "EPSG:32632"):
                run = self.run_import("--to", to, "deg.csv", env=variables)
                self.assertEqual((run.code, run.out, run.files), (3, b"", before), (reason, run))
                self.assertRegex(run.err.decode(), "^plottex-import: %s\n$" % reason)
            for name in ("data/proj.db", "lib/" + soname):
                path = os.path.join(self.dir, name)
                if os.path.isdir(path):
                    os.rmdir(path)
                elif os.path.lexists(path):
                    os.remove(path)
