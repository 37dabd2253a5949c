"""The bundled examples: each command line the README shows converts its input in examples/ into
exactly the script kept in examples/expected/, so the examples cannot drift from the program."""
import os
import shutil

from harness import PlottexTest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXAMPLES = os.path.join(ROOT, "examples")

# (options, input, script the program names, expected script, what the options print, what the
# conversion prints between its processing and completion lines)
CASES = [
    ([], "survey.txt", "SURVEY.SCR", "survey.scr", b"", b""),
    (["-3", "-n"], "survey.txt", "SURVEY.SCR", "survey_nodes.scr", b"", b""),
    (["-su0.3048"], "fence.dat", "FENCE.SCR", "fence.scr", b"", b""),
    (["-i", "-b", "tree"], "trees.csv", "TREES.SCR", "trees.scr",
     b"Block File 'TREE.DWG' does not exist.  Continuing...\n", b""),
    (["-i", "-3", "-n"], "levels.txt", "LEVELS.SCR", "levels.scr", b"",
     b"   No \"z\" data in line '100.0 220.0': Skipping & Continuing...\n"
     b"   No \"y\" data in line 'n/a': Skipping & Continuing...\n"),
]


class ExamplesTest(PlottexTest):
    def test_examples_give_their_scripts(self):
        with open(os.path.join(ROOT, "README.md")) as f:
            readme = f.read()
        for options, source, script, expected, before, during in CASES:
            command = " ".join(["plottex", *options, source])
            with self.subTest(command=command):
                self.assertTrue(command in readme, "the README does not show this example")
                for name in os.listdir(self.dir):
                    os.remove(os.path.join(self.dir, name))
                shutil.copy(os.path.join(EXAMPLES, source), self.dir)
                run = self.run_plottex(*options, source)
                processing = b"Processing '" + source.upper().encode() + b"' . . . .\n"
                self.assertOutput(run, before + processing + during + b"   ... completed.\n"
                                  b"All processing completed.\n", 0)
                with open(os.path.join(EXAMPLES, "expected", expected), "rb") as f:
                    self.assertEqual(run.files.get(script), f.read())

    def test_every_expected_script_belongs_to_an_example(self):
        kept = set(os.listdir(os.path.join(EXAMPLES, "expected")))
        self.assertEqual(kept, {case[3] for case in CASES})

    def test_extension_carries_over_unless_g_restores_it(self):
        # The manual's last help example adds g: the extension of -x stays for later files.
        self.write("datfile.1", "1 2 3\n4 5\n")
        self.write("datfile.2", "6 7\n")
        run = self.run_plottex("-i3nx1sc", "datfile.1", "-q2p", "datfile.2")
        self.assertEqual(run.code, 9, run)
        self.assertTrue(run.out.endswith(b"   Will not overwrite existing file: 'DATFILE.1SC'.\n"))
        os.remove(os.path.join(self.dir, "DATFILE.1SC"))
        run = self.run_plottex("-i3nx1sc", "datfile.1", "-q2pg", "datfile.2")
        self.assertEqual(run.code, 0, run)
        self.assertEqual(run.files["DATFILE.1SC"], b"POINT\r\n1.000,2.000,3.000\r\n")
        self.assertEqual(run.files["DATFILE.SCR"], b"PLINE\r\n6.000,7.000\r\n\r\n")
