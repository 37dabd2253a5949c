"""Names in messages: on a terminal the control characters of a name are shown as '?', so that
a file name made by someone else cannot drive the user's terminal; redirected, the bytes of the
name go out unchanged."""
import os

from harness import PlottexTest
from terminal import TerminalRun

# A name that would set the window title and clear the screen if its bytes reached a terminal.
HOSTILE = b"p\x1b]0;owned\x07\x1b[2J\x7f.txt"


class TerminalNamesTest(PlottexTest):
    def setUp(self):
        super().setUp()
        with open(os.path.join(os.fsencode(self.dir), HOSTILE), "wb") as f:
            f.write(b"1 2\n")

    def test_redirected_output_keeps_the_bytes(self):
        run = self.run_plottex("*.txt", "missing\x1b[1m.txt")
        self.assertOutput(run, b"Processing '" + HOSTILE.upper() + b"' . . . .\n"
                          b"   ... completed.\n"
                          b"\a\a   Input File 'MISSING\x1b[1M.TXT' does not exist.  Exiting...\n",
                          2)

    def test_terminal_sees_question_marks(self):
        run = TerminalRun(["*.txt", "missing\x1b[1m.txt"], self.dir)
        self.addCleanup(run.close)
        # Typed ahead once the presentation has the terminal (before, the terminal would echo
        # it): ends the presentation at its prompt.
        run.wait_for("the presentation", lambda screen: screen.in_alternate_screen)
        run.send(b"\x1b")
        self.assertEqual(run.finish(), 2)
        shown = [line.rstrip() for line in run.screen.display]
        self.assertIn("Processing 'P?]0;OWNED??[2J?.TXT' . . . .", shown)
        self.assertIn("   Input File 'MISSING?[1M.TXT' does not exist.  Exiting...", shown)
        self.assertEqual(run.screen.title, "")  # no name set the window title
        # The script keeps its real name (the base name's first eight bytes) on disk.
        self.assertIn(b"P\x1b]0;OWN.SCR", os.listdir(os.fsencode(self.dir)))
