"""A run ended by SIGINT, SIGTERM or SIGHUP while it waits at a key prompt hands the terminal
back as it found it: echo and line mode on, every mode as before. The modes are read from the
pseudo-terminal itself after the run."""
import signal
import termios

from harness import PlottexTest
from terminal_harness import TerminalRun

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)

# Where a run waits for a key: the arguments, then the texts to wait for in turn with the key
# that answers each; the run is interrupted at the last text.
KEY_PROMPTS = {
    "option_report": (["-k"], [b"Press any key for syntax and help..."]),
    "usage_pause": ([], [b"Press any key to continue..."]),
    "help_prompt": (["-?"], [b"Press any key to continue...", b"x",
                             b"Press any key for help..."]),
}


class TerminalSignalTest(PlottexTest):
    def interrupt_at(self, args, steps, signal_number):
        terminal = TerminalRun(args, cwd=self.dir)
        try:
            for text, key in zip(steps[::2], steps[1::2]):
                terminal.wait_for(text)
                terminal.send(key)
            terminal.wait_for(steps[-1])
            waiting = terminal.modes()
            self.assertFalse(waiting[3] & termios.ECHO, "the prompt reads keys without echo")
            terminal.proc.send_signal(signal_number)
            code = terminal.finish()
            after = terminal.modes()
        finally:
            terminal.close()
        self.assertEqual(code, -signal_number)
        self.assertTrue(after[3] & termios.ECHO and after[3] & termios.ICANON)
        self.assertEqual(after, terminal.initial_modes)
        return terminal.output

    def test_escape_at_the_option_report_ends_with_the_terminal_as_it_was(self):
        terminal = TerminalRun(["-k"], cwd=self.dir)
        try:
            terminal.wait_for(KEY_PROMPTS["option_report"][1][-1])
            terminal.send(b"\x1b")
            self.assertEqual(terminal.finish(), 9)
            self.assertEqual(terminal.modes(), terminal.initial_modes)
        finally:
            terminal.close()

    def test_signals_at_key_prompts(self):
        for name, (args, steps) in KEY_PROMPTS.items():
            for signal_number in SIGNALS:
                with self.subTest(name, signal=signal_number.name):
                    self.interrupt_at(args, steps, signal_number)
