"""The start-up presentation at a real terminal: the picture at the prompt, the keys that end it
and those that do not, and the terminal handed back afterwards."""
import os
import signal
import subprocess
import termios
import time

from harness import BANNER, PlottexTest
from terminal import TerminalRun

PROMPT = " Press [Esc] to finish... "

PICTURE = [
    "╔══════════════════════════════════════════════════════════════════════════════╗",
    "║       ╔════════════════════════  PLOTTEX  ════════════════════════╗          ║",
    "║       ║                                                           ║          ║",
    "║       ║ A nifty little utility program to convert any ASCII file  ║          ║",
    "║       ║ of X, Y [,Z] coordinates into an AutoCAD(R) script file.  ║          ║",
    "║       ║ The script can simply place the points into your drawing, ║          ║",
    "║       ║ or connect them to make a polyline, or even insert your   ║          ║",
    "║       ║ own drawing blocks at each coordinate point!  And there   ║          ║",
    "║       ║ are a host of options available to you to control the way ║          ║",
    "║       ║ the data is manipulated for your script application.      ║          ║",
    "║       ║                                                           ║          ║",
    "║       ║ * AutoCAD is a registered trademark of Autodesk, Inc.     ║          ║",
    "║       ║                                                           ║          ║",
    "║       ╚═══════════════════════════════════════════════════════════╝          ║",
    "║                                                                              ║",
    "║                                    ╔══════════════════════════╗              ║",
    "║    ╔════════════════════════╗      ║ Press [Esc] to finish... ║              ║",
    "║    ║     Copyright (C) 1991 ║      ╚══════════════════════════╝              ║",
    "║    ║                        ║                                                ║",
    "║    ║  plottex developers    ║             ╔════════════════════════════════╗ ║",
    "║    ║                        ║             ║ written and brought to you by: ║ ║",
    "║    ║    All rights reserved ║             ║    The plottex developers   and║ ║",
    "║    ╚════════════════════════╝             ║       everyone who helped      ║ ║",
    "║                                           ╚════════════════════════════════╝ ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
]

# (row, column, foreground, bright, background) of cells that show each colour of the picture.
COLOURS = [
    (0, 0, "white", False, "white"),  # backdrop border 0x77
    (14, 40, "white", False, "white"),  # backdrop interior
    (16, 5, "magenta", False, "magenta"),  # copyright border 0x55
    (17, 12, "white", False, "magenta"),  # copyright text 0x57
    (19, 10, "white", True, "magenta"),  # maker's name 0x5F
    (20, 31, "black", False, "black"),  # shadow, right strip 0x00
    (23, 7, "black", False, "black"),  # shadow, bottom strip
    (23, 5, "white", False, "white"),  # not shadow
    (19, 44, "white", True, "black"),  # author border 0x0F
    (21, 50, "red", True, "black"),  # author text 0x0C
    (1, 8, "white", False, "green"),  # program-info border 0x27
    (3, 10, "white", True, "green"),  # program-info text 0x2F
    (1, 35, "brown", True, "green"),  # its title 0x2E, yellow
    (15, 37, "white", False, "red"),  # prompt border 0x47
    (16, 40, "white", True, "red"),  # prompt text 0x4F
]

ESC = b"\x1b"
UP = b"\x1b[A"
F1 = b"\x1bOP"
PAGE_DOWN = b"\x1b[6~"

DONE = ["Processing 'PTS.TXT' . . . .", "   ... completed.", "All processing completed."]


def shows_prompt(screen):
    return screen.display[16][38:64] == PROMPT


def backdrop_started(screen):
    return screen.in_alternate_screen and "═" in "".join(screen.display)


class PresentationTest(PlottexTest):
    def start(self, *args, stdout_path=None):
        run = TerminalRun(args, self.dir, stdout_path)
        self.addCleanup(run.close)
        return run

    def assertHandedBack(self, run):
        """Normal screen, cursor shown, echo and line mode on."""
        self.assertFalse(run.screen.in_alternate_screen)
        self.assertFalse(run.screen.cursor.hidden)
        modes = run.local_modes()
        self.assertTrue(modes & termios.ECHO)
        self.assertTrue(modes & termios.ICANON)

    def assertBannerOnTop(self, lines):
        banner = BANNER.decode().split("\n")
        self.assertEqual([line.rstrip() for line in lines[:5]], banner[:5])

    def test_picture_at_prompt_then_esc_gives_the_screen_back(self):
        self.write("pts.txt", "1 2\n")
        run = self.start("pts.txt")
        run.wait_for("the prompt", shows_prompt)
        self.assertGreaterEqual(time.monotonic() - run.started, 7.4)
        self.assertEqual(run.screen.display, PICTURE)
        for row, column, foreground, bright, background in COLOURS:
            cell = run.screen.buffer[row][column]
            self.assertEqual((cell.fg, cell.bold, cell.bg), (foreground, bright, background),
                             (row, column))
        self.assertTrue(run.screen.cursor.hidden)
        self.assertFalse(run.local_modes() & (termios.ECHO | termios.ICANON))
        self.assertBannerOnTop(run.screen.normal_display_at_entry)

        run.send(UP + F1 + PAGE_DOWN + b"x")  # none of them ends the wait
        with self.assertRaises(subprocess.TimeoutExpired):
            run.proc.wait(timeout=0.5)
        run.send(ESC)
        self.assertEqual(run.finish(), 0)
        self.assertHandedBack(run)
        self.assertBannerOnTop(run.screen.display)
        self.assertEqual([line.rstrip() for line in run.screen.display[5:8]], DONE)
        self.assertEqual((run.screen.cursor.y, run.screen.cursor.x), (8, 0))
        self.assertEqual(self.read("PTS.SCR"), b"PLINE\r\n1.000,2.000\r\n\r\n")

    def test_esc_typed_ahead_ends_at_prompt_with_output_redirected(self):
        self.write("pts.txt", "1 2\n")
        out_path = os.path.join(self.dir, "out.log")
        run = self.start("pts.txt", stdout_path=out_path)
        run.wait_for("the backdrop", backdrop_started)
        run.send(b"ab" + UP + ESC)
        run.wait_for("the prompt", shows_prompt)
        self.assertGreaterEqual(time.monotonic() - run.started, 7.4)
        self.assertEqual(run.screen.display, PICTURE)  # the keys typed ahead were not echoed
        self.assertEqual(run.finish(), 0)
        self.assertHandedBack(run)
        with open(out_path, "rb") as f:
            out = f.read()
        self.assertEqual(out, BANNER + b"\a\a" + "\n".join(DONE).encode() + b"\n")

    def test_terminating_signal_hands_the_terminal_back(self):
        for name, stop in [("ctrl-c", lambda run: run.send(b"\x03")),
                           ("sigterm", lambda run: os.kill(run.proc.pid, signal.SIGTERM))]:
            with self.subTest(name):
                run = self.start("pts.txt")
                run.wait_for("the backdrop", backdrop_started)
                stop(run)
                code = run.finish()
                self.assertIn(code, (-signal.SIGINT, -signal.SIGTERM))
                self.assertHandedBack(run)
                self.assertBannerOnTop(run.screen.display)
                self.assertEqual((run.screen.cursor.y, run.screen.cursor.x), (5, 0))

