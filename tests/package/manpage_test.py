"""The manual pages: every page under man/ renders without a single groff warning, and the
program's page has an entry for every option letter the option handlers know.

Usage: manpage_test.py SOURCE_DIR
"""
import glob
import os
import re
import subprocess
import sys
import unittest

SOURCE_DIR = None


class ManualPageTest(unittest.TestCase):
    def test_pages_render_without_warnings(self):
        pages = sorted(glob.glob(os.path.join(SOURCE_DIR, "man", "*.[1-9]")))
        self.assertTrue(pages)
        for page in pages:
            with self.subTest(page=os.path.basename(page)):
                # -ww turns on every warning; -z formats without writing the output.
                proc = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8", page],
                                      capture_output=True, env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"})
                self.assertEqual(proc.stderr.decode(), "")
                self.assertEqual(proc.returncode, 0)

    def test_every_option_letter_has_an_entry(self):
        # The letters of the handlers' table, whose rows begin {'LETTER', takes_value,
        with open(os.path.join(SOURCE_DIR, "src/cli/option_handlers.cpp")) as f:
            letters = re.findall(r"^\s*\{'(.)', (?:true|false),", f.read(), re.MULTILINE)
        self.assertTrue(letters)
        with open(os.path.join(SOURCE_DIR, "man/plottex.1")) as f:
            page = f.read()
        for letter in letters:
            with self.subTest(letter=letter):
                entry = r"^\.TP\n\.BI? \\-" + re.escape(letter.lower())
                self.assertRegex(page, re.compile(entry, re.MULTILINE))

    def test_every_import_option_has_an_entry(self):
        # The rows of plottex-import's table of options: {'LETTER', "long-name", ...
        with open(os.path.join(SOURCE_DIR, "src/import/options.cpp")) as f:
            names = re.findall(r'^\s*\{\'.*?\', "([a-z-]+)", (?:true|false),', f.read(),
                               re.MULTILINE)
        self.assertGreaterEqual(len(names), 10)
        with open(os.path.join(SOURCE_DIR, "man/plottex-import.1")) as f:
            page = f.read()
        for name in names:
            with self.subTest(option=name):
                entry = r"^\.TP\n\.B[IR]? .*\\-\\-" + re.escape(name.replace("-", "\\-"))
                self.assertRegex(page, re.compile(entry, re.MULTILINE))

    def test_kept_on_purpose_as_in_the_readme(self):
        with open(os.path.join(SOURCE_DIR, "README.md")) as f:
            readme = f.read().split("\n## Kept on purpose\n")[1].split("\n## ")[0]
        rows = [line for line in readme.splitlines() if line.startswith("| ")][1:]
        with open(os.path.join(SOURCE_DIR, "man/plottex.1")) as f:
            page = f.read().split("\n.SH KEPT ON PURPOSE\n")[1].split("\n.SH ")[0]
        self.assertGreaterEqual(len(rows), 10)
        self.assertEqual(page.count(".TP\n"), len(rows))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    SOURCE_DIR = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
