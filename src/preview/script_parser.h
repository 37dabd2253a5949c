#pragma once
// The records of a script, read strictly: the polyline (PLINE, one point per line, an empty
// line), the node (POINT and a point) and the block insertion (INSERT, a block name, a point and
// the answers for X scale, Y scale and rotation). Anything else is a problem with the line.

#include <cstddef>
#include <string>
#include <string_view>

enum class ItemKind { none, polyline_start, vertex, polyline_end, node, block };

struct ScriptItem {
  ItemKind kind = ItemKind::none;
  double x = 0, y = 0, z = 0;
  bool has_z = false;
  std::string_view block_name;  // the block's base name (no drive or directory), for blocks
};

/// Reads "x,y" or "x,y,z": decimal numbers with an optional sign, point and exponent, no
/// blanks. Returns false for any other text and for values that are not finite doubles.
bool read_point_text(std::string_view text, ScriptItem& point);

class ScriptParser {
 public:
  /// Takes the next line of the script (without its line end). Returns false when the line is a
  /// problem (problem() says which); otherwise item() is the record the line completes, or of
  /// kind none while a record is still open.
  bool feed(std::string_view line, size_t line_number);

  /// After the last line: false when a record is left open (problem() and problem_line() say so).
  bool finish();

  const ScriptItem& item() const { return item_; }
  const std::string& problem() const { return problem_; }
  /// The line the problem is about: the line fed, or for an open record the line it began on.
  size_t problem_line() const { return problem_line_; }

 private:
  enum class State { command, polyline, node_point, block_name, block_point, block_answers };
  bool fail(std::string_view what, std::string_view line, size_t line_number);

  State state_ = State::command;
  size_t record_line_ = 0;
  int answers_ = 0;
  std::string block_name_;
  ScriptItem point_;  // of the block insertion being read
  ScriptItem item_;
  std::string problem_;
  size_t problem_line_ = 0;
};
