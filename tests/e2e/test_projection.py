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
                      b"they are\n  UTM zone 32N (EPSG:32632): the zone of the points' centre, "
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
                      b"UTM zone 17N [metre], heights as they are (in US survey foot)\n"
                      b"  datum change: Inverse of SPCS83 North Carolina zone (US Survey feet) + "
                      b"NAD83 to WGS 84 (1) + UTM zone 17N, good to 4 m\n", run.err)
        feet = [(2105300.125, 740125.25), (2105655.5, 740410.875), (2106010.75, 740002.125)]
        self.assertSamePoints("utm.xyz", cs2cs("EPSG:2264", "EPSG:32617", feet, False),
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
