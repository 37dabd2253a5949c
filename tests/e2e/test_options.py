"""Options on the command line: blocks, extensions, scaling, the usage summary and its prompts."""
import os

from harness import PlottexTest

DONE = b"   ... completed.\n"
ALL = b"All processing completed.\n"
AZ_ERROR = b"\a   Error : Must use -3 with scaling option 'AZ'.  Exiting...\n"
BULLET = "\u2219".encode()

USAGE_BEFORE_PAUSE = (
    b"Usage: plottex [option(s)] input_file [ [option(s)] input_file ] ..."
    b"\nOptions summary - consult documentation for additional detailed information"
    b"\n         |  indicates related switches, one or the other is used"
    b"\n        < > indicates other data required with this option"
    b"\n         /  delimits allowable choices for an item"
    b"\n  (defaults are used if no alternative option(s) is specified)"
    b"\n  -h = review Help      -? = review this usage data AND review help"
    b"\n  -i|q = for non-fatal error(s) only | i=Ignore and continue | q=Quit"
    b"\n         processing and exit program (DEFAULT)"
    b"\n  -3|2 = process | 3=3-D points (x,y,z) | 2=2-D points (x,y) (DEFAULT)"
    b"\n  -p|n|b<fn_block> = the script file will | p=create a Polyline from the"
    b"\n         coordinates (DEFAULT) | n=insert Nodes (points) only at each coord."
    b"\n         | b=insert the drawing Block \"fn_block\" at each coordinate"
    b"\n  -g|x<dap> = script file | g=Given \".scr\" extension (DEFAULT) | x=eXtension"
    b"\n         changed to \".dap\""
    b"\n  -s<x#/y#/z#> = Scale only the x/y/z axis values by the number #"
    b"\n  -sa<x/y/z> = Scale Automatically all axes values by the largest value of"
    b"\n         axis x/y/z  (i.e. scale to fit)"
    b"\n  -su<#> = Scale Uniformly all axes values by the number #"
    b"\n\nPress any key to continue...")
USAGE_AFTER_PAUSE = (
    b"\n " + BULLET + b" if options are used, list on command line in same order as tabulated above"
    b"\n " + BULLET + b" input_file(s) may include full path specifications and/or wildcard symbols"
    b"\n " + BULLET + b" output_file(s) will have the same prefix as input_file(s), but extension"
    b"\n        will be \".scr\" unless specified otherwise with -x option"
    b"\n\n")
USAGE = USAGE_BEFORE_PAUSE + b"\b" * 29 + b" " * 29 + USAGE_AFTER_PAUSE
HELP_PROMPT = b"\n[Esc] to quit; or, Press any key for help..." + b"\b" * 45 + b" " * 45


def processing(name):
    return b"Processing '" + name + b"' . . . .\n"


class BlockTest(PlottexTest):
    def test_present_drawing_found_in_any_letter_case(self):
        self.write("blocks/Door.dwg", "")
        self.write("p.txt", "10 20\n")
        run = self.run_plottex("-b", "blocks/door.dwg", "p.txt")
        self.assertOutput(run, processing(b"P.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["P.SCR"], b"INSERT\r\nBLOCKS/DOOR\r\n10.000,20.000\r\n1\r\n1\r\n0\r\n")

    def test_missing_drawing_under_quit_policy(self):
        self.write("p.txt", "10 20\n")
        run = self.run_plottex("-bnothere", "p.txt")
        self.assertOutput(run, b"\aBlock File 'NOTHERE.DWG' does not exist.  Exiting...\n", 2)
        self.assertNotIn("P.SCR", run.files)

    def test_missing_drawing_under_ignore_policy_still_inserts(self):
        self.write("p.txt", "10 20\n")
        run = self.run_plottex("-i", "-b", "nothere", "p.txt")
        self.assertOutput(run, b"Block File 'NOTHERE.DWG' does not exist.  Continuing...\n" +
                          processing(b"P.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["P.SCR"], b"INSERT\r\nNOTHERE\r\n10.000,20.000\r\n1\r\n1\r\n0\r\n")


class ExtensionTest(PlottexTest):
    def test_extension_then_given_again(self):
        self.write("a.txt", "1 2\n")
        self.write("b.txt", "1 2\n")
        run = self.run_plottex("-xdap", "a.txt", "-g", "b.txt")
        self.assertOutput(run, processing(b"A.TXT") +
                          b"   ... -x option; script file named 'A.DAP'.\n" + DONE +
                          processing(b"B.TXT") + DONE + ALL, 0)
        self.assertEqual(sorted(run.files), ["A.DAP", "B.SCR", "a.txt", "b.txt"])

    def test_extension_that_leaves_the_directory_is_refused(self):
        self.write("a.txt", "1 2\n")
        run = self.run_plottex("-x", "../a", "a.txt")
        self.assertOutput(run, b"\aInvalid extension for -x option '../A': Exiting...\n", 8)
        run = self.run_plottex("-i", "-x", "TOOLONG", "a.txt")
        self.assertOutput(run, b"Invalid extension for -x option 'TOOLONG': "
                          b"Option Ignored.  Continuing...\n" + processing(b"A.TXT") + DONE + ALL,
                          0)
        self.assertIn("A.SCR", run.files)


class ScalingTest(PlottexTest):
    def test_worked_example(self):
        self.write("p.txt", "1 1 1\n4 8 2\n")
        run = self.run_plottex("-3", "-say", "p.txt")
        self.assertOutput(run, processing(b"P.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["P.SCR"],
                         b"PLINE\r\n2.000,1.000,4.000\r\n8.000,8.000,8.000\r\n\r\n")

    def test_auto_z_without_3d_is_refused_at_the_option_under_both_policies(self):
        self.write("p.txt", "1 2\n")
        for args in (["-saz"], ["-i", "-saz"], ["-saz", "-3"]):
            run = self.run_plottex(*args, "p.txt")
            self.assertOutput(run, AZ_ERROR, 9)
            self.assertEqual(list(run.files), ["p.txt"])

    def test_auto_z_with_3d_dropped_later_is_refused_before_the_script(self):
        self.write("p.txt", "1 2 3\n")
        run = self.run_plottex("-3", "-saz", "-2", "p.txt")
        self.assertOutput(run, processing(b"P.TXT") + AZ_ERROR, 9)
        self.assertEqual(list(run.files), ["p.txt"])

    def test_existing_script_is_reported_before_the_auto_z_refusal(self):
        self.write("p.txt", "1 2 3\n")
        self.write("P.SCR", "old")
        run = self.run_plottex("-3", "-saz", "-2", "p.txt")
        self.assertOutput(run, processing(b"P.TXT") +
                          b"\a\a\a   Will not overwrite existing file: 'P.SCR'.\n", 9)

    def test_z_factor_without_3d_warns_and_is_kept(self):
        self.write("a.txt", "1 2 3\n")
        self.write("b.txt", "1 2 3\n")
        run = self.run_plottex("-sz2", "a.txt", "-3", "b.txt")
        self.assertOutput(run, b"   Warning : Not using -3; no Z-axis values to scale!  Continuing...\n" +
                          processing(b"A.TXT") + DONE + processing(b"B.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["A.SCR"], b"PLINE\r\n1.000,2.000\r\n\r\n")
        self.assertEqual(run.files["B.SCR"], b"PLINE\r\n1.000,2.000,6.000\r\n\r\n")

    def test_refused_value_under_ignore_policy_changes_nothing(self):
        self.write("p.txt", "1 2\n")
        run = self.run_plottex("-su3", "-i", "-sx-2", "p.txt")
        self.assertOutput(run, b"Invalid value for scaling option 'X/2': "
                          b"Option Ignored.  Continuing...\n" + processing(b"P.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["P.SCR"], b"PLINE\r\n3.000,6.000\r\n\r\n")

    def test_factor_that_cannot_be_formed_is_one_with_a_warning(self):
        self.write("p.txt", "3 0\n1 0\n")
        run = self.run_plottex("-sax", "p.txt")
        self.assertOutput(run, processing(b"P.TXT") +
                          b"   Warning : Cannot scale Y-axis to fit; factor 1.0 used.  Continuing...\n" +
                          DONE + ALL, 0)
        self.assertEqual(run.files["P.SCR"], b"PLINE\r\n3.000,0.000\r\n1.000,0.000\r\n\r\n")

    def test_scaled_value_out_of_range_is_a_line_problem(self):
        self.write("p.txt", "1e-300 2e-300\n1e10 1\n3e-300,4e-300\n")
        run = self.run_plottex("-i", "-su1e300", "p.txt")
        self.assertOutput(run, processing(b"P.TXT") +
                          b"   Scaled value out of range in line '1e10 1': Skipping & Continuing...\n" +
                          DONE + ALL, 0)
        self.assertEqual(run.files["P.SCR"], b"PLINE\r\n1.000,2.000\r\n3.000,4.000\r\n\r\n")
        os.remove(os.path.join(self.dir, "P.SCR"))
        run = self.run_plottex("-su1e300", "p.txt")
        self.assertOutput(run, processing(b"P.TXT") +
                          b"\a   Scaled value out of range in line '1e10 1': Exiting...\n", 8)
        self.assertEqual(run.files["P.SCR"], b"PLINE\r\n1.000,2.000\r\n")


NO_DISPLAY = b"\nGraphics error: Graphics hardware not detected\n"


class UsageTest(PlottexTest):
    def test_no_arguments_print_the_usage_and_exit_3(self):
        run = self.run_plottex()
        self.assertOutput(run, USAGE, 3)

    def test_help_option_without_a_console_is_a_graphics_error(self):
        run = self.run_plottex("-h", "a.txt")
        self.assertOutput(run, NO_DISPLAY, 9)

    def test_keys_at_the_usage_prompts(self):
        cases = [
            # Going on to the help without a console ends with the graphics error, code 9.
            (b"", 0),             # end of input reads as Esc: no meaning at the pause, quit after
            (b"a\x1b", 0),        # a plain key at the pause, Esc at the help prompt
            (b"ab", 9),           # any other key goes on to the help
            (b"\x00H\x1b", 0),    # the pause takes the extended key whole; Esc then quits
            (b"\x00\x1bb", 9),    # Esc as an extended key's second code is no Esc
            (b"a\x00\x1bb", 9),   # an extended key at the help prompt goes on to the help
        ]
        for stdin, code in cases:
            with self.subTest(stdin=stdin):
                run = self.run_plottex("-?", "a.txt", stdin=stdin)
                self.assertOutput(run, USAGE + HELP_PROMPT + (NO_DISPLAY if code == 9 else b""),
                                  code)

    def test_unknown_option_leads_to_usage_and_help(self):
        run = self.run_plottex("-k", "a.txt", stdin=b"xy\x1b")
        self.assertOutput(run, b"Command line parameter K"
                          b"\n[Esc] to quit; or, Press any key for syntax and help..." +
                          b"\b" * 57 + USAGE + HELP_PROMPT, 0, err=b" : Invalid argument\n")
