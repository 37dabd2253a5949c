// Any bytes as a script for the preview, read twice as the preview reads it: no crash; a script
// that reads is drawn as an SVG document of printable text with finite coordinates only, and
// the second pass sees what the first saw.

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "fuzz_support.h"
#include "platform/sys.h"
#include "preview/picture_layout.h"
#include "preview/safe_text.h"
#include "preview/script_reader.h"
#include "preview/svg_writer.h"

namespace {

int file_with(std::string_view bytes) {
  int fd = memfd_create("fuzz", MFD_CLOEXEC);
  fuzz_check(fd >= 0 && write_all(fd, bytes.data(), bytes.size()) == 0, "a memory file");
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string contents(int fd) {
  std::string text;
  char buffer[65536];
  lseek(fd, 0, SEEK_SET);
  ssize_t count;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(count));
  return text;
}

// The document without the text of its titles, which hold names from the script.
std::string without_titles(std::string_view svg) {
  std::string markup;
  size_t position = 0;
  for (;;) {
    size_t open = svg.find("<title>", position);
    markup += svg.substr(position, open == std::string_view::npos ? open : open - position);
    if (open == std::string_view::npos) return markup;
    size_t close = svg.find("</title>", open);
    fuzz_check(close != std::string_view::npos, "every title is closed");
    position = close + 8;
  }
}

void check_printable(std::string_view text) {
  for (unsigned char c : text) {
    fuzz_check(c >= 0x20 && c != 0x7F, "printable text holds no control byte");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExactCopy bytes(data, size);
  check_printable(printable_text(bytes.view()));
  int in = file_with(bytes.view());
  ScriptSummary summary;
  ReadResult first = read_script(in, summary);
  if (!first.ok) {
    check_printable(first.problem);
  } else {
    fuzz_check(summary.points == summary.vertices + summary.nodes + summary.blocks,
               "every point is a vertex, a node or a block");
    int out = file_with("");
    lseek(in, 0, SEEK_SET);
    int width = k_min_width + static_cast<int>(size % 1000);
    SvgWriter writer(out, summary, fit_picture(summary, width), "FUZZ.SCR");
    ReadResult second = read_script(in, writer);
    fuzz_check(second.ok && writer.finish() == 0, "the second pass reads as the first");
    fuzz_check(writer.seen().points == summary.points, "both passes see the same points");
    std::string svg = contents(out);
    for (unsigned char c : svg) {
      fuzz_check(c >= 0x20 || c == '\n', "the picture holds no control byte");
    }
    std::string markup = without_titles(svg);
    fuzz_check(markup.find("nan") == std::string::npos && markup.find("inf") == std::string::npos,
               "every coordinate is finite");
    fuzz_check(svg.ends_with("</svg>\n"), "the document is complete");
    close(out);
  }
  close(in);
  return 0;
}
