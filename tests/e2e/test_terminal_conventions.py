"""Conventions of a terminal that the screens and messages keep: a resized terminal shows the
picture again while a screen waits for a key; a terminal whose TERM says it cannot draw gets no
screens but still gives the keys; and a run that ends with the cursor inside a line ends that
line, so that the shell's prompt starts at the left edge."""
import os
from random import Random

import harness
from harness import BANNER, PlottexTest
from terminal import TerminalRun

ESC = b"\x1b"


def showing(text):
    return lambda screen: any(text in line for line in screen.display)


def in_screens(screen):
    return screen.in_alternate_screen


class ResizeTest(PlottexTest):
    def test_resize_while_waiting_for_a_key_draws_the_picture_again(self):
        self.write("pts.txt", "1 2\n")
        cases = {
            "presentation prompt": (["pts.txt"], [("its prompt", showing("Press [Esc] to finish..."))],
                                    [ESC], 0),
            "help page": (["-h"], [("the presentation", in_screens), ESC,
                                   ("page 1", showing("[PgDn]=next page"))], [ESC], 3),
        }
        for name, (args, steps, leave, code) in cases.items():
            with self.subTest(name):
                run = TerminalRun(args, self.dir)
                self.addCleanup(run.close)
                for step in steps:
                    run.send(step) if isinstance(step, bytes) else run.wait_for(*step)
                picture = list(run.screen.display)
                # A terminal may keep anything or nothing of the picture when it is resized: the
                # emulator keeps nothing, so only a redraw brings the picture back.
                for lines, columns in ((30, 100), (25, 80)):
                    run.screen.erase_in_display(2)
                    run.resize(lines, columns)
                    run.wait_for(f"the picture at {columns} x {lines}", lambda screen: [
                        line[:80] for line in screen.display[:25]] == picture)
                for key in leave:
                    run.send(key)
                self.assertEqual(run.finish(), code)
                os.remove(os.path.join(self.dir, "PTS.SCR")) if code == 0 else None

    def test_a_storm_of_resizes_ends_with_the_picture_at_the_last_size(self):
        # A window dragged by its corner: a resize every millisecond or two, so that some come
        # while the program redraws and some just before it waits for the key again. Each storm
        # ends with a smaller size and then 80 x 25, so that a frame drawn for any other size
        # than the last shows.
        self.write("pts.txt", "1 2\n")
        run = TerminalRun(["pts.txt"], self.dir)
        self.addCleanup(run.close)
        run.wait_for("its prompt", showing("Press [Esc] to finish..."))
        picture = list(run.screen.display)
        random = Random(7)
        for storm in range(10):
            for _ in range(200):
                run.resize(random.randint(12, 40), random.randint(40, 120))
                run.pump(0.001)
            run.resize(24, 79)
            run.pump(0.001)
            run.resize(25, 80)
            run.wait_for(f"the picture at 80 x 25 after storm {storm}",
                         lambda screen: screen.display == picture, timeout=5)
        run.send(ESC)
        self.assertEqual(run.finish(), 0)


class TerminalTypeTest(PlottexTest):
    """TERM unset, empty or "dumb": the run behaves as without a display, keys still come from
    the terminal (one at a time, without echo)."""

    TYPES = {"unset": None, "empty": "", "dumb": "dumb"}

    def start(self, term, *args):
        env = dict(harness.PINNED_ENV)
        del env["TERM"]
        if term is not None:
            env["TERM"] = term
        run = TerminalRun(args, self.dir, env=env)
        self.addCleanup(run.close)
        return run

    def test_no_presentation_and_no_escape_codes(self):
        self.write("pts.txt", "1 2\n")
        for name, term in self.TYPES.items():
            with self.subTest(name):
                if os.path.exists(os.path.join(self.dir, "PTS.SCR")):
                    os.remove(os.path.join(self.dir, "PTS.SCR"))
                run = self.start(term, "pts.txt")
                self.assertEqual(run.finish(), 0)  # no Esc needed: there was no presentation
                self.assertEqual(bytes(run.received).replace(b"\r\n", b"\n"),
                                 BANNER + b"Processing 'PTS.TXT' . . . .\n"
                                 b"   ... completed.\nAll processing completed.\n")
                self.assertEqual(self.read("PTS.SCR"), b"PLINE\r\n1.000,2.000\r\n\r\n")

    def test_help_finds_no_display_but_keys_come_from_the_terminal(self):
        for name, term in self.TYPES.items():
            with self.subTest(name):
                run = self.start(term, "-k")
                run.wait_for("the option prompt", showing("for syntax and help..."))
                run.send(b"x")  # no Enter: the key is read at once, and not echoed
                run.wait_for("the usage pause", showing("Press any key to continue..."))
                run.send(b"y")
                run.wait_for("the help prompt", showing("Press any key for help..."))
                run.send(b"z")
                self.assertEqual(run.finish(), 9)
                shown = "\n".join(run.screen.display)
                self.assertIn("Graphics error: Graphics hardware not detected", shown)
                self.assertNotIn(b"for syntax and help...x", bytes(run.received), "echoed")
                self.assertNotIn(b"\x1b", bytes(run.received))


class EndOfLineTest(PlottexTest):
    """Esc at a key prompt ends the run with the cursor after the erased prompt."""

    CASES = {
        "option prompt": (["-k"], [("the option prompt", showing("for syntax and help..."))],
                          9),
        "help prompt": (["-?"], [("the usage pause", showing("Press any key to continue...")),
                                 b"x", ("the help prompt", showing("Press any key for help..."))],
                        0),
    }

    def drive(self, args, steps, stdout_path=None):
        run = TerminalRun(args, self.dir, stdout_path=stdout_path)
        self.addCleanup(run.close)
        run.wait_for("the presentation", in_screens)
        run.send(ESC)
        if stdout_path:
            run.wait_for("the end of the presentation", lambda screen: not in_screens(screen))
            steps = [step for step in steps if isinstance(step, bytes)]
        for step in steps:
            run.send(step) if isinstance(step, bytes) else run.wait_for(*step)
        run.send(ESC)
        return run

    def test_the_shell_prompt_starts_at_the_left_edge(self):
        for name, (args, steps, code) in self.CASES.items():
            with self.subTest(name):
                run = self.drive(args, steps)
                self.assertEqual(run.finish(), code)
                self.assertEqual(run.screen.cursor.x, 0)

    def test_redirected_output_keeps_its_bytes(self):
        # The same bytes as without a terminal: the prompt and its erasure end the output.
        out_path = os.path.join(self.dir, "out.log")
        run = self.drive(["-k"], self.CASES["option prompt"][1], stdout_path=out_path)
        self.assertEqual(run.finish(), 9)
        with open(out_path, "rb") as f:
            out = f.read()
        prompt = b"\n[Esc] to quit; or, Press any key for syntax and help..."
        self.assertEqual(out[out.rindex(prompt):], prompt + b"\b" * 57 * 2 + b" " * 57)
