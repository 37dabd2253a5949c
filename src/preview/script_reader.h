#pragma once
// One pass over a script file: its lines through the strict parser, each complete record handed
// to a sink as it is read.

#include <cstddef>
#include <string>

#include "preview/script_parser.h"

class ItemSink {
 public:
  virtual ~ItemSink() = default;
  /// Takes one record; kind is never none.
  virtual void take(const ScriptItem& item) = 0;
};

struct ReadResult {
  bool ok = true;
  size_t line = 0;      // where the problem is, counting from 1
  std::string problem;  // e.g. "bad point '1.0;2.0'"; printable as it is
};

/// Reads the descriptor from its current position to its end and gives every record to sink.
/// Stops at the first problem (a bad line, a record left open, a read error).
ReadResult read_script(int fd, ItemSink& sink);

/// Counts and extents of a script, gathered by the first pass.
struct ScriptSummary : ItemSink {
  size_t vertices = 0, nodes = 0, blocks = 0;
  size_t points = 0;  // vertices, nodes and blocks together
  bool has_z = false;
  double min[3] = {0, 0, 0};
  double max[3] = {0, 0, 0};
  void take(const ScriptItem& item) override;
};
