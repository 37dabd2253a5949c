#pragma once
// The four help pages as data: titles, lines with their emphasised spans, footers and the
// key-hint windows below them.

#include <cstdint>
#include <span>

/// One piece of text on a page, at an interior position of the page window. Spans in the
/// page's own attribute (0x17) are written plainly, the others in their attribute.
struct HelpSpan {
  int row;
  int column;
  uint8_t attribute;
  const char* text;  // code page 437
};

/// The window under a page that names its keys.
struct KeyHint {
  int column;
  int width;
  const char* text;  // code page 437
};

struct HelpPage {
  const char* title;
  const char* footer;
  std::span<const HelpSpan> spans;
  KeyHint hint;
};

constexpr int k_help_page_count = 4;

/// Page n (0-based) of the help.
const HelpPage& help_page(int index);

/// The banner above the pages: three spans on a borderless two-row window.
std::span<const HelpSpan> help_banner_spans();
