#pragma once
// A point as a line of the plain file that plottex reads: "x,y" or "x,y,z" and LF.

#include "import/coordinate.h"
#include "import/point.h"

/// The longest line write_point writes.
constexpr size_t k_max_point_line = 3 * k_max_coordinate_text + 3;

/// Writes the point's line to out (room for k_max_point_line bytes): each number's text where
/// it can stand as it is, else its value in the shortest form that reads back exactly. Returns
/// the end of what was written.
char* write_point(ImportPoint& point, char* out);
