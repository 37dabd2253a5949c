#pragma once
// What the import of one file counted: lines by kind, points, and the extents of the points.

#include "import/point.h"

#include <cstdint>

struct Tally {
  long long lines = 0;  // every line read, of any kind
  long long points = 0;
  long long comments = 0;
  long long empty = 0;
  long long headers = 0;
  long long bad = 0;  // refused, or skipped with --skip-bad
  bool has_z = false;

  /// Counts a point and widens the extents to hold it.
  void add(const ImportPoint& point) {
    const double values[3] = {point.x, point.y, point.z};
    for (int axis = 0; axis < 3; ++axis) {
      if ((point.scaled_mask >> axis & 1) != 0) {
        int64_t value = point.scaled[axis];
        bool first = (scaled_seen_ >> axis & 1) == 0;
        if (first || value < min_scaled_[axis]) min_scaled_[axis] = value;
        if (first || value > max_scaled_[axis]) max_scaled_[axis] = value;
        scaled_seen_ |= 1u << axis;
      } else {
        bool first = (seen_ >> axis & 1) == 0;
        if (first || values[axis] < min_[axis]) min_[axis] = values[axis];
        if (first || values[axis] > max_[axis]) max_[axis] = values[axis];
        seen_ |= 1u << axis;
      }
    }
    has_z = point.has_z;
    ++points;
  }

  /// The smallest and the largest value of an axis (0 x, 1 y, 2 z) among the points.
  double low(int axis) const { return pick(axis, min_scaled_[axis], min_[axis], true); }
  double high(int axis) const { return pick(axis, max_scaled_[axis], max_[axis], false); }

 private:
  double pick(int axis, int64_t scaled, double value, bool lowest) const {
    bool scaled_seen = (scaled_seen_ >> axis & 1) != 0;
    bool seen = (seen_ >> axis & 1) != 0;
    double from_scaled = static_cast<double>(scaled) / k_scaled_units;
    if (!seen) return scaled_seen ? from_scaled : 0;
    if (!scaled_seen) return value;
    return lowest ? (from_scaled < value ? from_scaled : value)
                  : (from_scaled > value ? from_scaled : value);
  }

  // Values read in the short form are compared as they were read; the others as doubles.
  double min_[3] = {0, 0, 0};
  double max_[3] = {0, 0, 0};
  int64_t min_scaled_[3] = {0, 0, 0};
  int64_t max_scaled_[3] = {0, 0, 0};
  unsigned seen_ = 0;
  unsigned scaled_seen_ = 0;
};
