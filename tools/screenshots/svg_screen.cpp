#include "svg_screen.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Code page 437 as the PC's character generator draws it, including the glyphs of the control
// codes, which the screens use for arrows and the Enter-key symbol.
constexpr char16_t k_cp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x0020,
};

// The sixteen colours of the PC's colour text modes.
constexpr const char* k_palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// A cell of the VGA text mode's 9 x 16 character box.
constexpr int k_cell_width = 9;
constexpr int k_cell_height = 16;
constexpr int k_baseline = 12;

int foreground(SvgCell cell) {
  return cell.attribute & 0x0F;
}
int background(SvgCell cell) {
  return (cell.attribute >> 4) & 0x07;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void append_glyph(std::string& out, char32_t c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      append_utf8(out, c);
  }
}

__attribute__((format(printf, 2, 3))) void appendf(std::string& out, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out += buffer;
}

bool blank(SvgCell cell) {
  return cp437_to_unicode(cell.code) == U' ';
}

// One rectangle per run of cells with the same background; black is the picture's own.
void append_backgrounds(std::string& out, std::span<const SvgCell> row, int y) {
  for (size_t start = 0; start < row.size();) {
    size_t end = start + 1;
    while (end < row.size() && background(row[end]) == background(row[start])) ++end;
    if (background(row[start]) != 0) {
      appendf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
              static_cast<int>(start) * k_cell_width, y,
              static_cast<int>(end - start) * k_cell_width, k_cell_height,
              k_palette[background(row[start])]);
    }
    start = end;
  }
}

// One text element per run of visible glyphs of one colour, every glyph placed on its cell.
void append_texts(std::string& out, std::span<const SvgCell> row, int y) {
  for (size_t start = 0; start < row.size();) {
    if (blank(row[start])) {
      ++start;
      continue;
    }
    size_t end = start + 1;
    while (end < row.size() && !blank(row[end]) && foreground(row[end]) == foreground(row[start]))
      ++end;
    out += "<text x=\"";
    for (size_t i = start; i < end; ++i) {
      if (i > start) out += ' ';
      out += std::to_string(static_cast<int>(i) * k_cell_width);
    }
    appendf(out, "\" y=\"%d\" fill=\"%s\">", y + k_baseline, k_palette[foreground(row[start])]);
    for (size_t i = start; i < end; ++i) append_glyph(out, cp437_to_unicode(row[i].code));
    out += "</text>\n";
    start = end;
  }
}

}  // namespace

char32_t cp437_to_unicode(uint8_t code) {
  return k_cp437[code];
}

const char* pc_colour(int colour) {
  return k_palette[colour & 0x0F];
}

std::string screen_svg(std::span<const SvgCell> cells, int columns, int rows) {
  const int width = columns * k_cell_width;
  const int height = rows * k_cell_height;
  std::string out;
  appendf(out,
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
          "viewBox=\"0 0 %d %d\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
          "font-size=\"15\">\n",
          width, height, width, height);
  appendf(out, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", width, height, k_palette[0]);
  for (int r = 0; r < rows; ++r) {
    const auto row = cells.subspan(static_cast<size_t>(r) * columns, columns);
    append_backgrounds(out, row, r * k_cell_height);
    append_texts(out, row, r * k_cell_height);
  }
  out += "</svg>\n";
  return out;
}
