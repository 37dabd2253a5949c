"""Converting files with the initial settings: messages, beeps, exit codes and script bytes."""
import os

from harness import PlottexTest, skip_on_windows

DONE = b"   ... completed.\n"
ALL = b"All processing completed.\n"


def processing(name):
    return b"Processing '" + name + b"' . . . .\n"


class ConvertTest(PlottexTest):
    def test_two_files_become_two_polylines(self):
        self.write("a.txt", "1,2\n-3.25 0.5\n")
        self.write("b.txt", "\"10\",\"20\"\r\n")
        run = self.run_plottex("a.txt", "b.txt")
        self.assertOutput(run, processing(b"A.TXT") + DONE + processing(b"B.TXT") + DONE + ALL, 0)
        self.assertEqual(run.files["A.SCR"], b"PLINE\r\n1.000,2.000\r\n-3.250,0.500\r\n\r\n")
        self.assertEqual(run.files["B.SCR"], b"PLINE\r\n10.000,20.000\r\n\r\n")

    def test_empty_input_gives_pline_and_empty_line(self):
        self.write("e.txt", "")
        run = self.run_plottex("e.txt")
        self.assertEqual(run.code, 0)
        self.assertEqual(run.files["E.SCR"], bytes.fromhex("504C494E450D0A0D0A"))

    def test_script_goes_to_current_directory_named_by_base_name(self):
        self.write("survey/Day1/LongName1.dat", "2.0006 0.0004\n")
        run = self.run_plottex("survey/day1/longname1.dat")
        self.assertOutput(run, processing(b"SURVEY/DAY1/LONGNAME1.DAT") + DONE + ALL, 0)
        self.assertEqual(run.files["LONGNAME.SCR"], b"PLINE\r\n2.001,0.000\r\n\r\n")

    def test_long_paths_are_split_whole(self):
        # A base name across the 80th character; a block deeper than 65 characters.
        shallow = "s" * 75
        deep = "d" * 90 + "/" + "e" * 60
        self.write(shallow + "/longname.txt", "1 2\n")
        self.write(deep + "/tree.dwg", "")
        run = self.run_plottex("-b", deep + "/tree", shallow + "/longname.txt")
        self.assertOutput(run, processing((shallow + "/LONGNAME.TXT").upper().encode()) + DONE +
                          ALL, 0)
        self.assertEqual(run.files["LONGNAME.SCR"], b"INSERT\r\n" +
                         (deep + "/TREE").upper().encode() + b"\r\n1.000,2.000\r\n1\r\n1\r\n0\r\n")

    def test_byte_order_mark_of_a_spreadsheet_export_is_dropped(self):
        # A small file, and one big enough to be converted on several cpus.
        for name, repeat in (("pts", 1), ("big", 70000)):
            self.write(name + ".csv", b"\xef\xbb\xbf10,5\r\n" + b"2,1\r\n" * repeat)
            run = self.run_plottex(name + ".csv", "-x", "fit", "-sax", name + ".csv")
            self.assertEqual(run.code, 0, run)
            script = run.files[name.upper() + ".SCR"]
            fitted = run.files[name.upper() + ".FIT"]
            self.assertEqual(script, b"PLINE\r\n10.000,5.000\r\n" + b"2.000,1.000\r\n" * repeat +
                             b"\r\n")
            self.assertEqual(fitted, b"PLINE\r\n10.000,10.000\r\n" + b"2.000,2.000\r\n" * repeat +
                             b"\r\n")

    def test_missing_input(self):
        run = self.run_plottex("nothere.txt")
        self.assertOutput(run, b"\a\a   Input File 'NOTHERE.TXT' does not exist.  Exiting...\n", 2)
        self.assertEqual(run.files, {})

    def test_directory_is_not_an_input_file(self):
        os.mkdir(os.path.join(self.dir, "pts.txt"))
        run = self.run_plottex("pts.txt")
        self.assertOutput(run, b"\a\a   Input File 'PTS.TXT' does not exist.  Exiting...\n", 2)

    def test_existing_script_in_any_case_is_never_overwritten(self):
        self.write("pts.txt", "1 2\n")
        self.write("pts.scr", "precious")
        run = self.run_plottex("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") +
                          b"\a\a\a   Will not overwrite existing file: 'PTS.SCR'.\n", 9)
        self.assertEqual(run.files, {"pts.txt": b"1 2\n", "pts.scr": b"precious"})

    def test_input_that_is_its_own_script_name_is_refused(self):
        self.write("PTS.SCR", "1 2\n")
        run = self.run_plottex("pts.scr")
        self.assertEqual(run.code, 9)
        self.assertEqual(run.files, {"PTS.SCR": b"1 2\n"})

    def test_second_input_with_same_base_name_is_refused(self):
        self.write("a/pts.txt", "1 2\n")
        self.write("b/pts.txt", "3 4\n")
        run = self.run_plottex("a/pts.txt", "b/pts.txt")
        self.assertOutput(run, processing(b"A/PTS.TXT") + DONE + processing(b"B/PTS.TXT") +
                          b"\a\a\a   Will not overwrite existing file: 'PTS.SCR'.\n", 9)
        self.assertEqual(run.files["PTS.SCR"], b"PLINE\r\n1.000,2.000\r\n\r\n")

    def test_names_beyond_ascii_are_cut_by_whole_characters(self):
        # Eight characters of the base name, three of the extension, whatever their length in
        # UTF-8; only ASCII letters are upper-cased.
        cases = (("Grundst\u00fccke.txt", [], "GRUNDST\u00fc.SCR"),
                 ("\u03a4\u03bf\u03c0\u03bf\u03b3\u03c1\u03b1\u03c6\u03af\u03b1.txt",
                  ["-x", "\u03c3\u03b7\u03bc"],
                  "\u03a4\u03bf\u03c0\u03bf\u03b3\u03c1\u03b1\u03c6.\u03c3\u03b7\u03bc"),
                 ("\u6d4b\u91cf\u70b9\u5750\u6807\u6570\u636e\u6587\u4ef6.txt", [],
                  "\u6d4b\u91cf\u70b9\u5750\u6807\u6570\u636e\u6587.SCR"),
                 ("\u4e2d\u6587\u70b9.txt", [], "\u4e2d\u6587\u70b9.SCR"))
        for name, options, script in cases:
            with self.subTest(name=name):
                self.write(name, "1 2\n")
                run = self.run_plottex(*options, name)
                note = (b"" if not options else
                        b"   ... -x option; script file named '" + script.encode() + b"'.\n")
                self.assertOutput(run, processing(name.encode().upper()) + note + DONE + ALL, 0)
                self.assertEqual(run.files[script], b"PLINE\r\n1.000,2.000\r\n\r\n")
        # A second name of the same first eight characters is refused, by its whole name.
        self.write("Grundst\u00fcck.txt", "3 4\n")
        run = self.run_plottex("Grundst\u00fcck.txt")
        self.assertOutput(run, processing("GRUNDST\u00fcCK.TXT".encode()) +
                          "\a\a\a   Will not overwrite existing file: 'GRUNDST\u00fc.SCR'.\n"
                          .encode(), 9)
        self.assertEqual(run.files["GRUNDST\u00fc.SCR"], b"PLINE\r\n1.000,2.000\r\n\r\n")

    @skip_on_windows("a Linux link that leads nowhere is not there for wine's calls")
    def test_dangling_symlink_as_script_name_is_not_followed(self):
        self.write("pts.txt", "1 2\n")
        os.symlink("elsewhere", os.path.join(self.dir, "PTS.SCR"))
        run = self.run_plottex("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") +
                          b"\a\a\a   Will not overwrite existing file: 'PTS.SCR'.\n", 9)
        self.assertNotIn("elsewhere", run.files)

    def test_bad_line_under_quit_policy_keeps_what_was_written(self):
        self.write("pts.txt", "1 2\n3 4\n7\n5 6\n")
        run = self.run_plottex("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") +
                          b"\a   No \"y\" data in line '7': Exiting...\n", 8)
        self.assertEqual(run.files["PTS.SCR"], b"PLINE\r\n1.000,2.000\r\n3.000,4.000\r\n")

    def test_bad_numbers_are_line_problems(self):
        self.write("pts.txt", "-INF 2\n")
        run = self.run_plottex("pts.txt")
        self.assertOutput(run, processing(b"PTS.TXT") +
                          b"\a   Bad number in line '-INF 2': Exiting...\n", 8)

    def test_long_lines_are_read_in_pieces(self):
        self.write("pts.txt", "5 6".ljust(134) + "7 8\n" + "1 2".ljust(134) + "\n")
        run = self.run_plottex("pts.txt")
        self.assertEqual(run.code, 0, run)
        # The bare newline after a piece of exactly 134 characters is an empty line.
        self.assertEqual(run.files["PTS.SCR"],
                         b"PLINE\r\n5.000,6.000\r\n7.000,8.000\r\n1.000,2.000\r\n\r\n")

    @skip_on_windows("no limit on the file size (RLIMIT_FSIZE)")
    def test_write_failure_is_reported_not_completed(self):
        self.write("pts.txt", "123456.789,987654.321\n" * 20000)
        import resource
        import signal

        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        run = self.run_plottex("pts.txt", preexec_fn=limit_file_size)
        self.assertOutput(run, processing(b"PTS.TXT") +
                          b"\a\a   Error in writing file 'PTS.SCR':  Exiting...\n", 2,
                          err=b"   Error: File too large\n")
        self.assertEqual(len(run.files["PTS.SCR"]), 4096)


class DriverTest(PlottexTest):
    def test_options_at_the_end_mean_nothing_to_do(self):
        self.write("a.txt", "1 2\n")
        run = self.run_plottex("a.txt", "-p")
        self.assertOutput(run, processing(b"A.TXT") + DONE +
                          b"   Nothing to do!  No input file specified.\n", 8)

    def test_empty_argument_means_nothing_to_do(self):
        run = self.run_plottex("")
        self.assertOutput(run, b"   Nothing to do!  No input file specified.\n", 8)

    def test_dash_in_file_name_becomes_a_directory(self):
        self.write("my/data.txt", "1 2\n")
        run = self.run_plottex("--", "my-data.txt")
        self.assertOutput(run, processing(b"MY/DATA.TXT") + DONE + ALL, 0)
        self.assertIn("DATA.SCR", run.files)

    @skip_on_windows("/proc/self/cwd is Linux's")
    def test_switch_alone_lets_a_slash_name_through(self):
        self.write("x.txt", "1 2\n")
        # An absolute name of the file that holds no '-', whatever the temporary folder is
        # called: the run's current directory is the test's folder.
        run = self.run_plottex("/", "/proc/self/cwd/x.txt")
        self.assertEqual(run.code, 0, run)
        self.assertIn("X.SCR", run.files)


class OptionReportTest(PlottexTest):
    PROMPT = b"\n[Esc] to quit; or, Press any key for syntax and help..."

    def test_unknown_option_then_escape_exits_9(self):
        run = self.run_plottex("-k", "a.txt", stdin=b"\x1b")
        self.assertOutput(run, b"Command line parameter K" + self.PROMPT + b"\b" * 57 +
                          b"\b" * 57 + b" " * 57, 9, err=b" : Invalid argument\n")

    def test_missing_value_then_end_of_input_reads_as_escape(self):
        run = self.run_plottex("-s")
        self.assertOutput(run, b"Command line parameter S" + self.PROMPT + b"\b" * 57 +
                          b"\b" * 57 + b" " * 57, 9, err=b" : Invalid argument\n")
