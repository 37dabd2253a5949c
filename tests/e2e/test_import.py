"""plottex-import, the real binary: exports of survey and GIS software made into the plain
files plottex reads, and plottex's scripts of them; its refusals, messages and exit statuses."""
import os
import pty
import re
import shutil

import harness
from harness import PINNED_ENV, PlottexTest

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "import_fixtures")
USAGE_HINT = b"\nTry 'plottex-import --help' for more information.\n"
PRESETS = (b"PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ, XYZ, YXZ, XY, NEZD, ENZD, LATLON, LONLAT, "
           b"LATLONH, LONLATH")
# How a comma file's lines were cut, as a refusal that comes of it says.
COMMA_CUT = b"fields cut at each comma as the first lines have them (-d names another)"


def import_binary():
    name = "plottex-import.exe" if harness.WINDOWS else "plottex-import"
    return os.path.join(os.path.dirname(harness.BINARY), name)


def fixed3(values):
    return tuple("%.3f" % v for v in values)


class ImportTest(PlottexTest):
    """Runs plottex-import in the test's folder, without a terminal."""

    def run_import(self, *args, stdin=b"", env=None):
        """env: variables to set besides the pinned ones."""
        harness.refuse_temporary_paths(args)
        program = [import_binary(), *args]
        if harness.WINDOWS:
            program = [harness.command()[0], *program]
        proc = harness.run_captured(program, input=stdin, cwd=self.dir,
                                    env=dict(PINNED_ENV, **(env or {})), timeout=60,
                                    start_new_session=True)
        out, err = proc.stdout, proc.stderr
        if harness.WINDOWS:
            err = err.replace(b"\r\n", b"\n")
        return harness.Run(proc.returncode, out, err, self.files())

    def assertRefused(self, args, code, err, stdin=b""):
        before = self.files()
        run = self.run_import(*args, stdin=stdin)
        self.assertEqual((run.code, run.err, run.out), (code, err, b""), run)
        self.assertEqual(run.files, before)
        return run

    def fixture(self, name):
        shutil.copy(os.path.join(FIXTURES, name), os.path.join(self.dir, name))

    def script_points(self, xyz, three_d):
        """The points of the script that plottex makes of xyz: one node a point."""
        args = ["-3", "-n", xyz] if three_d else ["-n", xyz]
        run = self.run_plottex(*args)
        self.assertEqual(run.code, 0, run)
        script = os.path.splitext(xyz)[0][:8].upper() + ".SCR"
        lines = self.read(script).decode().split("\r\n")
        self.assertNotIn(b"Skipping", run.out)
        return [tuple(lines[i + 1].split(",")) for i, line in enumerate(lines) if line == "POINT"]

    def assertImported(self, fixture, args, xyz, points, report=()):
        """Imports the fixture, then has plottex convert the result: its nodes are points."""
        self.fixture(fixture)
        run = self.run_import(*args, fixture)
        self.assertEqual(run.code, 0, run)
        for line in report:
            self.assertIn(line, run.err)
        self.assertIn(xyz, run.files)
        self.assertEqual(self.script_points(xyz, len(points[0]) == 3),
                         [fixed3(p) for p in points])
        return run


class FixtureTest(ImportTest):
    """Each fixture, in the shape an export has, through plottex-import and then plottex."""

    TRAVERSE = [(5012.25, 7250.125, 101.5), (5030.0, 7262.48, 101.92),
                (5047.875, 7259.01, 102.33), (5061.3, 7241.66, 101.87)]

    def test_pnezd_with_header_is_not_transposed(self):
        run = self.assertImported(
            "pnezd.csv", [], "pnezd.xyz", self.TRAVERSE + [(5049.125, 7224.9, 101.12)],
            [b"  columns: north = column 2 'Northing', east = column 3 'Easting', height = "
             b"column 4 'Elevation', code = column 5 'Description' (header names, line 1)\n",
             b"  lines: 6 read, 5 points written, 1 header, 0 comments, 0 empty, 0 skipped\n",
             b"  extents: x 5012.250 to 5061.300, y 7224.900 to 7262.480, z 101.120 to "
             b"102.330\n", b"  next: plottex -3 -n pnezd.xyz\n"])
        self.assertEqual(run.files["pnezd.xyz"].split(b"\n")[0], b"5012.250,7250.125,101.50")

    def test_penzd_without_header_needs_a_preset(self):
        self.fixture("penzd.txt")
        run = self.run_import("penzd.txt")
        self.assertEqual(run.code, 1, run)
        self.assertEqual(
            run.err, b"plottex-import: penzd.txt: no header, and 8 columns a line: which is east "
            b"and which is north cannot be told; choose with --columns a preset (" + PRESETS +
            b") or roles per column such as P,N,E,Z,D; first line 1: '1 5012.250 7250.125 "
            b"101.50 MH top of cover'; fields cut at runs of blanks as the first lines have them "
            b"(-d names another)\n")
        self.assertNotIn("penzd.xyz", run.files)
        # The description's blanks make more fields, which are not looked at.
        self.assertImported("penzd.txt", ["-c", "penzd"], "penzd.xyz", self.TRAVERSE,
                            [b"(--columns penzd)", b"delimiter: blanks"])

    def test_quoted_export_of_21_columns(self):
        self.assertImported(
            "quoted21.csv", [], "quoted21.xyz",
            [(612400.125, 4201300.5, 88.25), (612410.75, 4201295.125, 88.5),
             (612399.0, 4201310.875, 87.75)],
            [b"code = column 21 'Remarks'"])

    def test_gnss_export_with_a_comment_and_a_word_for_a_height(self):
        self.fixture("gnss.csv")
        run = self.run_import("gnss.csv")
        self.assertEqual(run.code, 1, run)
        self.assertEqual(run.err,
                         b"plottex-import: gnss.csv:5: column 4 (height) is not a number: 'pole': "
                         b"'P3,500125.003,5600176.902,pole,CP'\n"
                         b"plottex-import: gnss.csv: 1 bad line; nothing written (--skip-bad "
                         b"writes the good lines); " + COMMA_CUT + b"\n")
        self.assertEqual(sorted(run.files), ["gnss.csv"])
        self.assertImported("gnss.csv", ["--skip-bad"], "gnss.xyz",
                            [(500100.412, 5600200.118, 401.25), (500112.907, 5600188.45, 401.775),
                             (500137.66, 5600165.33, 402.404)],
                            [b"lines: 6 read, 3 points written, 1 header, 1 comment, 0 empty, "
                             b"1 skipped\n"])

    def test_semicolons_decimal_commas_latin1_and_a_point_without_height(self):
        run = self.assertImported(
            "semicolon.txt", ["--skip-bad"], "semicolon.xyz",
            [(3500100.412, 5600200.118, 405.1), (3500125.003, 5600176.9, 406.375)],
            [b"plottex-import: semicolon.txt:3: column 4 (height) is empty: "
             b"'2;3500112,5;5600188,25;'\n",
             "height = column 4 'H\u00f6he'".encode(),
             b"delimiter: semicolon, decimal mark: comma, encoding: Latin-1\n"])
        self.assertEqual(run.files["semicolon.xyz"],
                         b"3500100.412,5600200.118,405.10\n3500125.003,5600176.9,406.375\n")

    def test_utm_values_under_an_xyz_header(self):
        self.assertImported("utm_xyz.csv", [], "utm_xyz.xyz",
                            [(691607.25, 5335970.125, 512.5), (691650.0, 5336010.5, 514.25),
                             (691702.875, 5335990.0, 513.0)])

    def test_lon_lat_named_by_the_user_as_grid_columns(self):
        # Negative values through tabs; the user's roles win over the header's names.
        self.assertImported("lonlat.tsv", ["--columns", "X,Y,Z"], "lonlat.xyz",
                            [(-71.057083, 42.361145, -3.5), (-71.05695, 42.36121, -2.75),
                             (-71.056801, 42.361302, -1.0)],
                            [b"delimiter: tab"])


class RefusalTest(ImportTest):
    """What is refused, with its exact message and status, and nothing written."""

    DEGREES = (b"the columns are latitude and longitude: degrees are not written, since plottex "
               b"keeps three decimals (a step of about 100 m in a degree) and x and y would be in "
               b"unequal units; project the points into the drawing's grid: --to utm (the UTM "
               b"zone of their centre) or --to the grid's code, such as --to EPSG:25832")


    def test_degrees_by_header_and_by_preset(self):
        for fixture in ("gps_track.csv", "lonlat.tsv"):
            self.fixture(fixture)
            self.assertRefused([fixture], 1,
                               b"plottex-import: " + fixture.encode() + b": " + self.DEGREES + b"\n")
        self.write("deg.txt", "47.1 8.5 400 a\n")
        self.assertRefused(["-c", "LATLONH", "deg.txt"], 1,
                           b"plottex-import: deg.txt: " + self.DEGREES + b"\n")

    def test_first_ten_bad_lines_and_the_count(self):
        self.write("bad.csv", "x,y\n" + "".join("%d,n/a\n" % i for i in range(12)) + "1,2\n")
        run = self.run_import("bad.csv")
        self.assertEqual(run.code, 1, run)
        lines = run.err.decode().splitlines()
        self.assertEqual(len(lines), 11)
        self.assertEqual(lines[0], "plottex-import: bad.csv:2: column 2 (north) is not a number: "
                                   "'n/a': '0,n/a'")
        self.assertEqual(lines[10], "plottex-import: bad.csv: 12 bad lines (the first 10 shown); "
                                    "nothing written (--skip-bad writes the good lines); " +
                                    COMMA_CUT.decode())
        self.assertNotIn("bad.xyz", run.files)

    def test_a_header_after_data_is_a_bad_line(self):
        self.write("twice.csv", "E,N\n1,2\nE,N\n3,4\n")
        self.assertRefused(["twice.csv"], 1,
                           b"plottex-import: twice.csv:3: column 1 (east) is not a number: 'E': "
                           b"'E,N'\nplottex-import: twice.csv: 1 bad line; nothing written "
                           b"(--skip-bad writes the good lines); " + COMMA_CUT + b"\n")

    def test_never_overwrites(self):
        self.write("pts.csv", "1,2\n")
        self.write("pts.xyz", "keep")
        self.assertRefused(["pts.csv"], 3,
                           b"plottex-import: pts.csv: pts.xyz: file exists; will not overwrite it\n")
        self.write("same.xyz", "1,2\n")
        self.assertRefused(["same.xyz"], 3, b"plottex-import: same.xyz: same.xyz: is the input; "
                                            b"name another output with -o\n")

    def test_later_files_are_still_tried(self):
        self.write("good.txt", "1 2\n")
        run = self.run_import("-q", "missing.txt", "good.txt")
        self.assertEqual(run.code, 3, run)
        self.assertEqual(run.err, b"plottex-import: missing.txt: cannot read: No such file or "
                                  b"directory\n")
        self.assertEqual(run.files["good.xyz"], b"1,2\n")

    def test_other_refusals(self):
        self.write("u16.txt", b"\xff\xfe1\x002\x00")
        self.assertRefused(["u16.txt"], 1, b"plottex-import: u16.txt: the file is in UTF-16; save "
                                           b"it as UTF-8 (or ANSI) text\n")
        self.write("empty.txt", "# nothing\n\n")
        self.assertRefused(["empty.txt"], 1, b"plottex-import: empty.txt: no points; nothing "
                                             b"written\n")
        self.assertRefused(["-o", "x.xyz", "a", "b"], 2,
                           b"plottex-import: -o names the output of one input, not of 2" +
                           USAGE_HINT)
        self.assertRefused(["-c", "NEZQ", "a"], 2, b"plottex-import: bad columns 'NEZQ': a preset "
                           b"(" + PRESETS + b") or roles per column, such as P,N,E,Z,D (P, N, E, "
                           b"Z, D, X, Y, H, LAT, LON, NS, EW, POS, '-')" + USAGE_HINT)

    def test_columns_that_no_file_can_have_are_usage_errors(self):
        self.write("five.csv", "P,E,N,Z,D\n1,500000,5400000,400,MH\n")
        self.assertRefused(["-c", "N,E,N", "five.csv"], 2,
                           b"plottex-import: bad columns 'N,E,N': columns 1 and 3 are both north" +
                           USAGE_HINT)
        # Found once the file's columns are known: every point would be filed under no code.
        self.assertRefused(["--split-by", "9", "five.csv"], 2,
                           b"plottex-import: five.csv: --split-by 9: the file has 5 columns\n")
        self.assertRefused(["--split-by", "0", "five.csv"], 2,
                           b"plottex-import: --split-by 0: columns are numbered from 1" +
                           USAGE_HINT)


class StreamsAndModesTest(ImportTest):
    def test_standard_input_to_standard_output(self):
        run = self.run_import("-q", "-", stdin=b"E;N\n1,5;2,25\n")
        self.assertEqual((run.code, run.out, run.err), (0, b"1.5,2.25\n", b""), run)

    def test_bad_line_after_points_went_to_standard_output(self):
        # What went out cannot be taken back: the message says so, and it is whole lines.
        for lines, said in ((3, b"nothing written"),
                            (40000, b"standard output holds only points from before the first "
                                    b"bad line")):
            self.write("late.csv", "E,N\n" + "".join("%d.125,%d.5\n" % (i, i)
                                                     for i in range(lines)) + "bad,line\n")
            run = self.run_import("-o", "-", "late.csv")
            self.assertEqual(run.code, 1, run)
            self.assertTrue(run.err.endswith(b"plottex-import: late.csv: 1 bad line; " + said +
                                             b" (--skip-bad writes the good lines); " +
                                             COMMA_CUT + b"\n"), run.err)
            if lines == 3:
                self.assertEqual(run.out, b"")
            else:
                self.assertGreater(len(run.out), 0)
                self.assertTrue(run.out.endswith(b"\n"))
                kept = run.out.count(b"\n")
                self.assertEqual(run.out, "".join("%d.125,%d.5\n" % (i, i)
                                                  for i in range(kept)).encode())

    def test_dry_run_writes_nothing(self):
        self.write("pts.csv", "1,2,3\n4,5,6\n")
        run = self.run_import("--dry-run", "pts.csv")
        self.assertEqual(run.code, 0, run)
        self.assertEqual(sorted(run.files), ["pts.csv"])
        self.assertIn(b"pts.csv (dry run: nothing written)\n", run.err)
        self.assertIn(b"2 points to write", run.err)
        # A name that is taken fails the dry run as it would fail the run.
        self.write("pts.xyz", "keep")
        run = self.run_import("-n", "pts.csv")
        self.assertEqual((run.code, run.err), (3, b"plottex-import: pts.csv: pts.xyz: file exists; "
                                                  b"will not overwrite it\n"), run)
        self.assertEqual(run.files["pts.xyz"], b"keep")

    def test_output_name_and_exact_numbers(self):
        self.write("my-pts.txt", "0.1 1e-7 123456789012.3456\n")
        run = self.run_import("my-pts.txt")
        self.assertEqual(run.code, 0, run)
        self.assertEqual(run.files["my_pts.xyz"], b"0.1,1e-07,123456789012.3456\n")
        # plottex reads the exponent and the long number as they were meant.
        self.assertEqual(self.script_points("my_pts.xyz", True),
                         [("0.100", "0.000", "123456789012.346")])
        # A name given with a '-' is kept, and the report says that plottex cannot take it.
        run = self.run_import("-o", "pts-2.xyz", "my-pts.txt")
        self.assertEqual(run.code, 0, run)
        self.assertIn(b"  next: plottex -3 pts-2.xyz\n  note: plottex reads every '-' of an "
                      b"argument as '/': give it pts-2.xyz under a name without '-'\n", run.err)
        self.assertNotIn(b"note:", self.run_import("-o", "pts_3.xyz", "my-pts.txt").err)
        if not harness.WINDOWS:  # whose names hold neither
            run = self.run_import("-o", "pts?*.xyz", "my-pts.txt")
            self.assertIn(b"  next: plottex -3 'pts?*.xyz'\n  note: plottex reads '*' and '?' as "
                          b"wildcards: give it pts?*.xyz under a name without them\n", run.err)

    def test_next_command_runs_as_printed(self):
        # Names that a shell would cut, expand or choke on, each given back to plottex whole by
        # the report's next line run as printed: through sh, on Windows through cmd.
        names = ["Site Plan", "O'Brien", "$HOME x", "cost$1", "semi;colon&amp", "(x) ^2",
                 "50% cut", "100%", "back`tick", "~tilde", "!bang"]
        if not harness.WINDOWS:
            names.append('inch"mark')
        for name in names:
            with self.subTest(name=name):
                self.write(name + ".csv", "E,N\n1,2\n")
                run = self.run_import(name + ".csv")
                self.assertEqual(run.code, 0, run)
                line = re.search(rb"\n  next: (.*)\n", run.err).group(1).decode()
                before = set(run.files)
                if harness.WINDOWS:
                    # Typed at cmd's prompt: wine would quote a line given as an argument anew.
                    shell, typed = [harness.command()[0], "cmd"], (
                        line.replace("plottex", '"%s"' % harness.BINARY.replace("/", "\\"), 1) +
                        "\r\nexit %errorlevel%\r\n").encode()
                else:
                    shell, typed = ["sh", "-c", line], b""
                proc = harness.run_captured(shell, input=typed, cwd=self.dir, env=dict(
                    PINNED_ENV, PATH=os.path.dirname(harness.BINARY) + ":" + PINNED_ENV["PATH"]),
                    timeout=60, start_new_session=True)
                self.assertEqual(proc.returncode, 0, (line, proc))
                self.assertIn(b"Processing '" + (name.upper() + ".XYZ").encode() + b"'",
                              proc.stdout, line)
                made = set(self.files()) - before
                self.assertEqual(len(made), 1, made)
                os.remove(os.path.join(self.dir, made.pop()))

    def test_split_by_code_for_blocks(self):
        # A description's first word is its code: "MH top of cover" is a manhole.
        self.write("topo0.csv", "Pt,N,E,Z,Code\n1,7250.125,5012.25,101.5,MH top of cover\n"
                                "2,7262.48,5030,101.92,TREE\n3,7241.66,5061.3,101.87,MH\n"
                                "4,7224.9,5049.125,101.12,fence-post\n")
        run = self.run_import("--split-by", "code", "topo0.csv")
        self.assertEqual(run.code, 0, run)
        self.assertEqual(sorted(run.files), sorted(["TOPO0_MH.xyz", "TOP_TREE.xyz", "TOP_FENC.xyz",
                                                    "topo0.csv"]))
        self.assertIn(b"  code 'MH': 2 points in TOPO0_MH.xyz\n"
                      b"  code 'TREE': 1 point in TOP_TREE.xyz\n"
                      b"  code 'fence-post': 1 point in TOP_FENC.xyz\n"
                      b"  next: plottex -3 -b MH TOPO0_MH.xyz -b TREE TOP_TREE.xyz -b TOP_FENC TOP_FENC.xyz\n", run.err)
        self.assertEqual(self.script_points("TOPO0_MH.xyz", True),
                         [fixed3((5012.25, 7250.125, 101.5)), fixed3((5061.3, 7241.66, 101.87))])
        # The same column by its number; every file's name is taken now.
        run = self.run_import("--split-by", "5", "topo0.csv")
        self.assertEqual(run.code, 3, run)
        self.assertIn(b"TOPO0_MH.xyz: file exists; will not overwrite it\n", run.err)


class ReadingRuleTest(ImportTest):
    """One rule cuts the lines for the finding of the layout and for the reading of the data;
    every value is written or the file refused, and every line is counted."""

    def import_ok(self, name, data, *args):
        self.write(name, data)
        run = self.run_import(*args, name)
        self.assertEqual(run.code, 0, run)
        return run, run.files[os.path.splitext(name)[0] + ".xyz"]

    def test_a_quote_inside_a_field_is_text(self):
        for name, sep in (("pipes.csv", ","), ("tabs.txt", "\t")):
            rows = ["Code,E,N,Z", 'PIPE 6" STEEL,500100.1,5600200.2,101.5',
                    'PIPE 8" STEEL,500101.1,5600201.2,101.2', "MH,500102.1,5600202.2,100.9"]
            run, xyz = self.import_ok(name, "".join(r.replace(",", sep) + "\n" for r in rows))
            self.assertEqual(xyz, b"500100.1,5600200.2,101.5\n500101.1,5600201.2,101.2\n"
                                  b"500102.1,5600202.2,100.9\n", name)

    def test_a_quoted_field_spans_lines(self):
        run, xyz = self.import_ok("multi.csv", 'E,N,Note\n1.5,2.5,"top of\ncover, cast"\n'
                                               '3.5,4.5,"tree"\n')
        self.assertEqual(xyz, b"1.5,2.5\n3.5,4.5\n")
        self.assertIn(b"lines: 4 read, 2 points written, 1 header", run.err)
        # The spanned field is the first: the delimiter is found all the same.
        run, xyz = self.import_ok("first.txt", '"top of\ncover"\t1.5\t2.5\n"tree"\t3.5\t4.5\n',
                                  "-c", "D,E,N")
        self.assertEqual(xyz, b"1.5,2.5\n3.5,4.5\n")

    def test_an_unclosed_quote_makes_only_its_line_bad(self):
        good = "".join("%d.5,%d.25,7\n" % (i, i) for i in range(1000))
        self.write("open.csv", 'x,y,z\n1,"2,3\n' + good)
        run = self.run_import("--skip-bad", "open.csv")
        self.assertEqual(run.code, 0, run)
        self.assertEqual(run.files["open.xyz"].count(b"\n"), 1000)
        self.assertIn(b"open.csv:2: a quote is not closed within 100 lines and 64 KiB: "
                      b"'1,\"2,3'\n", run.err)
        self.assertIn(b"lines: 1002 read, 1000 points written, 1 header, 0 comments, 0 empty, "
                      b"1 skipped\n", run.err)
        # At the end of the input too.
        run, xyz = self.import_ok("end.csv", 'x,y\n1,2\n3,"4\n5,6\n', "--skip-bad")
        self.assertEqual(xyz, b"1,2\n5,6\n")

    def test_the_sample_is_the_first_data_lines(self):
        # 80,000 comment lines (1.3 MB) and as many empty ones before the data.
        run, xyz = self.import_ok("meta.csv", "# GNSS session metadata: antenna height\n" * 80000 +
                                  "\n" * 80000 + "E;N\n1,5;2,5\n")
        self.assertEqual(xyz, b"1.5,2.5\n")
        self.assertIn(b"lines: 160002 read, 1 point written, 1 header, 80000 comments, "
                      b"80000 empty, 0 skipped\n", run.err)
        # Among the data, a run of one line read ahead is held once, and read again as it was.
        run, xyz = self.import_ok("gap.csv", "E;N\n1,5;2,5\n" + "\n" * 80000 + "# end\n" * 3 +
                                  "3,5;4,5\n")
        self.assertEqual(xyz, b"1.5,2.5\n3.5,4.5\n")
        self.assertIn(b"lines: 80006 read, 2 points written, 1 header, 3 comments, 80000 empty, "
                      b"0 skipped\n", run.err)

    def test_a_line_of_nul_bytes_is_a_bad_line(self):
        # Not named nul.csv, which Windows takes for its null device.
        data = b"E;N;Z\n1,5;2,5;3\n" + b"\0" * 5000 + b"\n4,5;5,5;6\n"
        self.write("blank_out.csv", data)
        run = self.run_import("blank_out.csv")
        self.assertEqual(run.code, 1, run)
        self.assertIn(b"blank_out.csv:3: column 1 (east) is not a number: '????", run.err)
        run = self.run_import("--skip-bad", "blank_out.csv")
        self.assertEqual((run.code, run.files["blank_out.xyz"]), (0, b"1.5,2.5,3\n4.5,5.5,6\n"),
                         run)
        self.write("zeros.csv", b"\0" * 100000)
        self.assertRefused(["zeros.csv"], 1, b"plottex-import: zeros.csv: no points, and line 1 "
                           b"holds NUL bytes, which no text has; nothing written\n")

    def test_lines_of_two_and_three_numbers_are_refused(self):
        self.write("mixed.txt", "1,2\n4,5,6\n")
        self.assertRefused(["mixed.txt"], 1, b"plottex-import: mixed.txt: no header, and lines of "
                           b"two numbers (line 1: '1,2') and of three (line 2: '4,5,6'); choose "
                           b"--columns XY (x,y of every line) or --columns XYZ with --skip-bad "
                           b"(the lines of three numbers); " + COMMA_CUT + b"\n")
        run, xyz = self.import_ok("mixed.txt", "1,2\n4,5,6\n", "-c", "XY")
        self.assertEqual(xyz, b"1,2\n4,5\n")
        # Past the sample, a line with more numbers than the file's lines is bad.
        self.write("late.txt", "1 2\n" * 5000 + "4 5 6\n")
        run = self.run_import("late.txt")
        self.assertEqual(run.code, 1, run)
        self.assertIn(b"late.txt:5001: 3 fields where the file's lines have 2 numbers: '4 5 6'\n",
                      run.err)

    def test_split_by_a_coordinate_column_keeps_it(self):
        self.write("z.csv", "E,N,Elevation\n1.5,2.5,101.25\n3.5,4.5,99\n")
        run = self.run_import("--split-by", "Elevation", "z.csv")
        self.assertEqual(run.code, 0, run)
        self.assertEqual((run.files["Z_101_25.xyz"], run.files["Z_99.xyz"]),
                         (b"1.5,2.5,101.25\n", b"3.5,4.5,99\n"), run)

    def test_utf16_without_a_mark(self):
        for data in ("E,N\n1,2\n".encode("utf-16-le"), "E,N\n1,2\n".encode("utf-16-be")):
            self.write("u16.txt", data)
            self.assertRefused(["u16.txt"], 1, b"plottex-import: u16.txt: the file is in UTF-16; "
                               b"save it as UTF-8 (or ANSI) text\n")

    def test_a_long_line_is_read_in_a_window(self):
        long_note = "x" * 300000
        run, xyz = self.import_ok("long.csv", "E,N,Note\n1,2,%s\n3,4,a\n" % long_note)
        self.assertEqual(xyz, b"1,2\n3,4\n")
        self.write("wide.csv", "Note,E,N\n%s,1,2\n5,3,4\n" % long_note)
        run = self.run_import("wide.csv")
        self.assertEqual(run.code, 1, run)
        self.assertIn(b"wide.csv:2: the line is longer than 65536 bytes, and its columns do not "
                      b"end within them: 'xxxx", run.err)


class ProgressTest(ImportTest):
    """On a terminal a big input shows how far it has come; elsewhere nothing of the kind."""

    @harness.skip_on_windows("a pseudo-terminal")
    def test_progress_line_at_a_terminal_only(self):
        line = b"500100.125,5600200.250,401.5\n"
        self.write("big.csv", line * (5 * 1024 * 1024 // len(line) + 1))
        pid, fd = pty.fork()
        if pid == 0:  # the child: the pseudo-terminal is its standard streams
            os.chdir(self.dir)
            os.execve(import_binary(), ["plottex-import", "big.csv"], PINNED_ENV)
        err = b""
        while True:
            try:
                data = os.read(fd, 65536)
            except OSError:
                break
            if not data:
                break
            err += data
        _, status = os.waitpid(pid, 0)
        os.close(fd)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0, err)
        shown = re.findall(rb"\rplottex-import: big.csv: (\d+)%", err)
        self.assertGreater(len(shown), 1, err)
        self.assertEqual(shown, sorted(shown, key=int))
        # The line is wiped before the report.
        self.assertRegex(err, rb"\r {20,}\rplottex-import: big.csv -> big.xyz\r\n")
        self.assertIn("big.xyz", self.files())
        run = self.run_import("-o", "again.xyz", "big.csv")
        self.assertNotIn(b"\r", run.err)
