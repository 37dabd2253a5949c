"""The Windows program at a console: wine in a pseudo-terminal draws the console's buffer with
VT sequences and turns typed bytes into key events, read here by a terminal emulator. Wine has
no alternate screen (the tests wait on what the screen shows), and a cell whose foreground is 7
loses its background in wine's stream (colours are checked on other cells; the exact attributes
are the unit test's). Runs against a Windows .exe only."""
import os
import unittest

import harness
from harness import BANNER, PlottexTest
from terminal import TerminalRun
from test_help import ENTER, ESC, PAGE_DOWN, TITLES, UP, showing, showing_text

PROMPT = "Press [Esc] to finish..."


@unittest.skipUnless(harness.WINDOWS, "Windows console; run against plottex.exe")
class WindowsConsoleTest(PlottexTest):
    def start(self, *args, stdout_path=None):
        for _ in range(harness.WINE_FALSE_START_TRIES):
            run = TerminalRun(args, self.dir, stdout_path=stdout_path,
                              command=harness.command(*args))
            self.addCleanup(run.close)
            run.wait_for("the presentation's prompt",
                         lambda screen: showing_text(PROMPT)(screen) or run.proc.poll() is not None)
            if not run.ended_blank_under_wine():
                break
        if run.proc.poll() is not None:
            run.finish()
            self.fail(f"the run ended with status {run.proc.returncode} before the prompt:\n" +
                      "\n".join(run.screen.display))
        return run

    def assertBannerShown(self, run):
        """The user's own buffer is active again: the banner the run printed, the kit's screen
        gone."""
        banner = [line for line in BANNER.decode().split("\n") if line]
        text = "\n".join(run.screen.display)
        for line in banner:
            self.assertIn(line, text)
        self.assertNotIn(PROMPT, text)

    def test_presentation_then_escape_gives_the_console_back(self):
        run = self.start()
        # The prompt's text is bright white on red (0x4F), its border white on red.
        row = next(i for i, line in enumerate(run.screen.display) if PROMPT in line)
        column = run.screen.display[row].index(PROMPT)
        cell = run.screen.buffer[row][column]
        self.assertEqual((cell.fg, cell.bold, cell.bg), ("white", True, "red"))
        self.assertEqual(run.screen.display[row][column - 2], "║")
        run.send(ESC)
        run.wait_for("the usage pause", showing_text("Press any key to continue..."))
        self.assertBannerShown(run)
        run.send(b" ")
        self.assertEqual(run.finish(), 3)

    def test_help_pages_with_page_down_enter_up_and_escape(self):
        run = self.start("-h")
        run.send(ESC)
        for key, page in [(None, 1), (PAGE_DOWN, 2), (ENTER, 3), (UP, 2)]:
            if key:
                run.send(key)
            run.wait_for(f"page {page}", showing(page))
            title = TITLES[page - 1]
            self.assertIn(title, run.screen.display[2])
            start = run.screen.display[2].index(title)
            title_cell = run.screen.buffer[2][start + 2]
            self.assertEqual((title_cell.fg, title_cell.bold), ("brown", True))  # yellow, 0x1E
        run.send(ESC)
        self.assertEqual(run.finish(), 3)
        self.assertBannerShown(run)
        self.assertNotIn("Page 2 of 4", "\n".join(run.screen.display))

    def test_unknown_option_prompts_and_escape_quits(self):
        run = self.start("-k", "a.txt")
        run.send(ESC)
        run.wait_for("the option report", showing_text("Press any key for syntax and help..."))
        self.assertIn("Command line parameter K : Invalid argument", "\n".join(run.screen.display))
        run.send(ESC)
        self.assertEqual(run.finish(), 9)

    def test_ctrl_c_gives_the_console_back_first(self):
        run = self.start("pts.txt")
        run.send(b"\x03")
        run.finish()  # wine ends a program on Ctrl-C with status 0, Windows with 0xC000013A
        self.assertBannerShown(run)

    def test_ctrl_c_leaves_no_temporary_file_of_a_companion(self):
        # plottex-preview writing a big picture: Ctrl-C, handled on a thread of the console's
        # own, removes the temporary file that the program still holds open.
        self.write("big.scr", b"PLINE\r\n" +
                   b"".join(b"%d.000,%d.000\r\n" % (i, i % 997) for i in range(1000000)) +
                   b"\r\n")
        preview = os.path.join(os.path.dirname(harness.BINARY), "plottex-preview.exe")
        run = TerminalRun([], self.dir, command=[harness.command()[0], preview, "--no-merge",
                                                 "big.scr", "out.svg"])
        self.addCleanup(run.close)
        run.wait_for("the temporary file",
                     lambda _: any(name.endswith(".tmp") for name in os.listdir(self.dir)) or
                     run.proc.poll() is not None, timeout=60)
        if run.proc.poll() is not None:
            self.skipTest("the run ended before it could be interrupted")
        run.send(b"\x03")
        run.finish()
        self.assertEqual(os.listdir(self.dir), ["big.scr"])

    def test_run_with_standard_output_redirected(self):
        self.write("pts.txt", "1,2\n3 4\n")
        out = os.path.join(self.dir, "out.txt")
        run = self.start("pts.txt", stdout_path=out)
        run.send(ESC)
        self.assertEqual(run.finish(), 0)
        with open(out, "rb") as f:
            # The presentation's two beeps at its end, then the conversion's messages, in CR LF.
            self.assertEqual(f.read(), (BANNER + b"\a\aProcessing 'PTS.TXT' . . . .\n"
                                        b"   ... completed.\nAll processing completed.\n")
                             .replace(b"\n", b"\r\n"))
        self.assertEqual(self.read("PTS.SCR"), b"PLINE\r\n1.000,2.000\r\n3.000,4.000\r\n\r\n")
