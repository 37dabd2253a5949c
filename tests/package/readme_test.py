"""The README's examples run as written. Every shell block marked with the line
`<!-- runnable -->` before it runs in a temporary folder that holds a copy of examples/ and
`build`, a link to this build folder, with the built programs first on the PATH, HOME in the
temporary folder and no controlling terminal. A block whose lines begin with "$ " is a
transcript: each command must end with status 0 and print what the lines after it show
(standard output and error together, as they come; a line "..." stands for any lines, and a
command with no lines after it may print anything); any other block is a script whose every
line must end with status 0.

Usage: readme_test.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = BUILD_DIR = None
MARK = "<!-- runnable -->"


def runnable_blocks(text):
    """(line number, lines) of every marked block."""
    lines = text.split("\n")
    blocks = []
    for number, line in enumerate(lines):
        if line.strip() != MARK:
            continue
        start = number + 1
        while lines[start].strip() == "":
            start += 1
        if not lines[start].startswith("```"):
            raise AssertionError(f"README.md:{number + 1}: the mark is not before a block")
        end = lines.index("```", start + 1)
        blocks.append((start + 2, lines[start + 1:end]))
    return blocks


def transcript(lines):
    """[(command, lines shown after it or None)] of a block of "$ " lines."""
    steps = []
    for line in lines:
        if line.startswith("$ "):
            steps.append([line[2:], []])
        else:
            steps[-1][1].append(line)
    return [(command, shown or None) for command, shown in steps]


def shown_pattern(shown):
    """A pattern of what a transcript shows: its lines as they are, "..." any lines."""
    return "".join(r"(?:.*\n)*?" if line == "..." else re.escape(line) + r"\n" for line in shown)


class ReadmeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(SOURCE_DIR, "README.md")) as f:
            cls.blocks = runnable_blocks(f.read())

    def folder(self):
        """A temporary folder of its own for a block, as the docstring says; removed after the
        test."""
        work = tempfile.mkdtemp(prefix="plottex_readme_")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        for name in os.listdir(os.path.join(SOURCE_DIR, "examples")):
            source = os.path.join(SOURCE_DIR, "examples", name)
            if os.path.isfile(source):
                shutil.copy(source, work)
        os.symlink(BUILD_DIR, os.path.join(work, "build"))
        os.mkdir(os.path.join(work, "home"))
        return work

    def sh(self, command, work):
        env = {"PATH": BUILD_DIR + ":/usr/bin:/bin", "HOME": os.path.join(work, "home"),
               "LC_ALL": "C.UTF-8", "TERM": "xterm"}
        if "TMPDIR" in os.environ:
            env["TMPDIR"] = os.environ["TMPDIR"]
        return subprocess.run(["sh", "-c", command], cwd=work, env=env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=120, start_new_session=True)

    def test_the_marked_blocks_run_as_written(self):
        # The examples of the top, of Usage (the export, the split into blocks, the levels),
        # the installation for one user and its removal.
        self.assertGreaterEqual(len(self.blocks), 5)
        for number, lines in self.blocks:
            with self.subTest(line=number):
                work = self.folder()
                steps = (transcript(lines) if lines[0].startswith("$ ")
                         else [(line, None) for line in lines if line.strip()])
                for command, shown in steps:
                    proc = self.sh(command, work)
                    out = proc.stdout.decode("utf-8", "replace")
                    self.assertEqual(proc.returncode, 0, f"{command}\n{out}")
                    if shown is not None:
                        self.assertTrue(re.match(shown_pattern(shown) + r"\Z", out),
                                        f"{command}\n--- printed:\n{out}--- shown:\n"
                                        + "\n".join(shown))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    SOURCE_DIR, BUILD_DIR = (os.path.abspath(a) for a in sys.argv[1:3])
    unittest.main(argv=sys.argv[:1], verbosity=2)
