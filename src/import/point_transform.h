#pragma once
// The step between reading a point and writing it: it may compute new coordinates or refuse the
// point with a reason, which is reported like any bad line.

#include <memory>
#include <string>

#include "import/columns.h"
#include "import/import_settings.h"
#include "import/point.h"

class PointTransform {
 public:
  virtual ~PointTransform() = default;
  /// Changes point (through set_coordinates), or returns false with reason set.
  virtual bool apply(ImportPoint& point, std::string& reason) = 0;
  /// What the step does, for the report ("" when there is nothing to say).
  virtual std::string describe() const { return {}; }
};

/// The step that the settings ask for on a file with these columns: nullptr for none. Returns
/// false with refusal set when the file cannot be imported so (degrees without a projection).
bool make_transform(const ImportSettings& settings, const ColumnMap& map,
                    std::unique_ptr<PointTransform>& transform, std::string& refusal);
