#pragma once
// What the import of a file works out before it reads its lines: the name of its output, the
// column --split-by names, and the extent of the sample's points.

#include <string>
#include <vector>

#include "import/layout.h"
#include "import/point_transform.h"

/// The name of the file written for input by default: its base name with ".xyz", in the current
/// folder, every '-' made '_' (plottex reads a '-' as '/').
std::string default_output_name(const std::string& input);

/// The 0-based column that --split-by's wanted names: a 1-based number, a header name, or the
/// code column ("code", "D"); -1 when there is none.
int split_column(const std::string& wanted, const Layout& layout);

/// The most columns that a line of the sample has, cut as the layout says.
size_t sample_columns(const std::vector<SampleLine>& sample, const Layout& layout);

/// Sets the unit of a file's lengths (Layout::length_unit and its metres), where the system it
/// is projected from says it: the linear unit of --from ("US survey foot"), or "metre" for the
/// heights of latitudes and longitudes (GNSS heights). None without a projection.
void find_length_unit(const ImportSettings& settings, Layout& layout);

/// The extent of the sample's points, which --to utm takes the zone of its centre from.
/// first_fault is set to the first line that gives no point and why ("line 2: column 1
/// (latitude) is not a number: 'x': 'x,8'"), or left empty.
PointExtent sample_extent(const std::vector<SampleLine>& sample, const Layout& layout,
                          std::string& first_fault);
