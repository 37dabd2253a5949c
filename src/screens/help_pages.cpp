/*
 * Holds the wording of a four-page help and its banner as constant tables, so that showing a page
 * needs no logic here. Each span puts one run of characters at a row and column inside the page
 * window, and a row with emphasis is built from several spans side by side. A page entry ties a
 * span table to its title, footer and key hint. Callers fetch a page by index and the banner by a
 * separate call, and get views of static data that stay valid for the whole run.
 */
#include "screens/help_pages.h"

namespace {

// Description of PLOTTEX
constexpr HelpSpan k_page1_spans[] = {
    {1, 1, 0x1E, "PLOTTEX"},
    {1, 9, 0x17, "is an AutoCAD utility program that was written to convert any ASCII"},
    {2, 1, 0x17, "file (\"text\" file) of x, y, and optionally z, coordinates into an AutoCAD(R)"},
    {3, 1, 0x17, "script file.  The ASCII file could be generated from some other program, by"},
    {4, 1, 0x17, "a spreadsheet or database, or simply input with a text editor.  The ASCII"},
    {5, 1, 0x17, "file may be any of the following typical formats: space delimited (SDF),"},
    {6, 1, 0x17, "comma delimited (CDF), and apostrophe (') or quote mark (\") delimited.  "},
    {7, 1, 0x1E, "PLOTTEX"},
    {7, 9, 0x17, "then provides the user with a way to directly transfer this data"},
    {8, 1, 0x17, "into an AutoCAD drawing."},
    {10, 1, 0x1E, "PLOTTEX"},
    {10, 9, 0x17, "is completely command line driven, meaning that all available options"},
    {11, 1, 0x17, "for processing the data must be entered on the command line, including the"},
    {12, 1, 0x17, "filename(s) to be processed.  If no options are entered, defaults are used."},
    {13, 1, 0x17, "The defaults are: create a script file that makes a polyline of two dimen-"},
    {14, 1, 0x17, "sional (x & y) coordinates from the data in the input file (where the output"},
    {15, 1, 0x17, "file will have the same prefix name with an \".scr\" extension)."},
    {17, 1, 0x17, "* AutoCAD is a registered trademark of Autodesk, Inc."},
};

// Detailed Help for PLOTTEX
constexpr HelpSpan k_page2_spans[] = {
    {0, 1, 0x17, "Usage: plottex [option(s)] input_file [ [option(s)] input_file ] ..."},
    {2, 1, 0x17, "Options and their meanings..."},
    {4, 1, 0x1E, "-q"},
    {4, 4, 0x17, "= Quit processing and exit program on non-fatal errors (DEFAULT)"},
    {5, 1, 0x1E, "-i"},
    {5, 4, 0x17, "= Ignore non-fatal errors; print warning and continue processing"},
    {7, 1, 0x1E, "-2"},
    {7, 4, 0x17, "= Accept only two dimensional points (x,y) from input data file (DEFAULT)"},
    {8, 1, 0x1E, "-3"},
    {8, 4, 0x17, "= Accept three dimensional points (x,y,z) from input data file"},
    {10, 1, 0x1E, "-p"},
    {10, 4, 0x17, "= Script file creates a polyline from the coordinates (DEFAULT)"},
    {11, 1, 0x1E, "-n"},
    {11, 4, 0x17, "= Script file inserts nodes (points) only at each coordinate"},
    {12, 1, 0x1E, "-b"},
    {12, 3, 0x1F, "<userdwg>"},
    {12, 13, 0x17, "= Script file inserts a block, named \"userdwg\", at each coord."},
    {13, 6, 0x17, "\"userdwg\" may be any existing valid AutoCAD(R) .dwg file"},
    {14, 6, 0x17, "a full path may be specified, but do NOT include the \".dwg\" extension"},
    {16, 1, 0x1E, "-g"},
    {16, 4, 0x17, "= Output script file given extension of \".scr\" (DEFAULT)"},
    {17, 1, 0x1E, "-x"},
    {17, 3, 0x1F, "<abc>"},
    {17, 9, 0x17, "= Change output script file default extension from \".scr\" to \".abc\""},
};

// Detailed Help for PLOTTEX
constexpr HelpSpan k_page3_spans[] = {
    {0, 1, 0x17, "Options and their meanings (con't)..."},
    {2, 1, 0x1E, "-s"},
    {2, 4, 0x17, "= Perform scaling on the input file data"},
    {4, 6, 0x1E, "-sa"},
    {4, 9, 0x1F, "<x|y|z>"},
    {4, 16, 0x17, ": Scale automatically around the specified axis"},
    {5, 10, 0x17, "Ex: -saz: Scales automatically around the z-axis"},
    {6, 6, 0x1E, "-s"},
    {6, 8, 0x1F, "<x#|y#|z#>"},
    {6, 18, 0x17, ": Scale all values on the specified axis by #"},
    {7, 10, 0x17, "Ex: -sx.25 will quarter x-axis values"},
    {8, 10, 0x17, "    -sy2 will double y-axis values"},
    {9, 6, 0x1E, "-su"},
    {9, 9, 0x1F, "<#>"},
    {9, 12, 0x17, ": Scale each axis uniformly by #"},
    {10, 10, 0x17, "Ex: -su.333 thirds values of ALL axes"},
    {13, 1, 0x1F, "NOTE:"},
    {13, 7, 0x17, "Options"},
    {13, 16, 0x1E, "b, x, s"},
    {13, 25, 0x17, "require addition data for correct processing, the"},
    {14, 7, 0x1F, "< >"},
    {14, 11, 0x17, "data may follow the option letter with OR without a space."},
    {15, 7, 0x17, "Options may be strung together (i.e. \"-i3su10\"), but if options"},
    {16, 7, 0x1E, "b, x, s"},
    {16, 15, 0x17, "are followed by another option, there MUST be a space and"},
    {17, 7, 0x17, "another delimiter (i.e. \"-i3bgadget -su10\")."},
};

// Examples for PLOTTEX
constexpr HelpSpan k_page4_spans[] = {
    {1, 1, 0x1E, "plottex myfile.dat"},
    {1, 20, 0x17, ": script file \"myfile.scr\" created with 2-D coordinates,"},
    {2, 6, 0x17, "making a polyline (i.e. defaults were used)."},
    {3, 1, 0x1E, "plottex myfile1.dat myfile2.txt ..."},
    {3, 37, 0x17, ": same result as above, but for as many"},
    {4, 6, 0x17, "files as there are listed on the command line."},
    {5, 1, 0x1E, "plottex -bwidget -su2 myfile.dat"},
    {5, 34, 0x17, ": creates script file that will insert the"},
    {6, 6, 0x17, "block \"widget.dwg\" and scales both x & y values by 2."},
    {7, 1, 0x1E, "plottex -b widget -su2 myfile1.dat -sx10 myfile2.txt"},
    {7, 54, 0x17, ": creates two script"},
    {8, 6, 0x17, "files that will insert the block \"widget.dwg\"; the first scales x & y"},
    {9, 6, 0x17, "values by 2, while the second scales only x values by 10."},
    {10, 1, 0x1E, "plottex -i3bnewblock myfile?.*"},
    {10, 32, 0x17, ": creates script files with 3-D coordinates,"},
    {11, 6, 0x17, "inserting the block \"newblock.dwg\", from all files which match the"},
    {12, 6, 0x17, "wildcard spec.  The -i option allows processing to continue since the"},
    {13, 6, 0x17, "block doesn't exist yet."},
    {14, 1, 0x1E, "plottex -i3nx1sc datfile.1 -q2p datfile.2"},
    {14, 43, 0x17, ": first creates \"datfile.1sc\" with"},
    {15, 6, 0x17, "nodes only at 3-D coordinates, (only giving a warning if any 'z' not"},
    {16, 6, 0x17, "found); then the file \"datfile.scr\" would be created, using the defaults"},
    {17, 6, 0x17, "of quit on error, 2-D points, and polyline creation."},
};

// The Enter-key symbol is \x11\xC4\xD9; \x19 and \x18 are the down and up arrows.
constexpr KeyHint k_first_hint = {20, 37, " [Esc]=quit;  \x11\xC4\xD9,\x19,[PgDn]=next page "};
// The width equals the length of the text, 62 characters with each escape counting as one, so new
// wording needs a new width. With a border cell on either side that makes 64 columns, and column 8
// leaves 8 free at both edges of an 80-column screen. A hex escape swallows any hex digits that
// follow it, so a character such as the comma has to end it.
constexpr KeyHint k_middle_hint = {
    8, 62, " [Esc]=quit;  \x11\xC4\xD9,\x19,[PgDn]=next page;  \x18,[PgUp]=previous page "};
// There is no page after the last one, so the text offers just the way back and the way out. Its
// 55 characters leave two of the 57 columns spare.
constexpr KeyHint k_last_hint = {10, 57,
                                 " \x18,[PgUp]=previous page;  any other key to quit help..."};

// Array order is page order, and the two middle pages share a hint because both can go either way.
// Each span view takes its length from its table, so a line added to a page needs no count
// changed. The page numbers in the footers are plain text: a fifth page means a new
// k_help_page_count and new wording in the other footers. An entry left out would still compile,
// as a page with a null title and footer.
constexpr HelpPage k_pages[k_help_page_count] = {
    {"  Description of PLOTTEX  ", " Page 1 of 4 ", k_page1_spans, k_first_hint},
    {"  Detailed Help for PLOTTEX  ", " Page 2 of 4 ", k_page2_spans, k_middle_hint},
    {"  Detailed Help for PLOTTEX  ", " Page 3 of 4 ", k_page3_spans, k_middle_hint},
    {"  Examples for PLOTTEX  ", " Page 4 of 4 ", k_page4_spans, k_last_hint},
};

// Spans on one row have to leave their own gaps. The first text is 18 characters from column 6, so
// it ends at column 23, and the next starts at 26 after two blanks. Both attributes have
// background 5; 0x5F sets the bright foreground 15 where 0x57 has 7.
constexpr HelpSpan k_banner_spans[] = {
    {0, 6, 0x57, "Copyright (C) 1991"},
    {0, 26, 0x5F, "The plottex developers (PD)"},
    {1, 6, 0x57, "All rights reserved worldwide.  No unauthorised duplication allowed."},
};

}  // namespace

// Returns a reference into the static table, so the caller owns nothing. The index is used as
// given and has to lie in 0 to k_help_page_count - 1; index 0 is the page whose footer reads "Page
// 1 of 4".
const HelpPage& help_page(int index) {
  return k_pages[index];
}

// The array converts to a span that carries its own length, so callers need no separate count.
std::span<const HelpSpan> help_banner_spans() {
  return k_banner_spans;
}
