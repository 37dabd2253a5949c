"""The README's screenshots: the tool draws the screens again, and every picture it makes must be
the committed file in docs/, byte for byte. Regenerate with: build/tools/plottex_screenshots docs

Usage: screenshots_test.py TOOL DOCS_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = DOCS = None


class ScreenshotsTest(unittest.TestCase):
    def test_committed_pictures_are_what_the_screens_draw(self):
        with tempfile.TemporaryDirectory(prefix="plottex_shots_") as out:
            subprocess.run([TOOL, out], check=True, timeout=60)
            made = sorted(os.listdir(out))
            self.assertTrue(made)
            for name in made:
                with self.subTest(picture=name):
                    with open(os.path.join(out, name), "rb") as f:
                        drawn = f.read()
                    self.assertTrue(drawn.startswith(b"<svg "))
                    committed_path = os.path.join(DOCS, name)
                    self.assertTrue(os.path.exists(committed_path), f"docs/{name} is missing")
                    with open(committed_path, "rb") as f:
                        self.assertTrue(f.read() == drawn, f"docs/{name} differs from the screen")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    TOOL, DOCS = (os.path.abspath(a) for a in sys.argv[1:3])
    unittest.main(argv=sys.argv[:1], verbosity=2)
