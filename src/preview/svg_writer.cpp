/*
 * Turns script items into SVG text, collected in one buffer and written to the descriptor in large
 * pieces. The constructor lays down the background, which needs the extents and so the summary of
 * an earlier pass. take then converts each item to picture coordinates and either draws it at once
 * or, when merging, passes it through the vertex merger or a mark tally. finish draws the tallied
 * marks and closes the document, so it must come last. A write error is remembered and reported
 * only there.
 */
#include "preview/svg_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "convert/number_text.h"
#include "platform/sys.h"
#include "preview/safe_text.h"

namespace {

constexpr size_t k_flush_size = 64 * 1024;
// block() writes the marker's width and height as the literal 7, which must change with this
// value.
constexpr double k_marker_size = 7;

// The class names are those that vertex, node and block put on their elements.
constexpr const char* k_style =
    "<style>.pl{fill:none;stroke:#1f4e9c;stroke-width:1.5;stroke-linejoin:round}"
    ".nd{fill:#c0392b}.bk{fill:#f5b041;fill-opacity:0.6;stroke:#8a5a00}</style>\n";

void append_number(std::string& out, double value) {
  char text[k_max_fixed3_length];
  out.append(text, format_fixed3(value, text));
}

void append_point(std::string& out, PicturePoint point) {
  append_number(out, point.x);
  out += ' ';
  append_number(out, point.y);
}

void append_count(std::string& out, size_t count, const char* one, const char* many) {
  out += std::to_string(count);
  out += ' ';
  out += count == 1 ? one : many;
}

std::string extents_text(const ScriptSummary& summary) {
  // Without points the minimum and maximum are still their initial zeros and would show an extent
  // that does not exist.
  if (summary.points == 0) return "no points";
  std::string text;
  static constexpr const char* k_axes[] = {"x ", ", y ", ", z "};
  for (int axis = 0; axis < (summary.has_z ? 3 : 2); ++axis) {
    text += k_axes[axis];
    append_number(text, summary.min[axis]);
    text += " to ";
    append_number(text, summary.max[axis]);
  }
  return text;
}

// The values of the grid lines: x along the top edge, y down the left one, each beside its line.
// A label that would run into the one before it, the edge or the extents is left out.
void append_grid_labels(std::string& out, const GridLines& grid, const PictureLayout& layout) {
  // k_size must agree with the font-size attribute written below, as the label widths are worked
  // out from it.
  constexpr double k_size = 9, k_glyph = 0.6 * k_size, k_gap = 6;
  auto label = [&](double x, double y, const std::string& text) {
    out += "<text x=\"";
    append_number(out, x);
    out += "\" y=\"";
    append_number(out, y);
    out += "\">" + text + "</text>\n";
  };
  out += "<g font-family=\"monospace\" font-size=\"9\" fill=\"#8c8c8c\">\n";
  double free_from = 0;
  for (size_t i = 0; i < grid.xs.size(); ++i) {
    std::string text = grid_label(grid.x_values[i], grid.step);
    // A glyph counts as 5.4 wide: beside a grid line at 100 a two-character label runs from 102 to
    // 112.8, so the next one may start at 118.8 or later.
    double x = grid.xs[i] + 2, end = x + k_glyph * static_cast<double>(text.size());
    if (x < free_from || end > layout.width - 2) continue;
    label(x, k_size + 1, text);
    free_from = end + k_gap;
  }
  // Below the row of x labels and above the extents in the bottom left corner.
  double top = 2 * k_size + 5, bottom = layout.height - 18;
  // Minus infinity lets the first label pass the distance test.
  double last = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < grid.ys.size(); ++i) {
    double y = grid.ys[i] - 2;
    // Labels need 12 units between their baselines; the absolute difference makes this work
    // whether the grid runs up or down the picture.
    if (y < top || y > bottom || std::fabs(y - last) < k_size + 3) continue;
    label(2, y, grid_label(grid.y_values[i], grid.step));
    last = y;
  }
  out += "</g>\n";
}

}  // namespace

std::string picture_title(std::string_view name, const ScriptSummary& summary) {
  std::string title(name);
  title += ": ";
  append_count(title, summary.vertices, "vertex", "vertices");
  title += ", ";
  append_count(title, summary.nodes, "node", "nodes");
  title += ", ";
  append_count(title, summary.blocks, "block", "blocks");
  return title;
}

// Everything here goes into the buffer and nothing to the descriptor yet, so a write error cannot
// show before a later flush.
SvgWriter::SvgWriter(int fd, const ScriptSummary& summary, const PictureLayout& layout,
                     std::string_view name, bool merge)
    : fd_(fd), layout_(layout), merge_(merge) {
  std::string width = std::to_string(layout.width);
  std::string height = std::to_string(layout.height);
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
  out_ += " width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " +
          height + "\">\n<title>";
  // A file name may hold both control characters and markup, so it passes through both functions.
  append_xml_escaped(out_, printable_text(picture_title(name, summary)));
  out_ += "</title>\n";
  out_ += k_style;
  out_ += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n";
  out_ += "<g stroke=\"#e6e6e6\" stroke-width=\"1\">\n";
  GridLines grid = grid_lines(layout);
  for (double x : grid.xs) {
    out_ += "<line x1=\"";
    append_number(out_, x);
    out_ += "\" y1=\"0\" x2=\"";
    append_number(out_, x);
    out_ += "\" y2=\"" + height + "\"/>\n";
  }
  for (double y : grid.ys) {
    out_ += "<line x1=\"0\" y1=\"";
    append_number(out_, y);
    out_ += "\" x2=\"" + width + "\" y2=\"";
    append_number(out_, y);
    out_ += "\"/>\n";
  }
  std::string extents = extents_text(summary);
  // A monospace glyph is about 0.6 of its size wide: a smaller size keeps a long text inside.
  double room = layout.width - 8;
  // With a width of 400 the room is 392: 40 characters would allow 16.3 and get the cap of 11, 80
  // characters get 8.17. The text is never empty, so the divisor is not zero.
  double font_size = std::min(11.0, room / (0.6 * static_cast<double>(extents.size())));
  out_ += "</g>\n<text x=\"4\" y=\"" + std::to_string(layout.height - 5) +
          "\" font-family=\"monospace\" font-size=\"";
  // Rounded down to a tenth, 8.17 to 8.1, because rounding up could push the text past the edge.
  append_number(out_, std::floor(font_size * 10) / 10);
  out_ += "\" fill=\"#707070\">";
  out_ += extents;
  out_ += "</text>\n";
  append_grid_labels(out_, grid, layout);
}

void SvgWriter::vertex(PicturePoint point) {
  // A long polyline is cut into paths that share their end vertices.
  if (path_vertices_ == k_vertices_per_path) {
    out_ += "\"/>\n<path class=\"pl\" d=\"M";
    append_point(out_, last_);
    path_vertices_ = 1;
  }
  out_ += path_vertices_ == 0 ? "<path class=\"pl\" d=\"M" : "L";
  append_point(out_, point);
  ++path_vertices_;
  last_ = point;
}

void SvgWriter::end_path() {
  // A polyline without vertices has opened no path, so there is nothing to close.
  if (path_vertices_ > 0) out_ += "\"/>\n";
  path_vertices_ = 0;
}

void SvgWriter::node(const MarkTally::Mark& mark) {
  out_ += "<circle class=\"nd\" cx=\"";
  append_number(out_, mark.point.x);
  out_ += "\" cy=\"";
  append_number(out_, mark.point.y);
  out_ += "\" r=\"2.5\"";
  if (mark.count == 1) {
    out_ += "/>\n";
    return;
  }
  out_ += "><title>";
  append_count(out_, mark.count, "node", "nodes");
  out_ += "</title></circle>\n";
}

void SvgWriter::block(const MarkTally::Mark& mark) {
  out_ += "<rect class=\"bk\" x=\"";
  // The item's point is the centre of the marker, so the corner lies 3.5 to the left and above.
  append_number(out_, mark.point.x - k_marker_size / 2);
  out_ += "\" y=\"";
  append_number(out_, mark.point.y - k_marker_size / 2);
  out_ += "\" width=\"7\" height=\"7\"><title>";
  // "TREE" for one insertion, "TREE (3 insertions), PUMP" for several on one pixel.
  for (size_t i = 0; i < mark.names.size(); ++i) {
    if (i > 0) out_ += ", ";
    append_xml_escaped(out_, printable_text(mark.names[i].first));
    if (mark.names[i].second > 1) {
      out_ += " (";
      append_count(out_, mark.names[i].second, "insertion", "insertions");
      out_ += ")";
    }
  }
  out_ += "</title></rect>\n";
}

void SvgWriter::take(const ScriptItem& item) {
  // Counted before any merging, so that the totals can be compared with those of the first pass.
  seen_.take(item);
  PicturePoint at{layout_.to_x(item.x), layout_.to_y(item.y)};
  switch (item.kind) {
    case ItemKind::vertex:
      if (!merge_) {
        vertex(at);
        break;
      }
      // One vertex may yield no point to draw yet, or several; the list is emptied after drawing
      // so that no point is drawn twice.
      merger_.add(at, merged_);
      for (PicturePoint point : merged_) vertex(point);
      merged_.clear();
      break;
    case ItemKind::polyline_end:
      // Points the merger still holds belong to the open path, so they are drawn before end_path
      // closes it. Without merging nothing was added to it.
      merger_.finish(merged_);
      for (PicturePoint point : merged_) vertex(point);
      merged_.clear();
      end_path();
      break;
    case ItemKind::node:
      if (merge_) {
        // Only tallied here; finish draws the mark once all counts are known.
        nodes_.add(at, {});
      } else {
        node({at, 1, {}});
      }
      break;
    case ItemKind::block:
      if (merge_) {
        blocks_.add(at, item.block_name);
      } else {
        // The name is copied into the mark, as the item only holds a view of it.
        block({at, 1, {{std::string(item.block_name), 1}}});
      }
      break;
    case ItemKind::polyline_start:
    case ItemKind::none:
      break;
  }
  flush_if_full();
}

void SvgWriter::flush_if_full() {
  // Tested after whole items, so the buffer can grow past the limit by the length of one item.
  if (out_.size() < k_flush_size) return;
  // After the first failure nothing more is written, but the buffer is still emptied so that
  // memory does not grow with the script.
  if (error_ == 0 && write_all(fd_, out_.data(), out_.size()) != 0) error_ = errno;
  out_.clear();
}

// Must be called even for a small picture, since no destructor writes the rest. The descriptor
// stays open for the caller.
int SvgWriter::finish() {
  // Marks go over the lines, so that a dot on a dense polyline stays visible.
  for (const MarkTally::Mark& mark : nodes_.marks()) {
    node(mark);
    flush_if_full();
  }
  for (const MarkTally::Mark& mark : blocks_.marks()) {
    block(mark);
    flush_if_full();
  }
  out_ += "</svg>\n";
  if (error_ == 0 && write_all(fd_, out_.data(), out_.size()) != 0) error_ = errno;
  out_.clear();
  return error_;
}
