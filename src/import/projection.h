#pragma once
// The projection of points from one coordinate reference system into another, with PROJ. Both
// sides are in the traditional GIS order, east then north (longitude then latitude), whatever
// order the systems themselves define, since that is the order of a drawing's x and y.

#include <memory>
#include <string>

struct PJconsts;
struct pj_ctx;

/// What the report says of a system.
struct CrsDescription {
  std::string name;         // e.g. "WGS 84 / UTM zone 32N"
  std::string unit;         // of the horizontal axes: "metre", "US survey foot", "degree"
  std::string code;         // "EPSG:32632", or "" for a system without one
  double unit_factor = 0;   // of the horizontal unit to metres (to radians for angles)
  bool angular = false;     // the horizontal axes are angles (longitude and latitude)
  bool three_d = false;     // a height axis belongs to the system
  bool geocentric = false;  // X, Y and Z from the earth's centre: one position, three columns
};

/// An area in degrees of longitude and latitude; west may be east of east across the
/// antimeridian.
struct DegreeArea {
  double west = -180, south = -90, east = 180, north = 90;
};

class Projection {
 public:
  /// Makes the transformation from `from` to `to`, each anything PROJ accepts (an authority
  /// code such as "EPSG:25832", a PROJ string, WKT). data_folder, when not empty, is where
  /// proj.db is looked for instead of PROJ's own places. The datum change is described for the
  /// points' area, when given. ok() tells whether it could be made.
  Projection(const std::string& from, const std::string& to, const std::string& data_folder = {},
             const DegreeArea* area = nullptr);
  ~Projection();
  Projection(const Projection&) = delete;
  Projection& operator=(const Projection&) = delete;

  /// The same transformation with a PROJ context of its own, for another thread (proj_clone);
  /// nullptr when PROJ cannot copy it.
  [[nodiscard]] std::unique_ptr<Projection> copy() const;

  /// True when the transformation was made; else problem() says why, in PROJ's words.
  [[nodiscard]] bool ok() const { return transformation_ != nullptr; }
  [[nodiscard]] const std::string& problem() const { return problem_; }
  [[nodiscard]] const CrsDescription& source() const { return source_; }
  [[nodiscard]] const CrsDescription& target() const { return target_; }
  /// How the datum is changed, for the report: the best of PROJ's transformations between the
  /// systems and how good it is ("" when both share a datum and nothing is to be said).
  [[nodiscard]] const std::string& datum_change() const { return datum_change_; }
  /// The datum change's accuracy in metres as PROJ gives it: 0 when the datum stays (the
  /// projection is exact), -1 when PROJ knows none or takes the datums as the same.
  [[nodiscard]] double accuracy() const { return accuracy_; }
  /// A more accurate datum change that PROJ knows but cannot make for a missing grid, with
  /// the grid and how to install it, for the report ("" when there is none).
  [[nodiscard]] const std::string& better_change() const { return better_change_; }
  /// Where the datum change of datum_change() applies, and the area's name; nullptr when the
  /// datum stays or PROJ gives no area.
  [[nodiscard]] const DegreeArea* datum_area() const {
    return datum_area_name_.empty() ? nullptr : &datum_area_;
  }
  [[nodiscard]] const std::string& datum_area_name() const { return datum_area_name_; }
  /// True when heights go through PROJ with east and north: both systems are 3-D, or one is
  /// geocentric (its Z is a third of the position), or a geographic source's heights are
  /// taken as ellipsoidal heights into a target with a height axis.
  [[nodiscard]] bool heights() const { return heights_; }

  /// Projects one point in place: east and north, and the height only when heights() (else it
  /// is left as it is). Returns an empty text when the point is projected, else
  /// why it is not (a longitude or latitude out of range, or PROJ's own reason); the point is
  /// then unchanged.
  std::string project(double& east, double& north, double& height) const;

 private:
  // Makes context_, its errors kept in message_, its files looked for in data_folder_ (or
  // where PROJ looks, when that is empty).
  void open_context();

  pj_ctx* context_ = nullptr;
  PJconsts* transformation_ = nullptr;
  bool heights_ = false;
  double accuracy_ = 0;
  double degrees_per_unit_ = 0;  // of the source's angular axes, for the range checks
  Projection() = default;
  mutable std::string message_;  // the first error PROJ reported during the last call
  std::string problem_;
  std::string data_folder_;
  std::string datum_change_;
  std::string better_change_;
  DegreeArea datum_area_;
  std::string datum_area_name_;
  CrsDescription source_, target_;
};

/// Whether PROJ can be used: its library loaded, and the files it reads first (proj.ini, if
/// any, and proj.db) found in its folders, or in data_folder when that is not empty, as regular
/// files that open. Returns an empty text, or why not, with the system's reason. Opens no FIFO
/// or device, on which PROJ's own open would wait.
std::string proj_unavailable(const std::string& data_folder);

/// Describes the system that text names (as Projection takes it). Returns an empty text, or
/// why PROJ cannot make it.
std::string describe_crs(const std::string& text, const std::string& data_folder,
                         CrsDescription& description);

/// The compound system of the 2-D system code (as "EPSG:32632") with heights above the EGM96
/// geoid, "EPSG:32632+5773", when PROJ has the geoid's grid; else "".
std::string geoid_target(const std::string& code, const std::string& data_folder);

/// The WGS 84 / UTM system of the zone that holds a point given in degrees, as "EPSG:326NN"
/// north of the equator and "EPSG:327NN" south of it, with the wider zones of south-west Norway
/// and Svalbard. Longitudes wrap; the point must be finite.
std::string utm_crs_at(double longitude, double latitude);
