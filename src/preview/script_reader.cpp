/*
 * Drives the parser over the lines of a descriptor and, in the summary sink, gathers counts and
 * extents. read_script returns at the first problem, by which time the sink may already have taken
 * earlier records.
 */
#include "preview/script_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "preview/line_source.h"
#include "preview/safe_text.h"

ReadResult read_script(int fd, ItemSink& sink) {
  LineSource lines(fd);
  ScriptParser parser;
  std::string_view line;
  for (;;) {
    SourceLineStatus status = lines.next(line);
    if (status == SourceLineStatus::end) break;
    if (status == SourceLineStatus::read_error) {
      return {false, lines.line_number(), std::string("read error: ") + error_text(lines.error())};
    }
    if (status == SourceLineStatus::too_long) {
      return {false, lines.line_number(), "line too long " + shown_line(line)};
    }
    if (!parser.feed(line, lines.line_number())) {
      return {false, parser.problem_line(), parser.problem()};
    }
    // The item belongs to the parser and the next feed overwrites it, so the sink must finish with
    // it during this call.
    if (parser.item().kind != ItemKind::none) sink.take(parser.item());
  }
  if (!parser.finish()) return {false, parser.problem_line(), parser.problem()};
  return {};
}

void ScriptSummary::take(const ScriptItem& item) {
  switch (item.kind) {
    case ItemKind::vertex:
      ++vertices;
      break;
    case ItemKind::node:
      ++nodes;
      break;
    case ItemKind::block:
      ++blocks;
      break;
    default:
      return;
  }
  const double value[3] = {item.x, item.y, item.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (axis == 2 && !item.has_z) break;
    // x and y start from the first point, z from the first point that has one: after 1,2 and 3,4,5
    // the z range is 5 to 5, not 0 to 5. has_z is therefore updated only after the loop.
    bool first = axis < 2 ? points == 0 : !has_z;
    min[axis] = first ? value[axis] : std::min(min[axis], value[axis]);
    max[axis] = first ? value[axis] : std::max(max[axis], value[axis]);
  }
  has_z = has_z || item.has_z;
  ++points;
}
