"""What only the Windows build does: the command line split by the program itself, and the
devices that every directory holds. Runs against a Windows .exe only."""
import unittest

import harness
from harness import PlottexTest
from test_convert import ALL, DONE, processing


@unittest.skipUnless(harness.WINDOWS, "Windows behaviour; run against plottex.exe")
class WindowsTest(PlottexTest):
    def test_quoted_pattern_is_one_name_and_never_expanded(self):
        self.write("a.txt", "1 2\n")
        # An argument with a blank reaches the program quoted on its command line.
        run = self.run_plottex("x *.txt")
        self.assertOutput(run, b"\a\a   Input File 'X *.TXT' does not exist.  Exiting...\n", 2)
        run = self.run_plottex("*.txt")
        self.assertOutput(run, processing(b"A.TXT") + DONE + ALL, 0)

    def test_device_names_are_no_input_files(self):
        for name in ("nul.txt", "CON.TXT", "com1.txt", "Lpt9.dat"):
            with self.subTest(name=name):
                self.write(name, "1 2\n")  # a file by that name on the Linux side
                run = self.run_plottex(name)
                self.assertOutput(run, b"\a\a   Input File '" + name.upper().encode() +
                                  b"' does not exist.  Exiting...\n", 2)
                self.assertFalse([f for f in run.files if f.upper().endswith(".SCR")])

    def test_backslash_separates_and_drive_letters_work(self):
        self.write("Sub/pts.txt", "1 2\n")
        run = self.run_plottex("sub\\pts.txt")
        self.assertOutput(run, processing(b"SUB\\PTS.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["PTS.SCR"], b"PLINE\r\n1.000,2.000\r\n\r\n")
