"""Wildcard file names: the program expands a pattern the shell left alone (quoted, or matching
nothing) into the names of the matching files, in directory order."""
import os

from harness import PlottexTest, listing
from test_convert import ALL, DONE, processing


class WildcardTest(PlottexTest):
    def setUp(self):
        super().setUp()
        self.write("a.txt", "1 2\n")
        self.write("B.TXT", "3 4\n")
        self.write("c.Txt", "5 6\n")
        self.write("notes.dat", "7 8\n")
        self.write(".hidden.txt", "9 9\n")
        os.mkdir(os.path.join(self.dir, "folder.txt"))

    def matches(self, directory, names):
        """The names in the order the directory lists them."""
        return [n for n in listing(os.path.join(self.dir, directory)) if n in names]

    def test_pattern_converts_every_match_in_directory_order(self):
        run = self.run_plottex("*.TXT")
        body = b"".join(processing(n.upper().encode()) + DONE
                        for n in self.matches(".", {"a.txt", "B.TXT", "c.Txt"}))
        self.assertOutput(run, body + ALL, 0)
        for script, point in (("A.SCR", b"1"), ("B.SCR", b"3"), ("C.SCR", b"5")):
            self.assertTrue(run.files[script].startswith(b"PLINE\r\n" + point), run.files)
        self.assertNotIn("HIDDEN.SCR", run.files)
        self.assertNotIn("FOLDER.SCR", run.files)

    def test_pattern_with_a_directory_keeps_the_prefix_as_typed(self):
        self.write("Data/p1.xyz", "1 1\n")
        self.write("Data/P2.XYZ", "2 2\n")
        run = self.run_plottex("data/p?.xyz")
        body = b"".join(processing(b"DATA/" + n.upper().encode()) + DONE
                        for n in self.matches("Data", {"p1.xyz", "P2.XYZ"}))
        self.assertOutput(run, body + ALL, 0)
        self.assertIn("P1.SCR", run.files)
        self.assertIn("P2.SCR", run.files)

    def test_question_mark_takes_a_whole_character(self):
        self.write("Pts\u00fc.dat", "1 2\n")
        self.write("Pts\u4e2d.dat", "3 4\n")
        run = self.run_plottex("pts?.dat")
        names = self.matches(".", {"Pts\u00fc.dat", "Pts\u4e2d.dat"})
        self.assertOutput(run, b"".join(processing(n.encode().upper()) + DONE for n in names) +
                          ALL, 0)
        self.assertIn("PTS\u00fc.SCR", run.files)

    def test_pattern_without_a_match_stays_as_typed(self):
        run = self.run_plottex("*.xyz", "a.txt")
        self.assertOutput(run, b"\a\a   Input File '*.XYZ' does not exist.  Exiting...\n", 2)
