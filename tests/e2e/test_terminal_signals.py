"""SIGINT, SIGTERM or SIGHUP at every screen state and key prompt hands the terminal back as it
found it: the normal screen, the cursor shown, and every mode of the terminal (echo and line
mode among them) as on a fresh terminal, read from the terminal itself after the run. Ctrl-Z
hands it to the shell the same way until the run is continued; a hang-up under nohup ends every
wait for a key. The runs of a test go side by side, since each waits for the start-up
presentation first."""
import functools
import os
import signal
import termios
import threading

import harness
from harness import PlottexTest
from terminal import TerminalRun

ESC = b"\x1b"
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def showing(text):
    return lambda screen: any(text in line for line in screen.display)


def fresh_terminal_modes():
    master, slave = os.openpty()
    try:
        return termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)


def in_screens(screen):
    return screen.in_alternate_screen


# Each state: the arguments, then what to wait for on the screen, with the keys that lead on from
# each; the signal comes when the last one shows. An Esc typed once the presentation has the
# terminal ends the presentation at its prompt.
PAST_PRESENTATION = [("the presentation", in_screens), ESC]
STATES = {
    "presentation_animation": ([], [("the backdrop", in_screens)]),
    "presentation_prompt": ([], [("its prompt", showing("Press [Esc] to finish..."))]),
    "option_report_prompt": (["-k"], PAST_PRESENTATION +
                             [("the prompt", showing("for syntax and help..."))]),
    "usage_pause": ([], PAST_PRESENTATION + [("the pause", showing("Press any key to continue..."))]),
    "help_prompt": (["-?"], PAST_PRESENTATION +
                    [("the pause", showing("Press any key to continue...")), b"x",
                     ("the prompt", showing("Press any key for help..."))]),
    "help_pager": (["-h"], PAST_PRESENTATION + [("page 1", showing(" Page 1 of 4 "))]),
}


def side_by_side(jobs):
    """Runs each job (a function) in a thread of its own; gives each key its job's result, or
    the exception it raised."""
    results = {}

    def run(key, job):
        try:
            results[key] = job()
        except Exception as error:  # raised again by the test's own thread
            results[key] = error

    threads = [threading.Thread(target=run, args=item) for item in jobs.items()]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return results


def drive(run, steps):
    for step in steps:
        run.send(step) if isinstance(step, bytes) else run.wait_for(*step)


class TerminalSignalTest(PlottexTest):
    def interrupt(self, args, steps, signal_number):
        run = TerminalRun(args, self.dir)
        try:
            drive(run, steps)
            run.proc.send_signal(signal_number)
            code = run.finish()
            return (code, termios.tcgetattr(run.slave), run.screen.in_alternate_screen,
                    run.screen.cursor.hidden)
        finally:
            run.close()

    def test_every_screen_state_and_prompt(self):
        jobs = {(name, signal_number): functools.partial(self.interrupt, args, steps, signal_number)
                for name, (args, steps) in STATES.items() for signal_number in SIGNALS}
        fresh = fresh_terminal_modes()
        for (name, signal_number), result in side_by_side(jobs).items():
            with self.subTest(name, signal=signal_number.name):
                if isinstance(result, Exception):
                    raise result
                code, modes, alternate, cursor_hidden = result
                self.assertEqual(code, -signal_number)
                self.assertFalse(alternate, "left on the alternate screen")
                self.assertFalse(cursor_hidden, "cursor left hidden")
                self.assertTrue(modes[3] & termios.ECHO and modes[3] & termios.ICANON)
                self.assertEqual(modes, fresh)

    def test_escape_at_the_option_report_hands_the_terminal_back(self):
        run = TerminalRun(["-k"], self.dir)
        self.addCleanup(run.close)
        run.wait_for("the presentation", in_screens)
        run.send(ESC)
        run.wait_for("the prompt", showing("for syntax and help..."))
        self.assertFalse(run.local_modes() & termios.ECHO, "the prompt reads keys without echo")
        run.send(ESC)
        self.assertEqual(run.finish(), 9)
        self.assertEqual(termios.tcgetattr(run.slave), fresh_terminal_modes())
        self.assertFalse(run.screen.cursor.hidden)


class TerminalStopTest(PlottexTest):
    """Ctrl-Z stops the run: the terminal goes back to the shell in its normal modes, and when
    the shell continues the run, the screen and the modes come back."""

    def stop_and_continue(self, args, before_stop, code):
        # A shell with job control, as at a console: it waits for a line after the stop, then
        # brings the run back to the foreground.
        script = 'set -m; "$0" "$@"; echo "[stopped]"; read -r line; fg >/dev/null'
        run = TerminalRun([], self.dir, command=["/bin/bash", "-c", script, harness.BINARY, *args])
        self.addCleanup(run.close)
        drive(run, before_stop)
        picture = list(run.screen.display)
        in_screens = run.screen.in_alternate_screen
        run.send(b"\x1a")
        run.wait_for("the shell", showing("[stopped]"))
        self.assertFalse(run.screen.in_alternate_screen, "the shell is left on the alternate screen")
        self.assertFalse(run.screen.cursor.hidden, "the shell is left without a cursor")
        self.assertEqual(termios.tcgetattr(run.slave), fresh_terminal_modes())
        run.send(b"go\n")
        if in_screens:
            run.wait_for("the picture again", lambda screen: screen.display == picture)
            self.assertTrue(run.screen.cursor.hidden)
        run.wait_for("keys without echo again", lambda _: not run.local_modes() & termios.ECHO)
        run.send(ESC)
        self.assertEqual(run.finish(), code)
        self.assertFalse(run.screen.in_alternate_screen)
        self.assertEqual(termios.tcgetattr(run.slave), fresh_terminal_modes())

    def test_stop_at_the_presentation_prompt_then_continue(self):
        self.write("pts.txt", "1 2\n")
        self.stop_and_continue(["pts.txt"], [("the prompt", showing("Press [Esc] to finish..."))],
                               0)
        self.assertEqual(self.read("PTS.SCR"), b"PLINE\r\n1.000,2.000\r\n\r\n")

    def test_stop_at_a_key_prompt_then_continue(self):
        self.stop_and_continue(["-k"], PAST_PRESENTATION +
                               [("the prompt", showing("for syntax and help..."))], 9)


class TerminalHangUpTest(PlottexTest):
    def hang_up(self, args, steps):
        # Under nohup the hang-up is no signal: the keys can no longer be had, which must end
        # every wait for a key as Esc would, so that the run finishes its work and ends.
        script = 'trap "" HUP; exec "$0" "$@"'
        run = TerminalRun([], self.dir, command=["/bin/sh", "-c", script, harness.BINARY, *args])
        try:
            drive(run, steps)
            os.close(run.master)
            run.master = os.open(os.devnull, os.O_RDONLY)  # for close()
            return run.proc.wait(timeout=20)
        finally:
            run.close()

    def test_hang_up_with_sighup_ignored_never_hangs(self):
        self.write("pts.txt", "1 2\n")
        cases = {
            "presentation_prompt": (["pts.txt"], 0),
            "help_pager": (["-h"], 3),
            "option_report_prompt": (["-k"], 9),
            "usage_pause": ([], 3),
        }
        jobs = {name: functools.partial(self.hang_up, args, STATES[name][1])
                for name, (args, _) in cases.items()}
        for name, result in side_by_side(jobs).items():
            with self.subTest(name):
                if isinstance(result, Exception):
                    raise result
                self.assertEqual(result, cases[name][1])
        self.assertEqual(self.read("PTS.SCR"), b"PLINE\r\n1.000,2.000\r\n\r\n")
