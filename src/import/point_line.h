#pragma once
// A data line of an export made into a point, by the columns of its layout.

#include <string>
#include <vector>

#include "import/fields.h"
#include "import/layout.h"
#include "import/point.h"

/// The number of fields of a line that read_point looks at (those beyond are left alone).
size_t fields_needed(const Layout& layout);

/// Makes the line's fields into point: every coordinate column must hold a finite number.
/// Returns false with reason set ("column 4 (height) is empty", "... is not a number: 'MH'",
/// "... is missing") otherwise. The point's texts point into fields.
bool read_point(const std::vector<Field>& fields, const Layout& layout, ImportPoint& point,
                std::string& reason);
