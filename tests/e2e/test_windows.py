"""What only the Windows build does: the command line split by the program itself, and the
devices that every directory holds. Runs against a Windows .exe only."""
import os
import shutil
import unittest
import xml.etree.ElementTree as ET

import harness
from harness import PlottexTest
from test_convert import ALL, DONE, processing


@unittest.skipUnless(harness.WINDOWS, "Windows behaviour; run against plottex.exe")
class WindowsTest(PlottexTest):
    def test_quoted_pattern_is_one_name_and_never_expanded(self):
        self.write("a.txt", "1 2\n")
        # An argument with a blank reaches the program quoted on its command line.
        run = self.run_plottex("x *.txt")
        self.assertOutput(run, b"\a\a   Input File 'X *.TXT' does not exist.  Exiting...\n", 2)
        run = self.run_plottex("*.txt")
        self.assertOutput(run, processing(b"A.TXT") + DONE + ALL, 0)

    def test_patterns_match_by_the_systems_own_search(self):
        for name in ("pts.txt", "noext", "pts1.txt", "Pts2.Txt"):
            self.write(name, "1 2\n")
        os.mkdir(os.path.join(self.dir, "folder"))
        every = [n.upper() for n in harness.listing(self.dir) if n != "folder"]
        cases = (("*.*", every),  # Windows' everyday idiom: a name without an extension too
                 # Windows: NOEXT alone. Wine drops the final point and matches every name.
                 ("*.", every),
                 # Windows: PTS.TXT too ('?' before a point may match nothing). Wine: not.
                 ("pts?.txt", ["PTS1.TXT", "PTS2.TXT"]))
        for pattern, names in cases:
            with self.subTest(pattern=pattern):
                run = self.run_plottex(pattern)
                self.assertOutput(run, b"".join(processing(n.encode()) + DONE for n in names) +
                                  ALL, 0)
                for script in [f for f in run.files if f.endswith(".SCR")]:
                    os.remove(os.path.join(self.dir, script))
        # The directory prefix as typed in front of each name.
        self.write("Data/P1.xyz", "1 1\n")
        run = self.run_plottex("data\\*.*")
        self.assertOutput(run, processing(b"DATA\\P1.XYZ") + DONE + ALL, 0)

    def test_device_names_are_no_input_files(self):
        for name in ("nul.txt", "CON.TXT", "com1.txt", "Lpt9.dat"):
            with self.subTest(name=name):
                self.write(name, "1 2\n")  # a file by that name on the Linux side
                run = self.run_plottex(name)
                self.assertOutput(run, b"\a\a   Input File '" + name.upper().encode() +
                                  b"' does not exist.  Exiting...\n", 2)
                self.assertFalse([f for f in run.files if f.upper().endswith(".SCR")])

    def test_backslash_separates_and_drive_letters_work(self):
        self.write("Sub/pts.txt", "1 2\n")
        run = self.run_plottex("sub\\pts.txt")
        self.assertOutput(run, processing(b"SUB\\PTS.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["PTS.SCR"], b"PLINE\r\n1.000,2.000\r\n\r\n")

    def run_preview(self, *args):
        preview = os.path.join(os.path.dirname(harness.BINARY), "plottex-preview.exe")
        proc = harness.run_captured([harness.command()[0], preview, *args], cwd=self.dir,
                                    env=harness.PINNED_ENV, timeout=60, start_new_session=True)
        return proc.returncode, proc.stdout, proc.stderr

    def test_companions_take_slash_question_mark_for_help(self):
        # As Windows programs do; plottex keeps its own rules.
        for program in ("plottex-import.exe", "plottex-preview.exe"):
            path = os.path.join(os.path.dirname(harness.BINARY), program)
            runs = [harness.run_captured([harness.command()[0], path, *args], cwd=self.dir,
                                         env=harness.PINNED_ENV, timeout=60,
                                         start_new_session=True)
                    for args in (["/?"], ["--help"], ["--", "/?"])]
            self.assertEqual((runs[0].returncode, runs[0].stderr), (0, b""), program)
            self.assertTrue(runs[0].stdout.startswith(b"Usage: "), runs[0])
            self.assertEqual(runs[0].stdout, runs[1].stdout, program)
            # After "--" it is a name again.
            self.assertNotEqual(runs[2].returncode, 0, runs[2])
            self.assertIn(b"/?", runs[2].stderr, program)

    def test_import_without_a_usable_proj_db_beside_it(self):
        # plottex-import.exe reads the proj.db beside it: a copy of it in a folder without one,
        # then with a folder of that name, whatever --to names.
        shutil.copy(os.path.join(os.path.dirname(harness.BINARY), "plottex-import.exe"),
                    self.dir)
        self.write("deg.csv", "lat,lon\n48,9\n")
        for make, reason in [(lambda: None, rb"proj\.db, is in none of PROJ's folders \(.+\)"),
                             (lambda: os.mkdir(os.path.join(self.dir, "proj.db")),
                              rb".+proj\.db, is not a regular file")]:
            make()
            for to in ("utm", "EPSG:32632"):
                proc = harness.run_captured(
                    [harness.command()[0], os.path.join(self.dir, "plottex-import.exe"), "--to",
                     to, "deg.csv"], cwd=self.dir, env=harness.PINNED_ENV, timeout=60,
                    start_new_session=True)
                self.assertEqual((proc.returncode, proc.stdout), (3, b""), proc)
                self.assertRegex(proc.stderr, b"^plottex-import: PROJ's database of systems, " +
                                 reason + b"\n$")
                self.assertNotIn("deg.xyz", self.files())

    def test_preview_draws_the_script_and_never_replaces(self):
        self.write("pts.txt", "1,2\n3 4\n5,0\n")
        self.assertEqual(self.run_plottex("pts.txt").code, 0)
        self.assertEqual(self.run_preview("PTS.SCR", "out.svg"), (0, b"", b""))
        picture = ET.fromstring(self.read("out.svg"))
        self.assertTrue(picture.find("{http://www.w3.org/2000/svg}title").text
                        .startswith("PTS.SCR: 3 vertices"))
        self.assertEqual(sorted(self.files()), ["PTS.SCR", "out.svg", "pts.txt"])  # no temporary
        code, _, err = self.run_preview("pts.scr", "out.svg")
        self.assertEqual((code, err), (1, b"plottex-preview: out.svg: file exists; will not "
                                          b"overwrite it\n"))
        code, _, err = self.run_preview("PTS.SCR", "nul.svg")  # a device is taken too
        self.assertEqual(code, 1, err)
        code, out, _ = self.run_preview("PTS.SCR")
        self.assertEqual((code, out), (0, self.read("out.svg")))
        # A name beyond ASCII reaches it whole (not through the ANSI code page).
        self.write("Niveau\u00e9.scr", self.read("PTS.SCR"))
        self.assertEqual(self.run_preview("Niveau\u00e9.scr", "n.svg"), (0, b"", b""))
        self.assertIn("<title>Niveau\u00e9.scr: 3 vertices".encode(), self.read("n.svg"))
