#pragma once
// The SVG picture of a script, written as the records are read: background, grid with its labels
// and extents first, then each polyline as paths, each node as a dot and each block as a marker
// whose tooltip is the block's name. Merged (the usual way), vertices are thinned to what their
// pixels show and the nodes and blocks come last, one mark a pixel with its count.

#include <string>
#include <string_view>

#include "preview/picture_layout.h"
#include "preview/pixel_merge.h"
#include "preview/script_reader.h"

class SvgWriter : public ItemSink {
 public:
  /// Writes to the descriptor fd (the caller's); summary is the first pass over the script and
  /// name its file name, shown in the picture's title with the counts. Unless merge is false,
  /// points on one pixel are merged.
  SvgWriter(int fd, const ScriptSummary& summary, const PictureLayout& layout,
            std::string_view name, bool merge = true);
  SvgWriter(const SvgWriter&) = delete;
  SvgWriter& operator=(const SvgWriter&) = delete;

  void take(const ScriptItem& item) override;

  /// Ends the document and writes out what is buffered. Returns 0, or the errno of the first
  /// write that failed.
  int finish();

  /// What this pass read, to compare with the first pass.
  const ScriptSummary& seen() const { return seen_; }

 private:
  void vertex(PicturePoint point);
  void end_path();
  void node(const MarkTally::Mark& mark);
  void block(const MarkTally::Mark& mark);
  void flush_if_full();

  static constexpr size_t k_vertices_per_path = 1000;  // keeps attributes short for readers
  int fd_;
  PictureLayout layout_;
  bool merge_;
  std::string out_;
  size_t path_vertices_ = 0;
  PicturePoint last_;
  VertexMerger merger_;
  std::vector<PicturePoint> merged_;
  MarkTally nodes_, blocks_;
  int error_ = 0;
  ScriptSummary seen_;
};

/// The picture's title: name, then the counts ("PTS.SCR: 6 vertices, 1 node, 0 blocks").
std::string picture_title(std::string_view name, const ScriptSummary& summary);
