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


if __name__ == "__main__":
    unittest.main()
