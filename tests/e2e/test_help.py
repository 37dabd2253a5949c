"""The help pager at a real terminal: paging through all four pages and back with the keys of
each page, and the screen and terminal handed back afterwards."""
import termios

from harness import BANNER, PlottexTest
from terminal import TerminalRun

ESC = b"\x1b"
ENTER = b"\r"
UP = b"\x1b[A"
DOWN = b"\x1b[B"
PAGE_UP = b"\x1b[5~"
PAGE_DOWN = b"\x1b[6~"

TITLES = ["  Description of PLOTTEX  ", "  Detailed Help for PLOTTEX  ",
          "  Detailed Help for PLOTTEX  ", "  Examples for PLOTTEX  "]
# One line of each page, as the terminal shows it on its row (interior row + 3), column 1 on.
SAMPLES = [
    (4, " PLOTTEX is an AutoCAD utility program that was written to convert any ASCII"),
    (19, " -g = Output script file given extension of \".scr\" (DEFAULT)"),
    (16, " NOTE: Options  b, x, s  require addition data for correct processing, the"),
    (17, " plottex -i3nx1sc datfile.1 -q2p datfile.2 : first creates \"datfile.1sc\" with"),
]
HINTS = [" [Esc]=quit;  ◄─┘,↓,[PgDn]=next page ",
         " [Esc]=quit;  ◄─┘,↓,[PgDn]=next page;  ↑,[PgUp]=previous page ",
         " [Esc]=quit;  ◄─┘,↓,[PgDn]=next page;  ↑,[PgUp]=previous page ",
         " ↑,[PgUp]=previous page;  any other key to quit help..."]
HINT_COLUMNS = [21, 9, 9, 11]


def footer(screen):
    return screen.display[21][66:79]


def showing(page):
    """The page is drawn whole: its footer and, drawn last, its key hint."""
    hint, column = HINTS[page - 1], HINT_COLUMNS[page - 1]
    return lambda screen: (footer(screen) == f" Page {page} of 4 " and
                           screen.display[23][column:column + len(hint)] == hint)


def showing_text(text):
    return lambda screen: text in "".join(screen.display)


class HelpScreenTest(PlottexTest):
    """Runs plottex at a terminal past its presentation and reads the help pages it shows."""

    def start(self, *args):
        run = TerminalRun(args, self.dir)
        self.addCleanup(run.close)
        # Typed ahead once the presentation has the terminal (before, the terminal would echo it):
        # ends the presentation at its prompt.
        run.wait_for("the presentation", lambda screen: screen.in_alternate_screen)
        run.send(ESC)
        return run

    def assertPage(self, run, page):
        run.wait_for(f"page {page}", showing(page))
        screen = run.screen
        title = TITLES[page - 1]
        start = 40 - len(title) // 2
        self.assertEqual(screen.display[2][start:start + len(title)], title)
        row, text = SAMPLES[page - 1]
        self.assertEqual(screen.display[row][1:1 + len(text)].rstrip(), text.rstrip())
        hint = HINTS[page - 1]
        column = HINT_COLUMNS[page - 1]
        self.assertEqual(screen.display[23][column:column + len(hint)], hint)
        # The banner, untouched on every page.
        self.assertEqual(screen.display[0][6:24], "Copyright (C) 1991")
        # Colours: the page in light grey on blue, its title yellow, the hint white on red.
        body = screen.buffer[5][40]
        self.assertEqual((body.fg, body.bg), ("white", "blue"))
        title_cell = screen.buffer[2][start + 2]
        self.assertEqual((title_cell.fg, title_cell.bold), ("brown", True))
        hint_cell = screen.buffer[23][column + 2]
        self.assertEqual((hint_cell.fg, hint_cell.bold, hint_cell.bg), ("white", True, "red"))

    def answer_usage_pause(self, run, key):
        """Waits for the usage summary's pause, answers it with key, waits for the help prompt."""
        run.wait_for("the usage pause", showing_text("Press any key to continue..."))
        run.send(key)
        run.wait_for("the help prompt", showing_text("Press any key for help..."))


class HelpPagerTest(HelpScreenTest):
    def test_paging_forward_and_back_then_leaving_from_page_four(self):
        run = self.start("-h")
        self.assertPage(run, 1)
        for key, page in [(ENTER, 2), (PAGE_DOWN, 3), (DOWN, 4), (UP, 3), (PAGE_UP, 2),
                          (UP, 1), (PAGE_UP, 1), (b"x", 1), (DOWN, 2), (ENTER, 3), (ENTER, 4)]:
            run.send(key)
            if key in (PAGE_UP, b"x"):
                continue  # ignored on page 1: checked by the next page change arriving in order
            self.assertPage(run, page)
        run.send(b"q")  # any other key leaves page 4
        self.assertEqual(run.finish(), 3)
        self.assertFalse(run.screen.in_alternate_screen)
        self.assertFalse(run.screen.cursor.hidden)
        modes = run.local_modes()
        self.assertTrue(modes & termios.ECHO and modes & termios.ICANON)
        banner = BANNER.decode().split("\n")
        self.assertEqual([line.rstrip() for line in run.screen.display[:5]], banner[:5])


class HelpAfterUsageTest(HelpScreenTest):
    """The help reached from the usage summary, after -? or a faulty option."""

    def test_usage_then_help_then_the_usage_is_back(self):
        run = self.start("-?")
        self.answer_usage_pause(run, b" ")
        run.send(b"h")
        self.assertPage(run, 1)
        run.send(ESC)
        self.assertEqual(run.finish(), 3)
        self.assertFalse(run.screen.in_alternate_screen)
        text = "\n".join(run.screen.display)
        self.assertIn("will be \".scr\" unless specified otherwise with -x option", text)
        self.assertNotIn("Press any key for help...", text)  # the prompt was erased

    def test_escape_at_the_help_prompt_quits_without_help(self):
        run = self.start("-?")
        self.answer_usage_pause(run, UP)  # an extended key at the pause is taken whole
        run.send(ESC)
        self.assertEqual(run.finish(), 0)
        self.assertFalse(run.screen.in_alternate_screen)

    def test_unknown_option_leads_through_usage_to_help(self):
        run = self.start("-k", "a.txt")
        run.wait_for("the option report", showing_text("Press any key for syntax and help..."))
        self.assertIn("Command line parameter K : Invalid argument", "\n".join(run.screen.display))
        run.send(b"a")
        self.answer_usage_pause(run, b"b")
        run.send(b"c")
        self.assertPage(run, 1)
        run.send(ENTER)
        self.assertPage(run, 2)
        run.send(ESC)
        self.assertEqual(run.finish(), 3)
        self.assertFalse(run.screen.in_alternate_screen)
