/*
 * Compares the markup screen_svg makes with a complete expected document, so a change in spacing,
 * element order or number format fails as surely as a wrong colour. The two drawing tests start
 * from an all-black screen, which adds nothing after the header, and set just the cells they look
 * at. Cells are 9 wide and 16 high, with text baselines 12 below the row's top.
 */
#include "svg_screen.h"

#include <gtest/gtest.h>

namespace {

TextScreen black_screen() {
  TextScreen screen;
  screen.fill({' ', 0x00});
  return screen;
}

// 80 columns of 9 and 25 rows of 16 give 720 by 400; the black rectangle covers it all, so cells
// on black need none of their own.
constexpr const char* k_header =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"400\" "
    "viewBox=\"0 0 720 400\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
    "font-size=\"15\">\n"
    "<rect width=\"720\" height=\"400\" fill=\"#000000\"/>\n";

TEST(SvgScreen, DrawsRunsOfColourOnTheirCells) {
  TextScreen screen = black_screen();
  // Row 0: "a<" yellow on blue, a blank on blue, "&" white on black.
  screen.at(0, 0) = {'a', 0x1E};
  screen.at(0, 1) = {'<', 0x1E};
  // Belongs to the background run, making it 3 cells or 27 wide, but not to the text run.
  screen.at(0, 2) = {' ', 0x1E};
  screen.at(0, 3) = {'&', 0x0F};
  // Row 24: a double-line corner and a bullet, grey on red, at the last two columns.
  screen.at(24, 78) = {0xC9, 0x47};
  screen.at(24, 79) = {0xF9, 0x47};
  EXPECT_EQ(screen_svg(screen), std::string(k_header) +
                                    "<rect x=\"0\" y=\"0\" width=\"27\" height=\"16\" "
                                    "fill=\"#0000aa\"/>\n"
                                    "<text x=\"0 9\" y=\"12\" fill=\"#ffff55\">a&lt;</text>\n"
                                    "<text x=\"27\" y=\"12\" fill=\"#ffffff\">&amp;</text>\n"
                                    "<rect x=\"702\" y=\"384\" width=\"18\" height=\"16\" "
                                    "fill=\"#aa0000\"/>\n"
                                    "<text x=\"702 711\" y=\"396\" fill=\"#aaaaaa\">╔∙</text>\n"
                                    "</svg>\n");
}

TEST(SvgScreen, BlanksDrawNoTextAndTheBlinkBitNoBrightBackground) {
  TextScreen screen = black_screen();
  screen.at(3, 0) = {0x00, 0x0F};
  screen.at(3, 1) = {0xFF, 0x0F};
  // Background nibble C without the blink bit is 4, the #aa0000 expected below.
  screen.at(3, 2) = {'x', 0xCE};  // blinking yellow on red
  const std::string svg = screen_svg(screen);
  EXPECT_EQ(svg, std::string(k_header) +
                     "<rect x=\"18\" y=\"48\" width=\"9\" height=\"16\" fill=\"#aa0000\"/>\n"
                     "<text x=\"18\" y=\"60\" fill=\"#ffff55\">x</text>\n"
                     "</svg>\n");
}

TEST(SvgScreen, PaletteIsThePcs) {
  EXPECT_STREQ(pc_colour(0x0), "#000000");
  EXPECT_STREQ(pc_colour(0x6), "#aa5500");  // brown, not dark yellow
  EXPECT_STREQ(pc_colour(0x7), "#aaaaaa");
  EXPECT_STREQ(pc_colour(0xE), "#ffff55");
}

}  // namespace
