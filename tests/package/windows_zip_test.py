"""The Windows package: the zip that cpack makes in the Windows build holds the programs, the
README, the licence, the manual pages as text and the examples, every text file with CR LF line
ends and the manual pages in a form that `type` and Notepad show right; unpacked into a folder
whose name goes beyond ASCII and the ANSI code page, its plottex.exe converts every example under
wine exactly as the kept scripts say and its plottex-import.exe finds proj.db; every program
imports only system DLLs and carries a version resource, the project's icon and its manifest.

Usage: windows_zip_test.py CPACK BUILD_DIR SOURCE_DIR OBJDUMP WINDRES
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import run_captured, with_wine_session  # noqa: E402

CPACK = BUILD_DIR = SOURCE_DIR = OBJDUMP = WINDRES = None
NAME = "plottex-2.1-win64"
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "shell32.dll"}
# The commands of the README's examples table, run in the examples folder.
EXAMPLES = [(["survey.txt"], "SURVEY.SCR", "survey.scr"),
            (["-3", "-n", "survey.txt"], "SURVEY.SCR", "survey_nodes.scr"),
            (["-su0.3048", "fence.dat"], "FENCE.SCR", "fence.scr"),
            (["-i", "-b", "tree", "trees.csv"], "TREES.SCR", "trees.scr"),
            (["-i", "-3", "-n", "levels.txt"], "LEVELS.SCR", "levels.scr")]


def images(icon):
    """The images of an .ico file, as icoutils' icotool lists them: size and depth of each."""
    return subprocess.run(["icotool", "-l", icon], check=True, capture_output=True,
                          text=True).stdout


class WindowsZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Unpacked where a user's folder may well be named beyond ASCII: the programs take
        # their arguments and find proj.db beside them through Windows' UTF-16 calls.
        cls.work = tempfile.mkdtemp(prefix="plottex_zip_J\u00fcrgen_\u6d4b\u91cf_")
        subprocess.run([CPACK, "-G", "ZIP", "-B", cls.work], cwd=BUILD_DIR, check=True,
                       capture_output=True)
        cls.zip_path = os.path.join(cls.work, NAME + ".zip")
        with zipfile.ZipFile(cls.zip_path) as archive:
            cls.names = set(archive.namelist())
            archive.extractall(cls.work)
        cls.root = os.path.join(cls.work, NAME)
        cls.programs = sorted(name for name in os.listdir(os.path.join(cls.root, "bin"))
                              if name.endswith(".exe"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_holds_programs_documents_and_examples(self):
        for name in ["bin/plottex.exe", "bin/plottex-preview.exe", "bin/plottex-import.exe",
                     "bin/proj.db", "bin/egm96_15.gtx", "doc/README.md", "doc/LICENSE.txt", "doc/THIRD-PARTY.txt",
                     "doc/plottex.txt",
                     "doc/plottex-preview.txt", "doc/plottex-import.txt", "examples/survey.txt",
                     "examples/expected/survey.scr"]:
            self.assertIn(f"{NAME}/{name}", self.names)
        with open(os.path.join(self.root, "doc", "plottex.txt"), encoding="utf-8-sig") as f:
            manual = f.read()
        self.assertIn("NAME", manual)
        self.assertNotIn("\b", manual)  # no overstriking
        with open(os.path.join(self.root, "doc", "LICENSE.txt"), "rb") as f:
            licence = f.read()
        with open(os.path.join(SOURCE_DIR, "LICENSE"), "rb") as f:
            self.assertEqual(licence, f.read().replace(b"\n", b"\r\n"))
        # Every library linked in, with the copyright file Debian ships with it.
        with open(os.path.join(self.root, "doc", "THIRD-PARTY.txt"), encoding="utf-8-sig",
                  newline="") as f:
            notices = f.read()
        for library, package in [("PROJ", "libproj25"), ("SQLite", "sqlite3"),
                                 ("MinGW-w64", "mingw-w64-x86-64-dev"),
                                 ("GCC's libstdc++", "gcc-mingw-w64-base")]:
            with self.subTest(library=library):
                self.assertTrue(re.search(r"\n- %s.*: \S" % re.escape(library), notices))
                with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
                    self.assertTrue(f.read().replace("\n", "\r\n") in notices, package)

    def test_text_files_end_lines_with_cr_lf_and_show_in_any_code_page(self):
        texts = [name for name in self.names
                 if name.startswith((f"{NAME}/doc/", f"{NAME}/examples/")) and name[-1] != "/"]
        self.assertGreater(len(texts), 10)
        for name in texts:
            with self.subTest(name=name), open(os.path.join(self.work, name), "rb") as f:
                data = f.read()
                self.assertTrue(data.endswith(b"\r\n"))
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
                self.assertNotIn(b"\r\r", data)
                if name.startswith(f"{NAME}/doc/") and not data.isascii():
                    self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
                    data.decode("utf-8")

    def test_programs_carry_their_version_icon_and_manifest(self):
        with open(os.path.join(SOURCE_DIR, "LICENSE")) as f:
            holder = re.search(r"^Copyright \(c\) (.*)$", f.read(), re.M).group(1)
        for program in self.programs:
            with self.subTest(program=program):
                resources = subprocess.run(
                    [WINDRES, "-i", os.path.join(self.root, "bin", program), "-O", "rc"],
                    check=True, capture_output=True, text=True).stdout
                values = dict(re.findall(r'VALUE "(\w+)", "([^"]*)"', resources))
                self.assertEqual(values.get("ProductName"), "plottex")
                self.assertEqual(values.get("ProductVersion"), "2.1")
                self.assertEqual(values.get("FileVersion"), "2.1")
                self.assertEqual(values.get("OriginalFilename"), program)
                self.assertEqual(values.get("LegalCopyright"), f"Copyright (C) {holder}")
                self.assertTrue(values.get("FileDescription"))
                self.assertIn("FILEVERSION 2, 1, 0, 0", resources)
                self.assertIn("1 24 /* RT_MANIFEST */", resources)
                self.assertRegex(resources, r"<longPathAware [^>]*>true</longPathAware>")
                self.assertIn('level=""asInvoker""', resources)
                # The icon: every image of the one drawn for the project.
                icon = os.path.join(self.work, program + ".ico")
                with open(icon, "wb") as f:
                    subprocess.run(["wrestool", "-x", "-t", "14",
                                    os.path.join(self.root, "bin", program)], check=True, stdout=f)
                self.assertEqual(images(icon),
                                 images(os.path.join(BUILD_DIR, "resources", "plottex.ico")))
                self.assertIn("--width=16 --height=16", images(icon))
                self.assertIn("--width=256 --height=256", images(icon))

    def test_programs_import_only_system_dlls(self):
        for program in self.programs:
            dump = subprocess.run([OBJDUMP, "-p", os.path.join(self.root, "bin", program)],
                                  check=True, capture_output=True, text=True).stdout
            dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
            self.assertTrue(dlls, program)
            self.assertLessEqual(dlls, SYSTEM_DLLS, program)

    def test_every_example_converts_as_kept(self):
        examples = os.path.join(self.root, "examples")
        program = os.path.join(self.root, "bin", "plottex.exe")
        env = with_wine_session({"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "TERM": "xterm"})
        for args, script, expected in EXAMPLES:
            with self.subTest(args=args):
                proc = run_captured(["wine", program, *args], cwd=examples, env=env,
                                    input=b"", timeout=60, start_new_session=True)
                self.assertIn(proc.returncode, (0,), proc)
                self.assertTrue(filecmp.cmp(os.path.join(examples, script),
                                            os.path.join(examples, "expected", expected),
                                            shallow=False), expected)
                os.remove(os.path.join(examples, script))

    def test_import_finds_the_systems_database_beside_itself(self):
        # Unpacked anywhere, plottex-import.exe projects with the proj.db of its own folder.
        program = os.path.join(self.root, "bin", "plottex-import.exe")
        env = with_wine_session({"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"})
        proc = run_captured(["wine", program, "-q", "--to", "utm", "-o", "-", "-"],
                            cwd=self.work, env=env, input=b"lat,lon\r\n0,9\r\n", timeout=60,
                            start_new_session=True)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""), proc)
        self.assertEqual([float(v) for v in proc.stdout.split(b",")], [500000, 0])
        # And heights above the geoid with the EGM96 grid beside it, as cs2cs gives them with
        # Debian's grid.
        geoid = subprocess.run(["cs2cs", "-f", "%.6f", "EPSG:4979", "EPSG:32632+5773"],
                               input=b"0 9 100\n", capture_output=True, check=True)
        proc = run_captured(["wine", program, "-q", "--to", "EPSG:32632+5773", "-o", "-", "-"],
                            cwd=self.work, env=env, input=b"lat,lon,h\r\n0,9,100\r\n", timeout=60,
                            start_new_session=True)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""), proc)
        self.assertAlmostEqual(float(proc.stdout.split(b",")[2]), float(geoid.stdout.split()[2]),
                               delta=0.001)

if __name__ == "__main__":
    CPACK, BUILD_DIR, SOURCE_DIR, OBJDUMP, WINDRES = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1], verbosity=2)
