/*
 * Turns a text screen into one SVG string, row by row, by grouping neighbouring cells that share a
 * colour into a single element. Both row passes work the same way: find the end of a run, write
 * it, continue from there. They only append to the shared output string, so the order of calls is
 * the painting order.
 */
#include "svg_screen.h"

#include <cstdarg>
#include <cstdio>

#include "preview/safe_text.h"
#include "window_kit/cp437.h"

namespace {

// The sixteen colours of the PC's colour text modes.
constexpr const char* k_palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// A cell of the VGA text mode's 9 x 16 character box.
constexpr int k_cell_width = 9;
constexpr int k_cell_height = 16;
constexpr int k_baseline = 12;

int foreground(const Cell& cell) {
  return cell.attribute & 0x0F;
}
// Attribute 0x4E gives background 4 here and foreground 14 above.
int background(const Cell& cell) {
  return (cell.attribute >> 4) & 0x07;
}

// Blank cells need no text element, whatever their foreground colour; their background is drawn
// separately.
bool blank(const Cell& cell) {
  char32_t glyph = cp437_code_point(cell.code);
  return glyph == U' ' || glyph == U'\u00A0';
}

// One call can add at most 255 characters, as vsnprintf cuts off the rest. Text that grows with
// the run, such as the x list, is therefore appended directly.
__attribute__((format(printf, 2, 3))) void appendf(std::string& out, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out += buffer;
}

// Escaping comes after the conversion, so that characters such as & and < stay valid in XML.
void append_glyph(std::string& out, std::uint8_t code) {
  std::string glyph;
  append_cp437_glyph(glyph, code);
  append_xml_escaped(out, glyph);
}

// One rectangle per run of cells with the same background; black is the picture's own.
void append_backgrounds(std::string& out, const TextScreen& screen, int row) {
  for (int start = 0; start < k_screen_columns;) {
    const int colour = background(screen.at(row, start));
    int end = start + 1;
    while (end < k_screen_columns && background(screen.at(row, end)) == colour) ++end;
    if (colour != 0) {
      appendf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
              start * k_cell_width, row * k_cell_height, (end - start) * k_cell_width,
              k_cell_height, k_palette[colour]);
    }
    start = end;
  }
}

// One text element per run of visible glyphs of one colour, every glyph placed on its own cell,
// so the grid holds whatever the widths of the viewer's font.
void append_texts(std::string& out, const TextScreen& screen, int row) {
  for (int start = 0; start < k_screen_columns;) {
    if (blank(screen.at(row, start))) {
      ++start;
      continue;
    }
    const int colour = foreground(screen.at(row, start));
    int end = start + 1;
    while (end < k_screen_columns && !blank(screen.at(row, end)) &&
           foreground(screen.at(row, end)) == colour)
      ++end;
    // The x list holds one position per glyph: columns 3 to 5 give "27 36 45".
    out += "<text x=\"";
    for (int column = start; column < end; ++column) {
      if (column > start) out += ' ';
      out += std::to_string(column * k_cell_width);
    }
    // y is the baseline, not the top of the cell: row 2 gives 2 * 16 + 12 = 44.
    appendf(out, "\" y=\"%d\" fill=\"%s\">", row * k_cell_height + k_baseline, k_palette[colour]);
    for (int column = start; column < end; ++column) append_glyph(out, screen.at(row, column).code);
    out += "</text>\n";
    start = end;
  }
}

}  // namespace

// The mask keeps the index inside the table, so 16 wraps round to 0.
const char* pc_colour(int colour) {
  return k_palette[colour & 0x0F];
}

std::string screen_svg(const TextScreen& screen) {
  const int width = k_screen_columns * k_cell_width;
  const int height = k_screen_rows * k_cell_height;
  std::string out;
  appendf(out,
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
          "viewBox=\"0 0 %d %d\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
          "font-size=\"15\">\n",
          width, height, width, height);
  // This black base must come first, because runs with background 0 draw no rectangle of their
  // own.
  appendf(out, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", width, height, k_palette[0]);
  for (int row = 0; row < k_screen_rows; ++row) {
    // SVG paints later elements over earlier ones, so the backgrounds go before the glyphs.
    append_backgrounds(out, screen, row);
    append_texts(out, screen, row);
  }
  out += "</svg>\n";
  return out;
}
