"""Hostile input files on the real binary: garbage, NUL bytes, huge lines, only CRs or Ctrl-Z,
invalid UTF-8, numbers beyond the double range, ten million lines. The program must not crash,
must give the result a small model of the input format predicts, and must use flat memory."""
import os
import random
import re
import subprocess
import sys

import harness
from harness import PlottexTest

DBL_MAX = sys.float_info.max
DELIMITERS = re.compile(rb"[ '\",\t\n]+")
NUMBER = re.compile(rb"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


# Starts the program from a small process of its own and writes the program's peak resident
# size to a file: a child forked straight from the test would count the test's memory as well.
MEASURE = """
import os, sys
pid = os.fork()
if pid == 0:
    os.execv(sys.argv[2], sys.argv[2:])
_, status, usage = os.wait4(pid, 0)
with open(sys.argv[1], "w") as f:
    f.write(str(usage.ru_maxrss))
sys.exit(os.waitstatus_to_exitcode(status))
"""


def token_value(token):
    if token[:1] in (b"+", b"-") and token[1:4] in (b"INF", b"NAN"):
        value = float("inf") if token[1:4] == b"INF" else float("nan")
        return -value if token[:1] == b"-" else value
    match = NUMBER.match(token)
    if not match:
        return 0.0
    value = float(match.group(0))
    return value if abs(value) != float("inf") else (DBL_MAX if value > 0 else -DBL_MAX)


def fixed3(value):
    return b"%.3f" % value


def model(data, three_d=False, ignore=False):
    """What a conversion gives for data: the script's point lines, the problem lines printed,
    and whether the run ended at a problem (the quit policy) rather than completing."""
    text = data.split(b"\x1a", 1)[0].replace(b"\r", b"")
    lines, problems = [], []
    position = 0
    while position < len(text):
        end = text.find(b"\n", position, position + 134)
        end = min(position + 134, len(text)) if end < 0 else end + 1
        piece, position = text[position:end], end
        if piece[:1] == b"\n":
            continue
        visible = piece.split(b"\0", 1)[0]
        tokens = [t for t in DELIMITERS.split(visible) if t]
        needed = 3 if three_d else 2
        if len(tokens) < needed:
            message = [b"   Bad data in line", b"   No \"y\" data in line",
                       b"   No \"z\" data in line"][len(tokens)]
        else:
            values = [token_value(t) for t in tokens[:needed]]
            if all(abs(v) != float("inf") and v == v for v in values):
                lines.append(b",".join(fixed3(v) for v in values) + b"\r\n")
                continue
            message = b"   Bad number in line"
        copy = visible.split(b"\n", 1)[0]
        if ignore:
            problems.append(message + b" '" + copy + b"': Skipping & Continuing...\n")
            continue
        problems.append(b"\a" + message + b" '" + copy + b"': Exiting...\n")
        return lines, problems, True
    return lines, problems, False


class HostileInputTest(PlottexTest):
    slow = True  # fuzz-like garbage and a run of ten million lines

    def convert(self, data, *options, expected=None):
        """Runs the conversion of data as PTS.TXT and checks the whole result against the model
        (or against expected, the model's answer given beforehand). Returns the run's peak
        resident size in kilobytes."""
        self.write("pts.txt", data)
        usage_file = os.path.join(self.dir, "usage")
        with open(os.path.join(self.dir, "out"), "wb+") as out, \
                open(os.path.join(self.dir, "err"), "wb+") as err:
            code = subprocess.run([sys.executable, "-c", MEASURE, usage_file,
                                   *harness.command(*options, "pts.txt")],
                                  cwd=self.dir, env=harness.PINNED_ENV,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                  start_new_session=True, timeout=300).returncode
            out.seek(0)
            err.seek(0)
            output, errors = out.read(), err.read()
            if harness.WINDOWS:
                output = harness.from_text_mode(self, output)
                errors = harness.from_text_mode(self, errors)
        with open(usage_file) as f:
            peak_kb = int(f.read())
        flags = "".join(options)
        lines, problems, ended = expected or model(data, three_d="3" in flags, ignore="i" in flags)
        expected_out = harness.BANNER + b"Processing 'PTS.TXT' . . . .\n" + b"".join(problems)
        if not ended:
            expected_out += b"   ... completed.\nAll processing completed.\n"
        self.assertEqual(output, expected_out)
        self.assertEqual(errors, b"")
        self.assertEqual(code, 8 if ended else 0)
        script = self.read("PTS.SCR")
        self.assertTrue(script == b"PLINE\r\n" + b"".join(lines) + (b"" if ended else b"\r\n"),
                        "the script differs from the model's")
        for name in ("PTS.SCR", "out", "err", "usage"):
            os.remove(os.path.join(self.dir, name))
        return peak_kb

    def test_binary_garbage(self):
        generator = random.Random(20261222)
        for size in (1000, 100_000, 1_000_000):
            with self.subTest(size=size):
                self.convert(generator.randbytes(size))

    def test_binary_garbage_under_the_ignore_policy(self):
        generator = random.Random(1991)
        for size in (1000, 100_000, 1_000_000):
            with self.subTest(size=size):
                self.convert(generator.randbytes(size), "-i")
                self.convert(generator.randbytes(size), "-i3")

    def test_garbage_of_number_pieces(self):
        # Bytes drawn mostly from what numbers and delimiters are made of, so that most pieces
        # hold tokens that read as numbers, and some hold too few or infinite ones.
        alphabet = (b"0123456789" * 3 + b".eE+-" * 2 + b" ,'\"\t" * 2 + b"\n" * 3 +
                    b"INFA\0\r\xff\x80")
        generator = random.Random(7)
        data = bytes(generator.choice(alphabet) for _ in range(300_000))
        self.convert(data)
        self.convert(data, "-i")
        self.convert(data, "-i3")

    def test_small_hostile_files(self):
        cases = {
            "nul_ends_the_line": b"1 2\n3\x00 4\n5 6\n",
            "nul_after_two_numbers": b"1 2\x00zzz\n",
            "only_crs": b"\r" * 100_000,
            "only_ctrl_z": b"\x1a" * 1000,
            "ctrl_z_ends_input": b"1 2\n\x1a3 4\n",
            "no_final_newline": b"1 2\n3 4",
            "invalid_utf8_tokens": b"\xff\xfe 1\n\xc3\x28,\xed\xa0\x80\n",
            "invalid_utf8_in_message": b"1 2\n\xc3\x28\xa0\n",
            "largest_and_beyond": b"1.7976931348623157e308 -1e309\n1e400,-1e-400\n",
            "tiny_and_subnormal": b"4.9e-324 2.2250738585072014e-308\n",
            "long_digit_string": b"1" * 120 + b" 2\n",
            "infinity_is_a_problem": b"1 2\n-INF 3\n",
            "only_delimiters": b"1 2\n ,'\"\t\n",
        }
        for name, data in cases.items():
            with self.subTest(name):
                self.convert(data)

    def test_lines_of_megabytes_are_read_in_pieces(self):
        # 134 is not a multiple of 4, so the pieces cut tokens and pair the numbers anew.
        self.convert(b"1,2," * 500_000 + b"\n" + b" " * 3_000_000 + b"5 6\n")
        # One token of two megabytes: every piece is a lone number, reported and passed over.
        self.convert(b"7" * 2_000_000 + b" 8\n", "-i")

    @harness.skip_on_windows("the peak memory measured would be wine's")
    def test_ten_million_lines_in_flat_memory(self):
        small = self.convert(b"1.5,-2.25\n" * 1000)
        lines = 10_000_000
        big = self.convert(b"1.5,-2.25\n" * lines, expected=([b"1.500,-2.250\r\n" * lines], [], False))
        self.assertLess(big, small + 16 * 1024,
                        "peak memory grows with the input")


class HostileCommandLineTest(PlottexTest):
    @harness.skip_on_windows("a command line holds at most 32767 characters")
    def test_more_arguments_than_a_short_counts(self):
        self.write("pts.txt", "1 2\n")
        run = self.run_plottex(*["-p"] * 40_000, "pts.txt")
        self.assertOutput(run, b"Processing 'PTS.TXT' . . . .\n   ... completed.\n"
                          b"All processing completed.\n", 0)

    def test_names_too_long_for_the_system(self):
        for name in ("x" * 5000 + ".txt", "d/" * 3000 + "pts.txt"):
            with self.subTest(length=len(name)):
                run = self.run_plottex(name)
                self.assertOutput(run, b"\a\a   Input File '" + name.upper().encode() +
                                  b"' does not exist.  Exiting...\n", 2)
