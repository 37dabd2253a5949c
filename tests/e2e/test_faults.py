"""Faults around a conversion on the real binary: inputs that are no regular files, script names
taken by any entry in any case (a directory, a pipe, a link, an unreadable file), a directory the user may not write, a full file system. Each
run ends with its documented message and exit code, and no file is lost or overwritten."""
import functools
import os
import pwd
import shutil
import socket
import subprocess
import tempfile
import unittest

import harness
from harness import PlottexTest, command, skip_on_windows
from test_import import import_binary


def processing(name):
    return b"Processing '" + name + b"' . . . .\n"


def not_there(name):
    return b"\a\a   Input File '" + name + b"' does not exist.  Exiting...\n"


def cannot_create(name):
    return b"\a\a   Error in opening file '" + name + b"' for mode 'wt':  Exiting...\n"


def will_not_overwrite(name):
    return b"\a\a\a   Will not overwrite existing file: '" + name + b"'.\n"


def become(user):
    os.setgroups([])
    os.setgid(user.pw_gid)
    os.setuid(user.pw_uid)


@functools.cache
def unprivileged():
    """How runs whose point is a file mode are started: (preexec_fn, None), or (None, why not)
    when they cannot be. An ordinary user is held to the modes already. Root is not, so as root
    the program runs as the user nobody, once a trial run of it shows that the switch is allowed
    and that nobody may run the binary where it was built (a build in a private folder is not)."""
    if os.geteuid() != 0:
        return None, None
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        return None, "running as root, and there is no user nobody to drop to"
    switch = functools.partial(become, nobody)
    try:
        subprocess.run(command(), preexec_fn=switch, stdin=subprocess.DEVNULL,
                       capture_output=True, start_new_session=True, timeout=30,
                       cwd=tempfile.gettempdir())
    except (subprocess.SubprocessError, OSError) as error:
        return None, f"running as root, and cannot run the program as the user nobody: {error}"
    return switch, None


class FileModeTest(PlottexTest):
    """Runs the program held to the file modes, also when the tests run as root."""

    def write(self, name, data):
        # Readable by the user the program may run as, whatever the umask.
        path = super().write(name, data)
        os.chmod(path, 0o644)
        return path

    def run_unprivileged(self, *args):
        switch, why_not = unprivileged()
        if why_not:
            self.skipTest(why_not)
        return self.run_plottex(*args, preexec_fn=switch)


class InputFaultTest(FileModeTest):
    def test_fifo_and_devices_are_not_input_files(self):
        os.mkfifo(os.path.join(self.dir, "pipe.txt"))
        # A FIFO without a writer would block an open; a device would read forever or nothing.
        for arg, shown in (("pipe.txt", b"PIPE.TXT"), ("/dev/null", b"/DEV/NULL"),
                           ("/dev/zero", b"/DEV/ZERO"), ("/dev/tty", b"/DEV/TTY")):
            with self.subTest(arg):
                run = self.run_plottex("--", arg, timeout=10)
                self.assertOutput(run, not_there(shown), 2)
                self.assertEqual(set(run.files), {"pipe.txt"})

    @skip_on_windows("runs the program as another user (setuid)")
    def test_unreadable_input_is_not_there(self):
        self.write("pts.txt", "1 2\n")
        os.chmod(self.dir, 0o777)
        os.chmod(os.path.join(self.dir, "pts.txt"), 0o200)
        run = self.run_unprivileged("pts.txt")
        self.assertOutput(run, not_there(b"PTS.TXT"), 2)
        self.assertEqual(set(run.files), {"pts.txt"})


class StandardStreamTest(PlottexTest):
    @skip_on_windows("closing descriptors before the program starts is a POSIX means")
    def test_closed_standard_streams_never_receive_the_script(self):
        # With 0 and 1 closed the input would take descriptor 0 and the script 1, where the
        # buffered messages would then be written.
        self.write("pts.txt", "1 2\n" + "bad\n" * 40 + "3 4\n")

        def close_input_and_output():
            os.close(0)
            os.close(1)

        run = self.run_plottex("-i", "pts.txt", preexec_fn=close_input_and_output)
        self.assertEqual(run.code, 0, run)
        self.assertEqual(run.files["PTS.SCR"], b"PLINE\r\n1.000,2.000\r\n3.000,4.000\r\n\r\n")


class ScriptNameFaultTest(FileModeTest):
    def test_link_to_an_existing_file_is_never_followed(self):
        self.write("pts.txt", "1 2\n")
        self.write("precious.dwg", "keep me")
        os.symlink("precious.dwg", os.path.join(self.dir, "PTS.SCR"))
        run = self.run_plottex("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") +
                          b"\a\a\a   Will not overwrite existing file: 'PTS.SCR'.\n", 9)
        self.assertEqual(run.files["precious.dwg"], b"keep me")
        self.assertEqual(os.readlink(os.path.join(self.dir, "PTS.SCR")), "precious.dwg")

    def test_link_to_a_directory_is_never_followed(self):
        self.write("pts.txt", "1 2\n")
        os.mkdir(os.path.join(self.dir, "sub"))
        os.symlink("sub/", os.path.join(self.dir, "PTS.SCR"))
        run = self.run_plottex("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") + will_not_overwrite(b"PTS.SCR"), 9)
        self.assertEqual(os.listdir(os.path.join(self.dir, "sub")), [])

    def test_any_entry_of_the_name_in_any_case_is_never_replaced(self):
        def make_socket(path):
            listener = socket.socket(socket.AF_UNIX)
            self.addCleanup(listener.close)
            here = os.getcwd()
            os.chdir(self.dir)  # a relative name: the folder's path may be longer than allowed
            try:
                listener.bind(os.path.basename(path))
            finally:
                os.chdir(here)

        makers = {"directory": os.mkdir}
        if not harness.WINDOWS:
            makers.update({"named pipe": os.mkfifo, "socket": make_socket,
                           "dangling link": lambda path: os.symlink("nowhere", path)})
        self.write("pts.txt", "1 2\n")
        for kind, make in makers.items():
            for name in ("pts.scr", "Pts.Scr", "PTS.SCR"):
                with self.subTest(kind=kind, name=name):
                    path = os.path.join(self.dir, name)
                    make(path)
                    run = self.run_plottex("pts.txt")
                    self.assertOutput(run, processing(b"PTS.TXT") + will_not_overwrite(b"PTS.SCR"),
                                      9)
                    self.assertEqual(sorted(os.listdir(self.dir)), sorted([name, "pts.txt"]))
                    os.rmdir(path) if kind == "directory" else os.remove(path)

    @skip_on_windows("runs the program as another user (setuid)")
    def test_unreadable_existing_script_is_not_overwritten(self):
        self.write("pts.txt", "1 2\n")
        self.write("PTS.SCR", "someone's script")
        os.chmod(self.dir, 0o777)
        os.chmod(os.path.join(self.dir, "PTS.SCR"), 0o200)
        run = self.run_unprivileged("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") + will_not_overwrite(b"PTS.SCR"), 9)
        self.assertEqual(run.files["PTS.SCR"], b"someone's script")

    @skip_on_windows("runs the program as another user (setuid)")
    def test_directory_not_writable(self):
        self.write("pts.txt", "1 2\n")
        os.chmod(self.dir, 0o555)
        run = self.run_unprivileged("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") + cannot_create(b"PTS.SCR"), 2,
                          err=b"   Error: Permission denied\n")
        self.assertEqual(set(run.files), {"pts.txt"})


class FullFileSystemTest(PlottexTest):
    """The current directory on a small tmpfs; skipped where mounting is not allowed."""

    def setUp(self):
        super().setUp()
        self.mount = tempfile.mkdtemp(prefix="plottex_full_")
        self.addCleanup(shutil.rmtree, self.mount, ignore_errors=True)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", self.mount],
                                 capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("cannot mount a tmpfs here: " + mounted.stderr.decode(errors="replace"))
        self.addCleanup(subprocess.run, ["umount", "-l", self.mount], capture_output=True)

    def test_no_space_left_is_an_error_not_completed(self):
        # 20000 points make a script of about 460 kB, far above the 64 kB the file system holds.
        # The input is named from the mount, both being in the temporary folder.
        source = os.path.relpath(self.write("pts.txt", "123456.789,987654.321\n" * 20000),
                                 self.mount)
        run = self.run_plottex(source, cwd=self.mount)
        self.assertOutput(run, processing(source.upper().encode()) +
                          b"\a\a   Error in writing file 'PTS.SCR':  Exiting...\n", 2,
                          err=b"   Error: No space left on device\n")
        written = os.path.getsize(os.path.join(self.mount, "PTS.SCR"))
        self.assertGreater(written, 0)
        with open(os.path.join(self.mount, "PTS.SCR"), "rb") as f:
            self.assertTrue(f.read().startswith(b"PLINE\r\n123456.789,987654.321\r\n"))

    def test_split_files_all_or_none(self):
        # The first code's file fits, the second's does not: neither is left, also when the
        # input (over 2 MiB) is read by workers.
        for count in (10000, 80000):
            with self.subTest(rows=count):
                rows = "".join(f"{500000 + i}.125,{6000000 + i}.25,101.5,"
                               f"{'A' if i < 10 else 'B'}\n" for i in range(count))
                source = os.path.relpath(self.write("pts.csv", "E,N,Z,Code\n" + rows),
                                         self.mount)
                for args in (["--split-by", "Code"], []):
                    program = [import_binary(), *args, source]
                    if harness.WINDOWS:
                        program = [command()[0], *program]
                    proc = harness.run_captured(program, cwd=self.mount, env=harness.PINNED_ENV,
                                                timeout=60, start_new_session=True)
                    self.assertEqual(proc.returncode, 3, proc)
                    self.assertIn(b".xyz: cannot write: No space left on device\n",
                                  proc.stderr.replace(b"\r\n", b"\n"))
                    self.assertEqual(os.listdir(self.mount), [])


if __name__ == "__main__":
    unittest.main()
