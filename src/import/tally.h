#pragma once
// What the import of one file counted: lines by kind, points, and the extents of the points.

#include <limits>

#include "import/point.h"

struct Tally {
  long long lines = 0;  // every line read, of any kind
  long long points = 0;
  long long comments = 0;
  long long empty = 0;
  long long headers = 0;
  long long bad = 0;  // refused, or skipped with --skip-bad
  bool has_z = false;
  long long longitudes_over_180 = 0;  // points whose longitude was read so
  long long with_units = 0;           // points with a value that carried its unit

  /// Counts a point and widens the extents to hold it.
  void add(const ImportPoint& point) {
    const double values[3] = {point.x, point.y, point.z};
    for (int axis = 0; axis < 3; ++axis) {
      min_[axis] = values[axis] < min_[axis] ? values[axis] : min_[axis];
      max_[axis] = values[axis] > max_[axis] ? values[axis] : max_[axis];
    }
    has_z = point.has_z;
    if (point.notes != 0) {
      longitudes_over_180 += (point.notes & k_note_longitude_over_180) != 0;
      with_units += (point.notes & k_note_unit) != 0;
    }
    ++points;
  }

  /// Adds the counts and extents of the lines after these.
  void add(const Tally& after) {
    lines += after.lines;
    comments += after.comments;
    empty += after.empty;
    headers += after.headers;
    bad += after.bad;
    longitudes_over_180 += after.longitudes_over_180;
    with_units += after.with_units;
    for (int axis = 0; axis < 3; ++axis) {
      min_[axis] = after.min_[axis] < min_[axis] ? after.min_[axis] : min_[axis];
      max_[axis] = after.max_[axis] > max_[axis] ? after.max_[axis] : max_[axis];
    }
    if (after.points > 0) has_z = after.has_z;
    points += after.points;
  }

  /// The smallest and the largest value of an axis (0 x, 1 y, 2 z) among the points (0
  /// without a point).
  double low(int axis) const { return points > 0 ? min_[axis] : 0; }
  double high(int axis) const { return points > 0 ? max_[axis] : 0; }

 private:
  static constexpr double k_none = std::numeric_limits<double>::infinity();
  double min_[3] = {k_none, k_none, k_none};
  double max_[3] = {-k_none, -k_none, -k_none};
};
