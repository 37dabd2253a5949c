#include "preview/svg_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "convert/number_text.h"
#include "platform/sys.h"
#include "preview/safe_text.h"

namespace {

constexpr size_t k_flush_size = 64 * 1024;
constexpr double k_marker_size = 7;

constexpr const char* k_style =
    "<style>.pl{fill:none;stroke:#1f4e9c;stroke-width:1.5;stroke-linejoin:round}"
    ".nd{fill:#c0392b}.bk{fill:#f5b041;fill-opacity:0.6;stroke:#8a5a00}</style>\n";

void append_number(std::string& out, double value) {
  char text[k_max_fixed3_length];
  out.append(text, format_fixed3(value, text));
}

void append_count(std::string& out, size_t count, const char* one, const char* many) {
  out += std::to_string(count);
  out += ' ';
  out += count == 1 ? one : many;
}

std::string extents_text(const ScriptSummary& summary) {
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

SvgWriter::SvgWriter(int fd, const ScriptSummary& summary, const PictureLayout& layout,
                     std::string_view name)
    : fd_(fd), layout_(layout) {
  std::string width = std::to_string(layout.width);
  std::string height = std::to_string(layout.height);
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
  out_ += " width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " +
          height + "\">\n<title>";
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
  double font_size = std::min(11.0, room / (0.6 * static_cast<double>(extents.size())));
  out_ += "</g>\n<text x=\"4\" y=\"" + std::to_string(layout.height - 5) +
          "\" font-family=\"monospace\" font-size=\"";
  append_number(out_, std::floor(font_size * 10) / 10);
  out_ += "\" fill=\"#707070\">";
  out_ += extents;
  out_ += "</text>\n";
}

void SvgWriter::point(double x, double y) {
  append_number(out_, layout_.to_x(x));
  out_ += ' ';
  append_number(out_, layout_.to_y(y));
}

void SvgWriter::take(const ScriptItem& item) {
  seen_.take(item);
  switch (item.kind) {
    case ItemKind::vertex:
      // A long polyline is cut into paths that share their end vertices.
      if (path_vertices_ == k_vertices_per_path) {
        out_ += "\"/>\n<path class=\"pl\" d=\"M";
        point(last_x_, last_y_);
        path_vertices_ = 1;
      }
      out_ += path_vertices_ == 0 ? "<path class=\"pl\" d=\"M" : "L";
      point(item.x, item.y);
      ++path_vertices_;
      last_x_ = item.x;
      last_y_ = item.y;
      break;
    case ItemKind::polyline_end:
      if (path_vertices_ > 0) out_ += "\"/>\n";
      path_vertices_ = 0;
      break;
    case ItemKind::node:
      out_ += "<circle class=\"nd\" cx=\"";
      append_number(out_, layout_.to_x(item.x));
      out_ += "\" cy=\"";
      append_number(out_, layout_.to_y(item.y));
      out_ += "\" r=\"2.5\"/>\n";
      break;
    case ItemKind::block:
      out_ += "<rect class=\"bk\" x=\"";
      append_number(out_, layout_.to_x(item.x) - k_marker_size / 2);
      out_ += "\" y=\"";
      append_number(out_, layout_.to_y(item.y) - k_marker_size / 2);
      out_ += "\" width=\"7\" height=\"7\"><title>";
      append_xml_escaped(out_, printable_text(item.block_name));
      out_ += "</title></rect>\n";
      break;
    case ItemKind::polyline_start:
    case ItemKind::none:
      break;
  }
  flush_if_full();
}

void SvgWriter::flush_if_full() {
  if (out_.size() < k_flush_size) return;
  if (error_ == 0 && write_all(fd_, out_.data(), out_.size()) != 0) error_ = errno;
  out_.clear();
}

int SvgWriter::finish() {
  out_ += "</svg>\n";
  if (error_ == 0 && write_all(fd_, out_.data(), out_.size()) != 0) error_ = errno;
  out_.clear();
  return error_;
}
