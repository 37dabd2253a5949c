"""tools/whitespace-lint in a repository of its own: what it finds, and what it leaves alone.

Usage: whitespace_lint_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = None

FILES = {
    "clean.cpp": b"int main() {\n  return 0;\n}\n",
    "blank.cpp": b"int x;  \nint y;\n",
    "tab.py": b"def f():\n\treturn 1\n",
    "tail.h": b"#pragma once\nint z;\t\n",
    "unended.txt": b"one\ntwo",
    "empty.txt": b"",
    "Makefile": b"all:\n\tcc -o x x.c\n",
    "GOLDEN.SCR": b"PLINE\r\n1.000,2.000 \r\n\tx",  # kept byte for byte
    "picture.png": b"\x89PNG\r\n\x1a\n\0\0 \t",
}


class WhitespaceLintTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="plottex-lint-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        subprocess.run(["git", "init", "-q", self.dir], check=True)
        with open(os.path.join(self.dir, ".gitattributes"), "w") as f:
            f.write("*.SCR -text\n")
        for name, data in FILES.items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)
        subprocess.run(["git", "add", "."], cwd=self.dir, check=True)

    def lint(self, *names):
        proc = subprocess.run([os.path.join(SOURCE_DIR, "tools/whitespace-lint"), *names],
                              cwd=self.dir, capture_output=True)
        return proc.returncode, sorted(proc.stdout.decode().splitlines())

    def test_finds_each_fault_and_skips_bytes_kept_as_they_are(self):
        self.assertEqual(self.lint(), (1, [
            "blank.cpp:1: blank at the end of the line",
            "tab.py:2: tab",
            "tail.h:2: blank at the end of the line",
            "tail.h:2: tab",
            "unended.txt:2: no new line at the end of the file",
        ]))

    def test_only_the_files_named(self):
        self.assertEqual(self.lint("clean.cpp", "Makefile", "GOLDEN.SCR"), (0, []))
        self.assertEqual(self.lint("tab.py"), (1, ["tab.py:2: tab"]))


if __name__ == "__main__":
    SOURCE_DIR = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
