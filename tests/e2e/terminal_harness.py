"""Runs the real plottex binary on a pseudo-terminal that is its controlling terminal, as a
user at a console runs it, and reads back both what it wrote and the terminal's modes."""
import fcntl
import os
import select
import struct
import subprocess
import termios
import time

import harness


class TerminalRun:
    """A running program on its own pseudo-terminal (80 x 25)."""

    def __init__(self, args, cwd, env=None):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.slave_name = os.ttyname(slave)
        self.output = b""
        self.initial_modes = tuple(termios.tcgetattr(slave)[:4])  # before the program runs

        def become_terminal_owner():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen([harness.BINARY, *args], cwd=cwd,
                                     env=env or harness.PINNED_ENV, stdin=slave, stdout=slave,
                                     stderr=slave, preexec_fn=become_terminal_owner)
        # The test keeps a descriptor of the slave, so that the modes can be read after the
        # program has gone and the pseudo-terminal is not torn down under the reader.
        self.slave = slave

    def send(self, data):
        os.write(self.master, data)

    def read_available(self, wait=0.05):
        while True:
            ready, _, _ = select.select([self.master], [], [], wait)
            if not ready:
                return
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk

    def wait_for(self, text, timeout=10):
        """Reads until the output holds text; fails after timeout seconds."""
        deadline = time.monotonic() + timeout
        while text not in self.output:
            if time.monotonic() > deadline:
                raise AssertionError(f"{text!r} never came; output {self.output[-2000:]!r}")
            self.read_available()

    def finish(self, timeout=10):
        """Waits for the end of the run, reading all it writes. Returns the exit status as
        subprocess gives it (negative for a signal)."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                self.proc.kill()
                raise AssertionError(f"the run did not end; output {self.output[-2000:]!r}")
            self.read_available()
        self.read_available()
        return self.proc.returncode

    def modes(self):
        """The terminal's modes now: (iflag, oflag, cflag, lflag)."""
        attributes = termios.tcgetattr(self.slave)
        return tuple(attributes[:4])

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)
        os.close(self.slave)
