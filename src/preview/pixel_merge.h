#pragma once
// What keeps a picture's size to what can be seen: vertices of a polyline that follow one another
// inside one pixel column or row are merged into the few that draw the same shape, and nodes or
// block insertions on one pixel are drawn once with their count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// A place in the picture, in pixels.
struct PicturePoint {
  double x = 0, y = 0;
};

/// One polyline's vertices, merged as they come. A run of vertices that stay in one pixel
/// column (or row) is drawn by its first and last vertex and the two that reach furthest up and
/// down (or left and right) in it, in their order; a run inside one pixel keeps all six.
class VertexMerger {
 public:
  /// Takes the next vertex; appends to out the vertices that are now final, in order.
  void add(PicturePoint point, std::vector<PicturePoint>& out);
  /// Ends the polyline: appends the vertices still held.
  void finish(std::vector<PicturePoint>& out);

 private:
  enum class Run { cell, column, row };
  struct Kept {
    PicturePoint point;
    size_t order = 0;
  };
  void start(PicturePoint point, int64_t column, int64_t row);
  void flush(std::vector<PicturePoint>& out);

  size_t count_ = 0;  // vertices in the run; 0 before the first
  Run run_ = Run::cell;
  int64_t column_ = 0, row_ = 0;  // of the run's first vertex
  // first, last, leftmost, rightmost, topmost, lowest
  Kept kept_[6];
};

/// The marks (nodes or block insertions) of one kind, one per pixel, in the order their pixels
/// were first met; each knows how many marks fell on it and, for blocks, of which blocks.
class MarkTally {
 public:
  struct Mark {
    PicturePoint point;  // of the first mark on the pixel
    size_t count = 0;
    std::vector<std::pair<std::string, size_t>> names;  // blocks and their counts, first met first
  };

  /// Counts a mark at point; name is the block's name, empty for a node.
  void add(PicturePoint point, std::string_view name);
  const std::vector<Mark>& marks() const { return marks_; }

 private:
  std::unordered_map<uint64_t, size_t> index_;  // pixel -> its mark in marks_
  std::vector<Mark> marks_;
};

/// The pixel column or row that a picture coordinate falls in.
int64_t pixel_of(double coordinate);
