"""Runs the real plottex binary in a pseudo-terminal of 80 x 25 that is its controlling terminal,
and reads what it draws with a real terminal emulator (pyte)."""
import copy
import fcntl
import os
import select
import signal
import struct
import subprocess
import termios
import time

import pyte

import harness

ALTERNATE_SCREEN = 1049 << 5  # pyte's number for private mode 1049


class Emulator(pyte.Screen):
    """pyte's screen with the alternate screen of xterm (private mode 1049): entering saves the
    cursor and the normal screen and shows a cleared one; leaving brings both back."""

    def __init__(self, columns, lines):
        super().__init__(columns, lines)
        self.saved = None
        self.normal_display_at_entry = None

    def set_mode(self, *modes, **kwargs):
        if kwargs.get("private") and 1049 in modes:
            self.saved = (copy.deepcopy(self.buffer), self.cursor.x, self.cursor.y)
            self.normal_display_at_entry = list(self.display)
            self.erase_in_display(2)
            modes = tuple(m for m in modes if m != 1049)
        super().set_mode(*modes, **kwargs)

    def reset_mode(self, *modes, **kwargs):
        if kwargs.get("private") and 1049 in modes:
            if self.saved:
                buffer, x, y = self.saved
                self.buffer.clear()
                self.buffer.update(buffer)
                self.cursor.x, self.cursor.y = x, y
                self.dirty.update(range(self.lines))
                self.saved = None
            modes = tuple(m for m in modes if m != 1049)
        super().reset_mode(*modes, **kwargs)

    @property
    def in_alternate_screen(self):
        return self.saved is not None


def become_foreground_job():
    """In the child: take the pty as controlling terminal, with the signal dispositions of a job
    a user starts at a shell prompt. A test runner started in the background of a script has
    SIGINT and SIGQUIT ignored, and an ignored signal stays ignored across exec."""
    for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP, signal.SIGTSTP):
        signal.signal(number, signal.SIG_DFL)
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class TerminalRun:
    """One run of the binary at a terminal. Standard output goes to the terminal too unless
    stdout_path is given. command, when given, is run in place of the binary (args unused); env
    replaces the pinned environment."""

    def __init__(self, args, cwd, stdout_path=None, command=None, env=None):
        harness.refuse_temporary_paths(args)
        self.master, self.slave = os.openpty()
        self.received = bytearray()  # every byte the terminal was sent
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.screen = Emulator(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        self.started = time.monotonic()
        stdout = open(stdout_path, "wb") if stdout_path else self.slave
        self.proc = subprocess.Popen(
            command or [harness.BINARY, *args], stdin=self.slave, stdout=stdout, stderr=self.slave,
            cwd=cwd, env=harness.PINNED_ENV if env is None else env, start_new_session=True,
            preexec_fn=become_foreground_job)
        if stdout_path:
            stdout.close()

    def pump(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            self.received += data
            self.stream.feed(data)

    def wait_for(self, what, predicate, timeout=30):
        """Reads the terminal until predicate(screen) holds; fails after timeout seconds."""
        deadline = time.monotonic() + timeout
        while not predicate(self.screen):
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}:\n" +
                                     "\n".join(self.screen.display))
            self.pump(0.05)

    def ended_blank_under_wine(self):
        """Whether wine ended the run as it started (see harness.is_wine_false_start): status 1,
        and nothing drawn on the screen."""
        false_start = (harness.WINDOWS and self.proc.poll() == 1 and
                       not any(line.strip() for line in self.screen.display))
        if false_start:
            harness.note_wine_false_start(self.proc.args)
        return false_start

    def send(self, data):
        os.write(self.master, data)

    def finish(self, timeout=30):
        """Waits for the process to end, reading everything it drew; returns its exit code."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                self.proc.kill()
                raise AssertionError("the run did not end")
            self.pump(0.05)
        while select.select([self.master], [], [], 0.05)[0]:
            self.pump(0)
        return self.proc.returncode

    def resize(self, lines, columns):
        """Resizes the terminal as a user dragging its window would: the emulator and the pty,
        whose kernel then sends SIGWINCH to the run."""
        self.screen.resize(lines, columns)
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))

    def local_modes(self):
        return termios.tcgetattr(self.slave)[3]

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)
        os.close(self.slave)
