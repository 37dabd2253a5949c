"""The Windows package: the zip that cpack makes in the Windows build holds both programs, the
README, the manual pages as text and the examples; unpacked, its plottex.exe converts every
example under wine exactly as the kept scripts say, and both programs import only system DLLs.

Usage: windows_zip_test.py CPACK BUILD_DIR SOURCE_DIR OBJDUMP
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

CPACK = BUILD_DIR = SOURCE_DIR = OBJDUMP = None
NAME = "plottex-2.1-win64"
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "shell32.dll"}
# The commands of the README's examples table, run in the examples folder.
EXAMPLES = [(["survey.txt"], "SURVEY.SCR", "survey.scr"),
            (["-3", "-n", "survey.txt"], "SURVEY.SCR", "survey_nodes.scr"),
            (["-su0.3048", "fence.dat"], "FENCE.SCR", "fence.scr"),
            (["-i", "-b", "tree", "trees.csv"], "TREES.SCR", "trees.scr"),
            (["-i", "-3", "-n", "levels.txt"], "LEVELS.SCR", "levels.scr")]


class WindowsZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="plottex_zip_")
        subprocess.run([CPACK, "-G", "ZIP", "-B", cls.work], cwd=BUILD_DIR, check=True,
                       capture_output=True)
        cls.zip_path = os.path.join(cls.work, NAME + ".zip")
        with zipfile.ZipFile(cls.zip_path) as archive:
            cls.names = set(archive.namelist())
            archive.extractall(cls.work)
        cls.root = os.path.join(cls.work, NAME)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_holds_programs_documents_and_examples(self):
        for name in ["bin/plottex.exe", "bin/plottex-preview.exe", "bin/plottex-import.exe",
                     "bin/proj.db",
                     "doc/README.md", "doc/plottex.txt", "doc/plottex-preview.txt",
                     "doc/plottex-import.txt", "examples/survey.txt",
                     "examples/expected/survey.scr"]:
            self.assertIn(f"{NAME}/{name}", self.names)
        with open(os.path.join(self.root, "doc", "plottex.txt"), encoding="utf-8") as f:
            manual = f.read()
        self.assertIn("NAME", manual)
        self.assertNotIn("\b", manual)  # no overstriking

    def test_programs_import_only_system_dlls(self):
        for program in ("plottex.exe", "plottex-preview.exe", "plottex-import.exe"):
            dump = subprocess.run([OBJDUMP, "-p", os.path.join(self.root, "bin", program)],
                                  check=True, capture_output=True, text=True).stdout
            dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
            self.assertTrue(dlls, program)
            self.assertLessEqual(dlls, SYSTEM_DLLS, program)

    def test_every_example_converts_as_kept(self):
        examples = os.path.join(self.root, "examples")
        program = os.path.join(self.root, "bin", "plottex.exe")
        env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "TERM": "xterm"}
        for name in ("WINEPREFIX", "WINEDEBUG", "HOME"):
            if name in os.environ:
                env[name] = os.environ[name]
        for args, script, expected in EXAMPLES:
            with self.subTest(args=args):
                proc = subprocess.run(["wine", program, *args], cwd=examples, env=env,
                                      input=b"", capture_output=True, timeout=60,
                                      start_new_session=True)
                self.assertIn(proc.returncode, (0,), proc)
                self.assertTrue(filecmp.cmp(os.path.join(examples, script),
                                            os.path.join(examples, "expected", expected),
                                            shallow=False), expected)
                os.remove(os.path.join(examples, script))


if __name__ == "__main__":
    CPACK, BUILD_DIR, SOURCE_DIR, OBJDUMP = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)
