#pragma once
// The SVG picture of a script, written as the records are read: background, grid and extents
// first, then each polyline as paths, each node as a dot and each block as a marker whose
// tooltip is the block's name.

#include <string>
#include <string_view>

#include "preview/picture_layout.h"
#include "preview/script_reader.h"

class SvgWriter : public ItemSink {
 public:
  /// Writes to the descriptor fd (the caller's); summary is the first pass over the script and
  /// name its file name, shown in the picture's title with the counts.
  SvgWriter(int fd, const ScriptSummary& summary, const PictureLayout& layout,
            std::string_view name);
  SvgWriter(const SvgWriter&) = delete;
  SvgWriter& operator=(const SvgWriter&) = delete;

  void take(const ScriptItem& item) override;

  /// Ends the document and writes out what is buffered. Returns 0, or the errno of the first
  /// write that failed.
  int finish();

  /// What this pass read, to compare with the first pass.
  const ScriptSummary& seen() const { return seen_; }

 private:
  void point(double x, double y);
  void flush_if_full();

  static constexpr size_t k_vertices_per_path = 1000;  // keeps attributes short for readers
  int fd_;
  PictureLayout layout_;
  std::string out_;
  size_t path_vertices_ = 0;
  double last_x_ = 0, last_y_ = 0;
  int error_ = 0;
  ScriptSummary seen_;
};

/// The picture's title: name, then the counts ("PTS.SCR: 6 vertices, 1 node, 0 blocks").
std::string picture_title(std::string_view name, const ScriptSummary& summary);
