"""plottex-import, the real binary: exports of survey and GIS software made into the plain
files plottex reads, and plottex's scripts of them; its refusals, messages and exit statuses."""
import os
import subprocess

import harness
from harness import PINNED_ENV, PlottexTest


def import_binary():
    name = "plottex-import.exe" if harness.WINDOWS else "plottex-import"
    return os.path.join(os.path.dirname(harness.BINARY), name)


class ImportTest(PlottexTest):
    """Runs plottex-import in the test's folder, without a terminal."""

    def run_import(self, *args, stdin=b""):
        harness.refuse_temporary_paths(args)
        program = [import_binary(), *args]
        if harness.WINDOWS:
            program = [harness.command()[0], *program]
        proc = subprocess.run(program, input=stdin, capture_output=True, cwd=self.dir,
                              env=PINNED_ENV, timeout=60, start_new_session=True)
        out, err = proc.stdout, proc.stderr
        if harness.WINDOWS:
            err = err.replace(b"\r\n", b"\n")
        return harness.Run(proc.returncode, out, err, self.files())


class CommandLineTest(ImportTest):
    def test_help_and_version(self):
        run = self.run_import("--help")
        self.assertEqual(run.code, 0, run)
        self.assertTrue(run.out.startswith(b"Usage: plottex-import [OPTION]... FILE...\n"), run)
        run = self.run_import("-V")
        self.assertEqual((run.code, run.out, run.err), (0, b"plottex-import 2.1\n", b""))

    def test_usage_errors_end_with_status_2(self):
        for args, message in [((), b"no input file named"),
                              (("--bogus", "a.txt"), b"unknown option '--bogus'")]:
            with self.subTest(args=args):
                run = self.run_import(*args)
                self.assertEqual(run.code, 2, run)
                self.assertEqual(run.err, b"plottex-import: " + message +
                                 b"\nTry 'plottex-import --help' for more information.\n")
                self.assertEqual(run.out, b"")
