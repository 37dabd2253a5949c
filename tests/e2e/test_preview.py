"""plottex-preview, run like plottex: scripts of each form (written by plottex and by hand) drawn
as SVG and read back with an XML reader, its refusals and messages, and its manual page."""
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import time
import unittest
import xml.etree.ElementTree as ET

import harness
from harness import PINNED_ENV, PlottexTest, skip_on_windows

SVG = "{http://www.w3.org/2000/svg}"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
POINTS_2D = [(1, 2), (-3.25, 0.5), (10, 20), (7.125, -4)]
POINTS_3D = [(1, 2, 3), (-3.25, 0.5, -1), (10, 20, 0.25)]


def preview_binary():
    if harness.WINDOWS:
        return os.path.join(os.path.dirname(harness.BINARY), "plottex-preview.exe")
    return os.path.join(os.path.dirname(harness.BINARY), "plottex-preview")


def preview_command(*args):
    """The command line that runs plottex-preview with args (under wine for a .exe)."""
    if harness.WINDOWS:
        return [harness.command()[0], preview_binary(), *args]
    return [preview_binary(), *args]


def point_line(point):
    return ",".join("%.3f" % value for value in point)


def script_of(form, points, line_end="\r\n", block="C:\\BLK\\WIDGET"):
    """A script as plottex writes it, built here from the format."""
    lines = []
    if form == "P":
        lines = ["PLINE"] + [point_line(p) for p in points] + [""]
    for p in points:
        if form == "N":
            lines += ["POINT", point_line(p)]
        if form == "B":
            lines += ["INSERT", block, point_line(p), "1", "1", "0"]
    return "".join(line + line_end for line in lines)


class Picture:
    """What an SVG shows: the polyline vertices, node dots and block markers in picture
    coordinates, the titles, and the extents text."""

    def __init__(self, data):
        self.root = ET.fromstring(data)
        self.width = float(self.root.get("width"))
        self.height = float(self.root.get("height"))
        self.title = self.root.find(SVG + "title").text
        self.extents = self.root.find(SVG + "text").text
        self.paths = []
        for path in self.root.iter(SVG + "path"):
            pairs = re.findall(r"([ML])(-?[\d.]+) (-?[\d.]+)", path.get("d"))
            self.assert_whole(path.get("d"), pairs)
            self.paths.append([(float(x), float(y)) for _, x, y in pairs])
        self.nodes = [(float(c.get("cx")), float(c.get("cy")))
                      for c in self.root.iter(SVG + "circle")]
        self.blocks = [(float(r.get("x")) + float(r.get("width")) / 2,
                        float(r.get("y")) + float(r.get("height")) / 2, r.find(SVG + "title").text)
                       for r in self.root.iter(SVG + "rect") if r.get("class") == "bk"]
        self.grid = list(self.root.iter(SVG + "line"))
        # The grid labels: the texts after the extents, (x, y, value).
        self.labels = [(float(t.get("x")), float(t.get("y")), float(t.text))
                       for t in list(self.root.iter(SVG + "text"))[1:]]

    @staticmethod
    def assert_whole(d, pairs):
        if "".join("%s%s %s" % pair for pair in pairs) != d:
            raise AssertionError("path data not made of M/L pairs: " + d)

    def vertices(self):
        """The polyline's vertices; the paths of one long polyline share their end vertices."""
        joined = []
        for path in self.paths:
            joined += path[1:] if joined and path[0] == joined[-1] else path
        return joined


class PreviewTest(PlottexTest):
    def run_preview(self, *args):
        proc = harness.run_captured(preview_command(*args), cwd=self.dir, env=PINNED_ENV,
                                    timeout=60, start_new_session=True)
        return harness.Run(proc.returncode, proc.stdout, proc.stderr, self.files())

    def preview(self, script_name, *options):
        run = self.run_preview(*options, script_name, "out.svg")
        self.assertEqual((run.code, run.out, run.err), (0, b"", b""), run)
        return Picture(run.files["out.svg"])

    def assertDrawn(self, drawn, points):
        """The picture points are the drawing points under one scale, y up, inside the margin."""
        self.assertEqual(len(drawn), len(points))
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        low = (min(xs), max(ys))  # the top left corner of the extents
        left = min(d[0] for d in drawn)
        top = min(d[1] for d in drawn)
        if max(xs) > min(xs):
            scale = (max(d[0] for d in drawn) - left) / (max(xs) - min(xs))
        else:
            scale = (max(d[1] for d in drawn) - top) / (max(ys) - min(ys))
        self.assertGreater(scale, 0)
        for (px, py), x, y in zip(drawn, xs, ys):
            self.assertAlmostEqual(px, left + (x - low[0]) * scale, delta=0.002)
            self.assertAlmostEqual(py, top + (low[1] - y) * scale, delta=0.002)
        return scale, left, top

    def assertFitted(self, picture, drawn):
        left, right = min(p[0] for p in drawn), max(p[0] for p in drawn)
        top, bottom = min(p[1] for p in drawn), max(p[1] for p in drawn)
        margin = max(16, round(picture.width * 0.05))
        self.assertAlmostEqual(left + right, picture.width, delta=0.002)
        self.assertAlmostEqual(top + bottom, picture.height, delta=0.002)
        self.assertTrue(abs(left - margin) < 0.002 or abs(top - margin) < 0.002, (left, top))

    def assertLabelled(self, picture, scale, x0, y0):
        """Each grid label sits beside the line of its value: x labels along the top, y labels
        down the left edge; the picture shows x at x0 + x * scale and y at y0 - y * scale."""
        lines = {round(float(line.get("x1")), 2) for line in picture.grid} | {
            round(float(line.get("y1")), 2) for line in picture.grid}
        across = [label for label in picture.labels if label[1] == 10]
        down = [label for label in picture.labels if label[1] != 10]
        self.assertTrue(across and down, picture.labels)
        for x, _, value in across:
            self.assertAlmostEqual(x - 2, x0 + value * scale, delta=0.01)
            self.assertIn(round(x - 2, 2), lines)
        for _, y, value in down:
            self.assertAlmostEqual(y + 2, y0 - value * scale, delta=0.01)
            self.assertIn(round(y + 2, 2), lines)

    def check_picture(self, picture, form, points, block="WIDGET"):
        counts = {"P": (len(points), 0, 0), "N": (0, len(points), 0), "B": (0, 0, len(points))}
        vertices, nodes, blocks = counts[form]
        self.assertTrue(picture.title.endswith(": %d vertices, %d nodes, %d blocks"
                                               % (vertices, nodes, blocks)), picture.title)
        drawn = {"P": picture.vertices(), "N": picture.nodes,
                 "B": [(x, y) for x, y, _ in picture.blocks]}[form]
        scale, left, top = self.assertDrawn(drawn, points)
        self.assertFitted(picture, drawn)
        self.assertLabelled(picture, scale, left - min(p[0] for p in points) * scale,
                            top + max(p[1] for p in points) * scale)
        self.assertEqual([name for _, _, name in picture.blocks], [block] * blocks)
        axes = ["x", "y", "z"][:len(points[0])]
        self.assertEqual(picture.extents, ", ".join(
            "%s %.3f to %.3f" % (axis, min(p[i] for p in points), max(p[i] for p in points))
            for i, axis in enumerate(axes)))
        self.assertTrue(picture.grid)


class RoundTripTest(PreviewTest):
    def plottex_script(self, options, points):
        """Converts the points with plottex and checks the script it wrote."""
        self.write("pts.txt", "".join(" ".join(str(v) for v in p) + "\n" for p in points))
        if os.path.exists(os.path.join(self.dir, "PTS.SCR")):
            os.remove(os.path.join(self.dir, "PTS.SCR"))
        run = self.run_plottex(*options, "pts.txt")
        self.assertEqual(run.code, 0, run)
        letters = "".join(option[1:] for option in options)
        form = "B" if "b" in letters else "N" if "n" in letters else "P"
        expected = script_of(form, points, block="WIDGET").encode()
        self.assertEqual(run.files["PTS.SCR"], expected)
        return form

    def test_scripts_of_plottex_in_each_form(self):
        self.write("WIDGET.DWG", "")
        for options, points in [([], POINTS_2D), (["-3"], POINTS_3D), (["-n"], POINTS_2D),
                                (["-3", "-n"], POINTS_3D), (["-bwidget"], POINTS_2D),
                                (["-3", "-bwidget"], POINTS_3D)]:
            with self.subTest(options=options):
                form = self.plottex_script(options, points)
                picture = self.preview("PTS.SCR")
                self.check_picture(picture, form, points)
                os.remove(os.path.join(self.dir, "out.svg"))

    def test_scripts_of_each_form_with_either_line_end(self):
        for form in "PNB":
            for points in (POINTS_2D, POINTS_3D):
                for line_end in ("\r\n", "\n"):
                    with self.subTest(form=form, dimensions=len(points[0]), line_end=line_end):
                        self.write("t.scr", script_of(form, points, line_end))
                        self.check_picture(self.preview("t.scr"), form, points)
                        os.remove(os.path.join(self.dir, "out.svg"))

    def test_records_of_all_forms_in_one_script(self):
        self.write("mix.scr", script_of("P", POINTS_2D) + script_of("N", POINTS_3D[:1]) +
                   script_of("B", POINTS_2D[:2], block="PUMP") + script_of("P", POINTS_2D[:2]))
        picture = self.preview("mix.scr", "--width", "400")
        self.assertEqual(picture.width, 400)
        self.assertEqual(picture.title, "mix.scr: 6 vertices, 1 node, 2 blocks")
        self.assertEqual(len(picture.paths), 2)
        self.assertEqual([name for _, _, name in picture.blocks], ["PUMP", "PUMP"])
        self.assertDrawn(picture.paths[0] + picture.nodes + [b[:2] for b in picture.blocks],
                         POINTS_2D + [POINTS_3D[0][:2]] + POINTS_2D[:2])

    def test_long_polyline_in_paths_that_join(self):
        points = [(i, (i * 7919) % 1000) for i in range(2500)]
        self.write("long.scr", script_of("P", points))
        picture = self.preview("long.scr", "--no-merge")
        self.assertEqual([len(path) for path in picture.paths], [1000, 1000, 502])
        self.assertDrawn(picture.vertices(), points)

    def test_standard_output_when_no_svg_is_named(self):
        self.write("t.scr", script_of("N", POINTS_2D))
        to_file = self.preview("t.scr")
        run = self.run_preview("t.scr")
        self.assertEqual((run.code, run.err), (0, b""))
        self.assertEqual(run.out, self.read("out.svg"))
        self.assertEqual(ET.tostring(Picture(run.out).root), ET.tostring(to_file.root))

    def test_script_name_in_any_letter_case(self):
        self.write("PTS.SCR", script_of("P", POINTS_2D))
        # Windows finds the name itself, in any case, and the picture keeps it as typed.
        shown = "pts.scr: " if harness.WINDOWS else "PTS.SCR: "
        self.assertTrue(self.preview("pts.scr").title.startswith(shown))
        os.remove(os.path.join(self.dir, "out.svg"))
        if harness.WINDOWS:
            return  # a backslash separates folders there: no name holds one
        self.write("a\\b.scr", script_of("N", POINTS_2D))  # a name as typed comes first
        self.assertTrue(self.preview("a\\b.scr").title.startswith("a\\b.scr: 0 vertices, 4"))

    @skip_on_windows("file names hold no control characters")
    def test_names_in_the_picture_are_escaped_and_printable(self):
        self.write("a&\x1b.scr", script_of("B", POINTS_2D[:1], block="<W&\u00e9>"))
        run = self.run_preview("a&\x1b.scr", "out.svg")
        self.assertIn("<title>&lt;W&amp;\u00e9&gt;</title>".encode(), run.files["out.svg"])
        self.assertTrue(Picture(run.files["out.svg"]).title.startswith("a&?.scr: "))

    @unittest.skipUnless(shutil.which("rsvg-convert"), "rsvg-convert is not installed")
    def test_picture_renders_as_png(self):
        self.write("t.scr", script_of("P", POINTS_2D) + script_of("N", POINTS_2D) +
                   script_of("B", POINTS_2D))
        self.preview("t.scr", "-w", "300")
        proc = subprocess.run(["rsvg-convert", "out.svg", "-o", "out.png"], cwd=self.dir,
                              capture_output=True, timeout=60)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        png = self.read("out.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        self.assertEqual(width, 300)
        self.assertGreater(height, 0)


class RefusalTest(PreviewTest):
    def assertRefused(self, run, code, err):
        self.assertEqual((run.code, run.out, run.err), (code, b"", err), run)

    def test_faulty_scripts_write_nothing(self):
        cases = [
            ("PTS.SCR", b"PLINE\r\n1.000,2.000\r\n1.0;2.0\r\n\r\n", b"PTS.SCR:3: bad point '1.0;2.0'"),
            ("t.scr", b"POINT\n1,2\nCIRCLE\n1,2\n3\n", b"t.scr:3: unknown command 'CIRCLE'"),
            ("t.scr", b"INSERT\nW\n1,2\n1\n", b"t.scr:1: INSERT record cut short by the end of "
                                               b"the file"),
            ("t.scr", b"PLINE\n1,2\n", b"t.scr:1: PLINE record cut short by the end of the file"),
            ("t.scr", b"POINT\n1,2\n\n", b"t.scr:3: empty line outside a polyline"),
        ]
        if not harness.WINDOWS:  # Windows file names hold no control characters
            cases.append(("t\x1b[31m.scr", b"\x1b[2J\n",
                          b"t?[31m.scr:1: unknown command '?[2J'"))
        for name, script, message in cases:
            with self.subTest(script=script):
                self.write(name, script)
                before = self.files()
                run = self.run_preview(name, "out.svg")
                self.assertRefused(run, 1, b"plottex-preview: " + message + b"\n")
                self.assertEqual(run.files, before)
                run = self.run_preview(name)
                self.assertRefused(run, 1, b"plottex-preview: " + message + b"\n")

    def test_existing_svg_is_never_replaced(self):
        self.write("t.scr", script_of("P", POINTS_2D))
        self.write("out.svg", "precious")
        targets = ["out.svg", "t.scr"]
        if not harness.WINDOWS:  # wine shows a dangling link of the Linux side as no file
            os.symlink("nowhere", os.path.join(self.dir, "link.svg"))
            targets.append("link.svg")
        for target in targets:
            before = self.files()
            run = self.run_preview("t.scr", target)
            self.assertRefused(run, 1, b"plottex-preview: " + target.encode() +
                               b": file exists; will not overwrite it\n")
            self.assertEqual(run.files, before)

    def test_files_that_cannot_be_read_or_created(self):
        os.mkdir(os.path.join(self.dir, "folder.scr"))
        self.write("t.scr", script_of("P", POINTS_2D))
        self.assertRefused(self.run_preview("missing.scr"), 1,
                           b"plottex-preview: missing.scr: cannot open: No such file or directory\n")
        self.assertRefused(self.run_preview("folder.scr"), 1,
                           b"plottex-preview: folder.scr: cannot open: Is a directory\n")
        self.assertRefused(self.run_preview("t.scr", "no/such/dir.svg"), 1,
                           b"plottex-preview: no/such/dir.svg: cannot create: No such file or "
                           b"directory\n")
        self.assertEqual(sorted(self.files()), ["t.scr"])

    @skip_on_windows("sends a POSIX signal")
    def test_interrupted_run_leaves_no_file(self):
        points = [(i, i % 1000) for i in range(1000000)]
        self.write("big.scr", script_of("P", points))

        def as_user_started(signal_number):
            signal.signal(signal_number, signal.SIG_DFL)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=signal_number.name):
                proc = subprocess.Popen(preview_command("big.scr", "out.svg"), cwd=self.dir,
                                        env=PINNED_ENV, start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=lambda: as_user_started(signal_number))
                deadline = time.monotonic() + 60
                # Wait until the picture is being written, then interrupt.
                while not any(name.endswith(".tmp") for name in os.listdir(self.dir)):
                    if proc.poll() is not None or time.monotonic() > deadline:
                        proc.wait()
                        self.skipTest("the run ended before it could be interrupted")
                    time.sleep(0.001)  # a polling interval, not a wait for the result
                proc.send_signal(signal_number)
                self.assertEqual(proc.wait(timeout=60), -signal_number)
                self.assertEqual(os.listdir(self.dir), ["big.scr"])

    def test_faulty_command_lines(self):
        self.write("t.scr", script_of("P", POINTS_2D))
        hint = b"Try 'plottex-preview --help' for more information.\n"
        cases = [
            ((), b"no script file named"),
            (("t.scr", "a.svg", "b.svg"), b"too many file names"),
            (("",), b"empty file name"),
            (("--width", "99", "t.scr"), b"bad width '99': a whole number of pixels from 100 to "
                                         b"20000"),
            (("-w", "20001", "t.scr"), b"bad width '20001': a whole number of pixels from 100 to "
                                       b"20000"),
            (("--width=8x0", "t.scr"), b"bad width '8x0': a whole number of pixels from 100 to "
                                       b"20000"),
            (("--width",), b"option '--width' needs a value"),
            (("--colour", "t.scr"), b"unknown option '--colour'"),
            (("-x\x07", "t.scr"), b"unknown option '-x'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                run = self.run_preview(*args)
                self.assertRefused(run, 2, b"plottex-preview: " + message + b"\n" + hint)
                self.assertEqual(sorted(run.files), ["t.scr"])

    def test_options_may_follow_the_file_names(self):
        self.write("t.scr", script_of("P", POINTS_2D))
        run = self.run_preview("t.scr", "out.svg", "-w", "400")
        self.assertEqual((run.code, run.err), (0, b""), run)
        before = self.run_preview("--width=400", "t.scr", "before.svg")
        self.assertEqual(before.code, 0, before)
        self.assertEqual(run.files["out.svg"], before.files["before.svg"])
        self.write("-w", script_of("N", POINTS_2D))
        run = self.run_preview("--", "-w", "dash.svg")
        self.assertEqual(run.code, 0, run)

    def test_help_and_version(self):
        run = self.run_preview("--help")
        self.assertEqual((run.code, run.err), (0, b""))
        self.assertTrue(run.out.startswith(b"Usage: plottex-preview [OPTION]... SCRIPT [SVG]\n"))
        self.assertIn(b"--width N", run.out)
        self.assertEqual(self.run_preview("-h", "t.scr").out, run.out)
        version = self.run_preview("--version")
        self.assertEqual((version.code, version.err), (0, b""))
        self.assertRegex(version.out, rb"^plottex-preview \d+\.\d+\nCopyright \(C\) .+\n.*MIT.*\n$")


class DocumentationTest(PreviewTest):
    def test_readme_picture_of_the_example_is_current(self):
        shutil.copy(os.path.join(REPO, "examples", "survey.txt"), self.dir)
        self.assertEqual(self.run_plottex("survey.txt").code, 0)
        run = self.run_preview("--width", "300", "SURVEY.SCR", "survey.svg")
        self.assertEqual(run.code, 0, run)
        with open(os.path.join(REPO, "docs", "survey.svg"), "rb") as f:
            self.assertEqual(run.files["survey.svg"], f.read(),
                             "docs/survey.svg is out of date: regenerate it as the README says")

    @unittest.skipUnless(shutil.which("groff"), "groff is not installed")
    def test_manual_page_has_no_warnings(self):
        proc = subprocess.run(["groff", "-man", "-ww", "-z",
                               os.path.join(REPO, "man", "plottex-preview.1")],
                              capture_output=True, timeout=60)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
