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
  /// Called after the last point: why the file is refused after all ("" when it is not).
  virtual std::string finish() { return {}; }
  /// The same step for a worker, side by side with this one (a PROJ context of its own), that
  /// has kept nothing of any point; nullptr when the step has no such copy.
  virtual std::unique_ptr<PointTransform> copy() const { return nullptr; }
  /// Keeps what a copy kept of its points (for describe and finish) as though this step had
  /// taken them; the copy then keeps nothing.
  virtual void take_over(PointTransform& /*copy*/) {}
  /// Drops what the step kept of the points since it was taken over.
  virtual void forget() {}
};

/// The extent of points in the input's own coordinates (x east or longitude, y north or
/// latitude). The x extent is kept a second time with every negative x moved by 360, for
/// longitudes on both sides of the antimeridian (-179.9 and 179.9 are 0.2 degrees apart).
struct PointExtent {
  long long points = 0;
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0, min_z = 0, max_z = 0;
  double min_x_east = 0, max_x_east = 0;  // x, or x + 360 where x is negative
  void add(double x, double y, double z = 0);
  void add(const PointExtent& other);  // other's points too
};

/// The step that the settings ask for on a file with these columns: nullptr for none. sample
/// is the extent of the file's first points, whose centre gives the zone of --to utm. Returns
/// false with refusal set when the file cannot be imported so (degrees without a projection,
/// grid coordinates without --from, a system PROJ cannot make, a geocentric system without a
/// third column, a datum change worse than --accuracy, points wider than a UTM zone).
bool make_transform(const ImportSettings& settings, const ColumnMap& map, const PointExtent& sample,
                    std::unique_ptr<PointTransform>& transform, std::string& refusal);

/// True when --to asks for the UTM zone of the points' centre.
bool is_utm_request(const std::string& to);
