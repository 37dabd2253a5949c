"""Runs the real plottex binary the way a batch job does: in a fresh directory, with no
controlling terminal (a new session), given standard input bytes, and keeps everything it did."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BINARY = None  # set by run.py
# Set by run.py for a Windows .exe, which runs under wine: its standard streams are in text
# mode (every "\n" goes out as CR LF) and a directory lists its names in the order Windows
# gives them.
WINDOWS = False

BANNER = (b"\n   PLOTTEX :  ASCII to Script File Conversion Utility   V2.1   06-01-91"
          b"\n   Copyright (C) 1991 The plottex developers"
          b"\n   All rights reserved.  'plottex -h' for help\n\n")

PINNED_ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "TERM": "xterm"}


def with_wine_session(env):
    """env with the caller's wine session added: its prefix, its debug setting, HOME, and the
    TMPDIR under which its persistent server keeps its socket (a wine run that looks elsewhere
    starts a second server on the same prefix)."""
    env = dict(env)
    for name in ("WINEPREFIX", "WINEDEBUG", "HOME", "TMPDIR"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env


def use_windows_binary():
    """Runs BINARY through wine from now on, in the prefix and server the caller set up."""
    global WINDOWS
    WINDOWS = True
    PINNED_ENV.update(with_wine_session({}))


def command(*args):
    """The command line that runs the program with args."""
    if WINDOWS:
        return [shutil.which("wine", path=PINNED_ENV["PATH"]), BINARY, *args]
    return [BINARY, *args]


# Under wine, now and then a process ends as it starts, with status 1 and not a byte on either
# stream: three times in 21,000 starts, 30 at a time, one of them a program that only writes a
# line and returns 2. No run of these programs ends so (each status 1 of theirs comes with its
# message), so such a run is wine's, and it is made again.
WINE_FALSE_START_TRIES = 3


def is_wine_false_start(argv, proc):
    """Whether wine ended the run as it started; if so, says so on stderr, so that a log shows
    every such run."""
    false_start = (os.path.basename(argv[0]).startswith("wine") and proc.returncode == 1 and
                   not proc.stdout and not proc.stderr)
    if false_start:
        note_wine_false_start(argv)
    return false_start


def note_wine_false_start(argv):
    sys.stderr.write(f"wine ended {' '.join(argv[1:2])} as it started (status 1, nothing "
                     "written)\n")


def run_captured(argv, **kwargs):
    """subprocess.run with both streams captured; a run under wine that wine ended as it
    started is made again, twice at most."""
    for _ in range(WINE_FALSE_START_TRIES):
        proc = subprocess.run(argv, capture_output=True, **kwargs)
        if not is_wine_false_start(argv, proc):
            break
    return proc


def skip_on_windows(reason):
    """Marks a test that needs a POSIX means (rlimits, signals, modes, links) as Linux only."""
    return unittest.skipIf(WINDOWS, "on Windows: " + reason)


def listing(directory):
    """The names of directory in the order the program's system lists them: as readdir gives
    them, or on Windows (NTFS, and wine) by name, letter case ignored."""
    names = os.listdir(directory)
    return sorted(names, key=str.upper) if WINDOWS else names


def from_text_mode(test, stream):
    """A Windows stream as the Linux binary writes it: each CR LF as "\n", after checking that
    no line feed went out without its carriage return."""
    test.assertIsNone(re.search(rb"(?<!\r)\n", stream), stream)
    return stream.replace(b"\r\n", b"\n")


class Run:
    """What one run left: exit code, the two streams, and the files of its directory."""

    def __init__(self, code, out, err, files):
        self.code = code
        self.out = out
        self.err = err
        self.files = files

    def __repr__(self):
        return f"Run(code={self.code}, out={self.out!r}, err={self.err!r})"


def refuse_temporary_paths(args):
    """Fails a test that hands the program a path under the temporary folder: the program reads
    every '-' of an argument as '/', and the contributor's temporary folder may hold one. Tests
    run the program in their own folder and pass names relative to it."""
    top = os.fsencode(tempfile.gettempdir()).rstrip(b"/") + b"/"
    for arg in args:
        if os.fsencode(arg).startswith(top):
            raise AssertionError(f"a path under the temporary folder as argument: {arg!r}")


def remove_tree(path):
    """Removes a test's folder, also where a test took away its write permission."""
    if os.path.isdir(path):
        os.chmod(path, 0o700)
    # Top down: each folder is opened up before the walk goes into it.
    for root, dirs, _ in os.walk(path):
        for name in dirs:
            folder = os.path.join(root, name)
            if not os.path.islink(folder):
                os.chmod(folder, 0o700)
    shutil.rmtree(path, ignore_errors=True)


def read_even_unreadable(path):
    """The bytes of a file, also of one a test made unreadable to its owner (the contributor
    who runs the tests, when not root): its mode is restored afterwards."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except PermissionError:
        mode = os.stat(path).st_mode
        os.chmod(path, mode | 0o400)
        try:
            with open(path, "rb") as f:
                return f.read()
        finally:
            os.chmod(path, mode)


class PlottexTest(unittest.TestCase):
    """A test case with its own temporary directory, removed afterwards."""

    slow = False  # a long run: ctest labels the class slow, outside the edit loop

    def setUp(self):
        # The name holds no '-', but the temporary folder's path may: see
        # refuse_temporary_paths.
        self.dir = tempfile.mkdtemp(prefix="plottex_e2e_")
        # A clean-up, not tearDown: it also runs when a subclass's setUp skips or fails, and
        # after the clean-ups the test adds (such as ending a run still going in the folder).
        self.addCleanup(remove_tree, self.dir)

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return path

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def files(self):
        found = {}
        for root, _, names in os.walk(self.dir):
            for name in names:
                path = os.path.join(root, name)
                rel = os.path.relpath(path, self.dir)
                if os.path.islink(path) or not os.path.isfile(path):
                    found[rel] = None
                else:
                    found[rel] = read_even_unreadable(path)
        return found

    def run_plottex(self, *args, stdin=b"", cwd=None, timeout=30, preexec_fn=None):
        refuse_temporary_paths(args)
        proc = run_captured(command(*args), input=stdin, cwd=cwd or self.dir, env=PINNED_ENV,
                            timeout=timeout, start_new_session=True, preexec_fn=preexec_fn)
        out, err = proc.stdout, proc.stderr
        if WINDOWS:
            out, err = from_text_mode(self, out), from_text_mode(self, err)
        return Run(proc.returncode, out, err, self.files())

    def assertOutput(self, run, body, code, err=b""):
        """The whole stdout is the banner followed by body; stderr and the exit code as given."""
        self.assertEqual(run.out, BANNER + body, run)
        self.assertEqual(run.err, err, run)
        self.assertEqual(run.code, code, run)
