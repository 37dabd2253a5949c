#include "svg_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SvgScreen, MapsTheGlyphsTheScreensUse) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } cases[] = {
      {'A', U'A'},  {0xC9, U'╔'}, {0xCD, U'═'}, {0xBC, U'╝'}, {0xF9, U'∙'},
      {0x11, U'◄'}, {0xC4, U'─'}, {0xD9, U'┘'}, {0x18, U'↑'}, {0x19, U'↓'},
      {0x00, U' '}, {0xFF, U' '}, {0xDB, U'█'}, {0x7F, U'⌂'}, {0xE1, U'ß'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_to_unicode(c.code), c.glyph) << int{c.code};
}

TEST(SvgScreen, DrawsRunsOfColourOnTheirCells) {
  // Row 0: "a<" yellow on blue, a blank on blue, "&" white on black.
  // Row 1: a double-line corner grey on red, then three black blanks.
  const std::vector<SvgCell> cells = {
      {'a', 0x1E},  {'<', 0x1E}, {' ', 0x1E}, {'&', 0x0F},
      {0xC9, 0x47}, {' ', 0x00}, {0, 0x07},   {' ', 0x07},
  };
  EXPECT_EQ(screen_svg(cells, 4, 2),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"36\" height=\"32\" "
            "viewBox=\"0 0 36 32\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
            "font-size=\"15\">\n"
            "<rect width=\"36\" height=\"32\" fill=\"#000000\"/>\n"
            "<rect x=\"0\" y=\"0\" width=\"27\" height=\"16\" fill=\"#0000aa\"/>\n"
            "<text x=\"0 9\" y=\"12\" fill=\"#ffff55\">a&lt;</text>\n"
            "<text x=\"27\" y=\"12\" fill=\"#ffffff\">&amp;</text>\n"
            "<rect x=\"0\" y=\"16\" width=\"9\" height=\"16\" fill=\"#aa0000\"/>\n"
            "<text x=\"0\" y=\"28\" fill=\"#aaaaaa\">\xE2\x95\x94</text>\n"
            "</svg>\n");
}

TEST(SvgScreen, BlinkBitIsNotABrightBackground) {
  const std::vector<SvgCell> cells = {{'x', 0xCE}};
  const std::string svg = screen_svg(cells, 1, 1);
  EXPECT_NE(svg.find("fill=\"#aa0000\""), std::string::npos) << svg;  // red, bits 4 to 6
  EXPECT_EQ(svg.find("#ff5555"), std::string::npos) << svg;
}

}  // namespace
