"""The run against what ends it from outside: a reader of standard output that goes away, a
standard output that cannot be written, a file size limit, a terminating signal in the middle of
a conversion. Messages are progress and the scripts are the product: only the script's own
faults and the signals end the run, and a script never loses a record written before the end."""
import functools
import os
import resource
import signal
import subprocess
import time
import unittest

import harness
from harness import PlottexTest

SCRIPT_2D = b"PLINE\r\n1.000,2.000\r\n3.000,4.000\r\n\r\n"


def noisy_input(points):
    """Each point followed by a line without numbers: a message per point under -i."""
    return "".join(f"{i} 2\nbad\n" for i in range(points))


def noisy_script(points):
    return b"PLINE\r\n" + b"".join(b"%d.000,2.000\r\n" % i for i in range(points)) + b"\r\n"


class OutputGoneTest(PlottexTest):
    def start(self, *args, stdout=subprocess.PIPE):
        return subprocess.Popen([harness.BINARY, *args], stdin=subprocess.DEVNULL, stdout=stdout,
                                stderr=subprocess.PIPE, cwd=self.dir, env=harness.PINNED_ENV,
                                start_new_session=True)

    def test_reader_gone_the_conversions_go_on(self):
        # As plottex -i noisy.txt | head -c 2000: megabytes of messages, their reader gone.
        self.write("noisy.txt", noisy_input(20000))
        proc = self.start("-i", "noisy.txt")
        proc.stdout.read(2000)
        proc.stdout.close()
        _, err = proc.communicate(timeout=60)
        self.assertEqual((proc.returncode, err), (0, b""))
        self.assertEqual(self.read("NOISY.SCR"), noisy_script(20000))

    def test_reader_gone_every_file_is_converted(self):
        # As plottex 'P*.TXT' | head -3.
        names = [f"p{i}.txt" for i in range(30)]
        for name in names:
            self.write(name, "1 2\n3 4\n")
        proc = self.start("P*.TXT")
        for _ in range(3):
            proc.stdout.readline()
        proc.stdout.close()
        _, err = proc.communicate(timeout=60)
        self.assertEqual((proc.returncode, err), (0, b""))
        for name in names:
            self.assertEqual(self.read(name[:-4].upper() + ".SCR"), SCRIPT_2D, name)

    def test_output_that_cannot_be_written_ends_nothing(self):
        self.write("noisy.txt", noisy_input(2000))
        with open("/dev/full", "wb") as full:
            proc = self.start("-i", "noisy.txt", stdout=full)
            _, err = proc.communicate(timeout=60)
        self.assertEqual((proc.returncode, err), (0, b""))
        self.assertEqual(self.read("NOISY.SCR"), noisy_script(2000))


class FileSizeLimitTest(PlottexTest):
    def test_file_size_limit_is_a_write_error(self):
        # ulimit -f: the script may not grow beyond 64 kB, and 20000 points need 260 kB.
        self.write("pts.txt", "1 2\n" * 20000)

        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (65536, 65536))

        run = self.run_plottex("pts.txt", preexec_fn=limit_file_size)
        self.assertOutput(run, b"Processing 'PTS.TXT' . . . .\n"
                          b"\a\a   Error in writing file 'PTS.SCR':  Exiting...\n", 2,
                          err=b"   Error: File too large\n")
        self.assertTrue(run.files["PTS.SCR"].startswith(b"PLINE\r\n1.000,2.000\r\n"))


def as_user_started(signal_number):
    """The signal as a job started at a shell prompt gets it, without a core file for SIGQUIT."""
    signal.signal(signal_number, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class SignalMidConversionTest(PlottexTest):
    def test_signal_leaves_the_records_before_it(self):
        # Big enough that the conversion runs for a while after its first 256 KiB are written.
        lines = 4 * 1000 * 1000
        record = b"1.000,2.000\r\n"
        self.write("pts.txt", b"1 2\n" * lines)
        script = os.path.join(self.dir, "PTS.SCR")
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=signal_number.name):
                if os.path.exists(script):
                    os.remove(script)
                proc = subprocess.Popen([harness.BINARY, "pts.txt"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, cwd=self.dir,
                                        env=harness.PINNED_ENV, start_new_session=True,
                                        preexec_fn=functools.partial(as_user_started,
                                                                     signal_number))
                deadline = time.monotonic() + 30
                while not (os.path.exists(script) and os.path.getsize(script) > 0):
                    self.assertLess(time.monotonic(), deadline, "no script written")
                    time.sleep(0.001)
                # Stopped in the middle, the script on disk holds the buffers written so far;
                # the records converted since wait in the buffer.
                proc.send_signal(signal.SIGSTOP)
                time.sleep(0.05)  # a stop takes effect asynchronously
                if proc.poll() is not None:
                    self.skipTest("the conversion ended before it could be stopped")
                on_disk = os.path.getsize(script)
                proc.send_signal(signal_number)
                proc.send_signal(signal.SIGCONT)
                self.assertEqual(proc.wait(timeout=60), -signal_number)
                with open(script, "rb") as f:
                    written = f.read()
                self.assertGreater(len(written), on_disk, "the buffered records were lost")
                self.assertTrue(written.startswith(b"PLINE\r\n"))
                body = written[len(b"PLINE\r\n"):]
                self.assertEqual(len(body) % len(record), 0, "cut inside a record")
                self.assertLess(len(body) // len(record), lines, "the conversion went on")
                self.assertEqual(body, record * (len(body) // len(record)))


def companion(name):
    """The path of a companion program beside plottex (plottex-import, plottex-preview)."""
    return os.path.join(os.path.dirname(harness.BINARY), name)


def split_input(codes, lines_per_code):
    """A header and lines_per_code points of each of codes codes, in turn: every file of
    --split-by is started by the first round."""
    rows = [f"{500000 + i}.5,{6000000 + i}.25,{i % 100}.5,C{i % codes}\n"
            for i in range(codes * lines_per_code)]
    return ("E,N,Z,Code\n" + "".join(rows)).encode()


@harness.skip_on_windows("POSIX signals and resource limits")
class CompanionInterruptionTest(PlottexTest):
    """plottex-import and plottex-preview as plottex: a terminating signal leaves no file of
    theirs, a signal ignored when they start stays ignored, a file size limit is a write error,
    and a split into more files than descriptors allowed works."""

    CODES = 400  # more files than the handlers of the companions once kept room for

    def start_split(self, preexec_fn=None):
        """plottex-import --split-by Code reading a pipe, once every file is started."""
        proc = subprocess.Popen([companion("plottex-import"), "-q", "--split-by", "Code", "-"],
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, cwd=self.dir, env=harness.PINNED_ENV,
                                start_new_session=True, preexec_fn=preexec_fn)
        self.addCleanup(proc.kill)
        # Beyond the lines read ahead before any point is written.
        proc.stdin.write(split_input(self.CODES, 20))
        proc.stdin.flush()
        deadline = time.monotonic() + 60
        while sum(name.endswith(".tmp") for name in os.listdir(self.dir)) < self.CODES:
            self.assertIsNone(proc.poll(), proc.stderr.read())
            self.assertLess(time.monotonic(), deadline, "the files were not started")
            time.sleep(0.01)  # a polling interval, not a wait for the result
        return proc

    def test_terminating_signals_leave_no_file(self):
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=signal_number.name):
                proc = self.start_split(functools.partial(as_user_started, signal_number))
                proc.send_signal(signal_number)
                self.assertEqual(proc.wait(timeout=60), -signal_number)
                proc.stdin.close()
                proc.stderr.close()
                self.assertEqual(os.listdir(self.dir), [])

    def test_signal_while_the_files_are_named_leaves_none(self):
        # Stopped while it gives the files their names, some named and some not, then ended.
        codes = 3000
        self.write("pts.csv", split_input(codes, 2))
        proc = subprocess.Popen([companion("plottex-import"), "-q", "--split-by", "Code",
                                 "pts.csv"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, cwd=self.dir, env=harness.PINNED_ENV,
                                start_new_session=True)
        self.addCleanup(proc.kill)
        deadline = time.monotonic() + 60
        while not any(name.endswith(".xyz") for name in os.listdir(self.dir)):
            if proc.poll() is not None or time.monotonic() > deadline:
                self.skipTest("the run ended before it could be stopped")
        proc.send_signal(signal.SIGSTOP)
        time.sleep(0.05)  # a stop takes effect asynchronously
        if not any(name.endswith(".tmp") for name in os.listdir(self.dir)):
            proc.send_signal(signal.SIGCONT)
            self.skipTest("every file was named before the run could be stopped")
        proc.send_signal(signal.SIGINT)
        proc.send_signal(signal.SIGCONT)
        self.assertEqual(proc.wait(timeout=60), -signal.SIGINT)
        self.assertEqual(os.listdir(self.dir), ["pts.csv"])

    def test_signal_ignored_at_the_start_stays_ignored(self):
        # As nohup and a shell's background job start the run.
        def ignoring(signal_number):
            signal.signal(signal_number, signal.SIG_IGN)

        for signal_number in (signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=signal_number.name):
                proc = self.start_split(functools.partial(ignoring, signal_number))
                proc.send_signal(signal_number)
                proc.stdin.write(split_input(self.CODES, 1)[len("E,N,Z,Code\n"):])
                proc.stdin.close()
                self.assertEqual((proc.wait(timeout=60), proc.stderr.read()), (0, b""))
                proc.stderr.close()
                names = os.listdir(self.dir)
                self.assertEqual(len(names), self.CODES)
                self.assertTrue(all(name.endswith(".xyz") for name in names), names)
                for name in names:
                    os.remove(os.path.join(self.dir, name))

    def test_signals_on_every_cpu_leave_no_file(self):
        # An input big enough for workers, stopped once its split files are begun.
        self.write("big.csv", split_input(self.CODES, 1000))
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=signal_number.name):
                proc = subprocess.Popen([companion("plottex-import"), "-q", "--split-by", "Code",
                                         "big.csv"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        cwd=self.dir, env=harness.PINNED_ENV,
                                        start_new_session=True)
                self.addCleanup(proc.kill)
                deadline = time.monotonic() + 60
                while not any(name.endswith(".tmp") for name in os.listdir(self.dir)):
                    if proc.poll() is not None or time.monotonic() > deadline:
                        self.skipTest("the run ended before it could be stopped")
                proc.send_signal(signal.SIGSTOP)
                proc.send_signal(signal_number)
                proc.send_signal(signal.SIGCONT)
                self.assertEqual(proc.wait(timeout=60), -signal_number)
                self.assertEqual(os.listdir(self.dir), ["big.csv"])

    def test_file_size_limit_is_a_write_error(self):
        # ulimit -f 64: the output may not grow beyond 64 KiB, and needs about 400 KiB (the
        # second input, over 2 MiB, is read by workers on a machine of several cpus).
        self.write("pts.csv", split_input(1, 12000))
        self.write("big.csv", split_input(1, 100000))
        self.write("pts.scr", b"PLINE\r\n" +
                   b"".join(b"%d.000,%d.000\r\n" % (i, i % 997) for i in range(100000)) + b"\r\n")

        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (65536, 65536))

        for program, args, code, err in (
                ("plottex-import", ["pts.csv"], 3,
                 b"plottex-import: pts.csv: pts.xyz: cannot write: File too large\n"),
                ("plottex-import", ["--split-by", "Code", "pts.csv"], 3,
                 b"plottex-import: pts.csv: PTS_C0.xyz: cannot write: File too large\n"),
                ("plottex-import", ["big.csv"], 3,
                 b"plottex-import: big.csv: big.xyz: cannot write: File too large\n"),
                ("plottex-import", ["--split-by", "Code", "big.csv"], 3,
                 b"plottex-import: big.csv: BIG_C0.xyz: cannot write: File too large\n"),
                ("plottex-preview", ["--no-merge", "pts.scr", "pts.svg"], 1,
                 b"plottex-preview: pts.svg: cannot write: File too large\n")):
            with self.subTest(program=program, args=args):
                proc = subprocess.run([companion(program), *args], capture_output=True,
                                      cwd=self.dir, env=harness.PINNED_ENV, timeout=60,
                                      start_new_session=True, preexec_fn=limit_file_size)
                self.assertEqual(proc.returncode, code, proc)
                self.assertTrue(proc.stderr.startswith(err), proc.stderr)
                self.assertEqual(sorted(os.listdir(self.dir)), ["big.csv", "pts.csv", "pts.scr"])

    def test_reader_gone_is_a_write_error(self):
        # As plottex-import -o - pts.csv | head -c 100: the output is not whole, and says so,
        # also when workers read the input.
        for rows in (30000, 100000):
            with self.subTest(rows=rows):
                self.write("pts.csv", split_input(1, rows))
                proc = subprocess.Popen([companion("plottex-import"), "-q", "-o", "-", "pts.csv"],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, cwd=self.dir,
                                        env=harness.PINNED_ENV, start_new_session=True)
                proc.stdout.read(100)
                proc.stdout.close()
                _, err = proc.communicate(timeout=60)
                self.assertEqual((proc.returncode, err),
                                 (3, b"plottex-import: pts.csv: standard output: cannot write: "
                                     b"Broken pipe\n"))

    def test_more_files_than_descriptors(self):
        self.write("pts.csv", split_input(300, 3))

        def few_descriptors():
            resource.setrlimit(resource.RLIMIT_NOFILE, (24, 24))

        proc = subprocess.run([companion("plottex-import"), "-q", "--split-by", "Code",
                               "pts.csv"], capture_output=True, cwd=self.dir,
                              env=harness.PINNED_ENV, timeout=60, start_new_session=True,
                              preexec_fn=few_descriptors)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        self.assertEqual(len(os.listdir(self.dir)), 301)
        self.assertEqual(self.read("PTS_C299.xyz"),
                         b"500299.5,6000299.25,99.5\n500599.5,6000599.25,99.5\n"
                         b"500899.5,6000899.25,99.5\n")


if __name__ == "__main__":
    unittest.main()
