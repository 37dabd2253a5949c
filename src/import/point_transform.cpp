#include "import/point_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "import/messages.h"
#include "import/projection.h"
#include "platform/program_folder.h"

namespace {

// The input's system when its columns are latitude and longitude and --from is not given.
constexpr const char* k_default_degrees = "EPSG:4326";

// The sign becomes a letter: -179.95 and -17.5 give "179.9500 W, 17.5000 S". Zero counts as E and
// N.
std::string degrees_text(double longitude, double latitude) {
  char text[80];
  std::snprintf(text, sizeof text, "%.4f %s, %.4f %s", std::fabs(longitude),
                longitude < 0 ? "W" : "E", std::fabs(latitude), latitude < 0 ? "S" : "N");
  return text;
}

// "32N (EPSG:32632)" for the code of a WGS 84 / UTM system.
std::string zone_text(const std::string& code) {
  // Reads the code from its end, so it must be one that utm_crs_at makes: two digits of zone, and
  // before them 6 for north or 7 for south. "EPSG:32705" gives "5S (EPSG:32705)".
  const std::string number = code.substr(code.size() - 2);
  const char hemisphere = code[code.size() - 3] == '6' ? 'N' : 'S';
  return (number[0] == '0' ? number.substr(1) : number) + hemisphere + " (" + code + ")";
}

// The centre of the points in degrees, through degrees (a projection into WGS 84 degrees).
// Longitudes in degrees that lie closer together across the antimeridian than across the
// prime meridian (a track over Fiji) have their centre there, not on the far side of the globe.
// Returns an empty text, or why the centre cannot be placed.
std::string centre_in_degrees(const Projection& degrees, const PointExtent& extent,
                              double& longitude, double& latitude) {
  longitude = (extent.min_x + extent.max_x) / 2;
  const bool in_degrees = degrees.source().angular && degrees.source().unit == "degree";
  if (in_degrees && extent.max_x_east - extent.min_x_east < extent.max_x - extent.min_x) {
    longitude = (extent.min_x_east + extent.max_x_east) / 2;
    if (longitude > 180) longitude -= 360;
  }
  latitude = (extent.min_y + extent.max_y) / 2;
  double height = (extent.min_z + extent.max_z) / 2;
  return degrees.project(longitude, latitude, height);
}

// How far the points reach beyond a UTM zone before the zone's grid is no longer fit to draw
// them in: its scale error grows with the square of the distance from its middle.
constexpr double k_degrees_beyond_zone = 3;

// The points' area in degrees, with east beyond 180 where it crosses the antimeridian. A
// system's extent is a box; a box of geocentric X and Y that leaves out the earth's axis has
// its extreme longitudes at its corners, and a grid's box nearly so. Returns false when a
// corner cannot be projected.
bool area_in_degrees(const Projection& degrees, const PointExtent& extent, DegreeArea& area) {
  const bool in_degrees = degrees.source().angular && degrees.source().unit == "degree";
  std::vector<double> longitudes;
  std::vector<double> latitudes;
  if (in_degrees) {
    longitudes = {extent.min_x, extent.max_x};
    latitudes = {extent.min_y, extent.max_y};
  } else {
    for (const double x : {extent.min_x, extent.max_x}) {
      for (const double y : {extent.min_y, extent.max_y}) {
        double lon = x, lat = y, height = (extent.min_z + extent.max_z) / 2;
        if (!degrees.project(lon, lat, height).empty()) return false;
        longitudes.push_back(lon);
        latitudes.push_back(lat);
      }
    }
  }
  const auto [south, north] = std::minmax_element(latitudes.begin(), latitudes.end());
  const auto [west, east] = std::minmax_element(longitudes.begin(), longitudes.end());
  area = {*west, *south, *east, *north};
  if (!(area.south >= -90 && area.north <= 90 && area.west >= -180 && area.east <= 180)) {
    return false;
  }
  // Across the antimeridian the range is the narrower one of longitudes from 0 to 360.
  double west_east = in_degrees ? extent.min_x_east : 360;
  double east_east = in_degrees ? extent.max_x_east : -360;
  for (const double lon : in_degrees ? std::vector<double>() : longitudes) {
    west_east = std::min(west_east, lon < 0 ? lon + 360 : lon);
    east_east = std::max(east_east, lon < 0 ? lon + 360 : lon);
  }
  if (east_east - west_east < area.east - area.west) {
    area.west = west_east > 180 ? west_east - 360 : west_east;
    area.east = area.west + (east_east - west_east);
  }
  return true;
}

// Why the points do not fit the UTM zone of code ("" when they do).
std::string wider_than_zone(const Projection& degrees, const PointExtent& extent,
                            const std::string& code) {
  DegreeArea area;
  if (extent.points == 0 || !area_in_degrees(degrees, extent, area)) return {};
  const double west = area.west, east = area.east;
  const double zone_west = -180 + 6 * (std::stoi(code.substr(code.size() - 2)) - 1);
  // The zone's longitudes in the points' own turn of the globe.
  const double turn = std::round(((west + east) / 2 - (zone_west + 3)) / 360) * 360;
  if (west - turn >= zone_west - k_degrees_beyond_zone &&
      east - turn <= zone_west + 6 + k_degrees_beyond_zone) {
    return {};
  }
  char text[200];
  std::snprintf(text, sizeof text,
                "the points span %.4g degrees of longitude, more than %g degrees beyond UTM zone "
                "%s: wider than a UTM zone, name a system for the whole area with --to",
                east - west, k_degrees_beyond_zone, zone_text(code).c_str());
  return text;
}

// Heights carried over from a system whose unit is not the target's are converted with the
// horizontal unit: a file in US survey feet has its heights in feet too. Returns 1 when the
// units are the same or the heights are to stay as read.
double height_scale(const CrsDescription& from, const CrsDescription& to, bool keep_heights) {
  if (keep_heights || from.angular || to.angular || from.unit_factor <= 0 || to.unit_factor <= 0 ||
      from.unit == to.unit) {
    return 1;
  }
  return from.unit_factor / to.unit_factor;
}

std::string for_refusal(double metres) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", metres);
  return text;
}

class ProjectionStep : public PointTransform {
 public:
  ProjectionStep(std::unique_ptr<Projection> projection, std::unique_ptr<Projection> degrees,
                 std::string zone, std::string zone_note, const ImportSettings& settings,
                 std::string folder)
      : projection_(std::move(projection)),
        degrees_(std::move(degrees)),
        zone_(std::move(zone)),
        zone_note_(std::move(zone_note)),
        folder_(std::move(folder)),
        height_scale_(
            height_scale(projection_->source(), projection_->target(), settings.keep_heights)),
        accuracy_(settings.accuracy) {}

  // A worker's copy of original with projection, its own copy of the transformation: the same
  // heights and the same extent kept; only the original checks the extent at the end.
  ProjectionStep(std::unique_ptr<Projection> projection, const ProjectionStep& original)
      : projection_(std::move(projection)),
        zone_(original.zone_),
        zone_note_(original.zone_note_),
        folder_(original.folder_),
        keeps_extent_(original.keeps_extent_),
        height_scale_(original.height_scale_),
        accuracy_(original.accuracy_) {}

  bool apply(ImportPoint& point, std::string& reason) override {
    double x = point.x, y = point.y, z = point.z;
    reason = projection_->project(x, y, z);
    if (!reason.empty()) return false;
    if (keeps_extent_) extent_.add(point.x, point.y, point.z);
    has_heights_ = has_heights_ || point.has_z;
    const std::string_view height_text = point.z_text;
    const unsigned height_verbatim = point.verbatim & 4U;
    if (projection_->heights()) {
      set_coordinates(point, x, y, z);
      // A geocentric position has its Z, whatever the source gave.
      if (projection_->target().geocentric) point.has_z = true;
    } else if (height_scale_ != 1) {
      set_coordinates(point, x, y, point.z * height_scale_);
    } else {  // a height carried over is written as it came
      set_coordinates(point, x, y, z);
      point.z_text = height_text;
      point.verbatim = height_verbatim;
    }
    return true;
  }

  std::string describe() const override {
    const CrsDescription& from = projection_->source();
    const CrsDescription& to = projection_->target();
    std::string text =
        "projected: " + from.name + " [" + from.unit + "] -> " + to.name + " [" + to.unit + "]";
    if (from.geocentric || to.geocentric) {
      text += ", X, Y and Z as one position";
    } else if (projection_->heights()) {
      text += from.three_d ? ", heights too" : ", heights too, read as above the ellipsoid";
    } else if (has_heights_ && height_scale_ != 1) {
      text += ", heights converted with x and y from " + from.unit + " to " + to.unit +
              " (--keep-heights keeps them as read)";
    } else if (has_heights_) {
      text += ", heights as they are";
      if (from.unit != to.unit && !from.angular) text += " (in " + from.unit + ")";
    }
    text += ellipsoid_note();
    if (!projection_->datum_change().empty()) text += "\n  " + projection_->datum_change();
    if (!projection_->better_change().empty()) text += "\n  " + projection_->better_change();
    if (!zone_note_.empty()) text += "\n  " + zone_note_;
    return text;
  }

  std::unique_ptr<PointTransform> copy() const override {
    std::unique_ptr<Projection> projection = projection_->copy();
    if (!projection) return nullptr;
    // The copy keeps the extent of its points for this step's check; it never checks itself.
    return std::make_unique<ProjectionStep>(std::move(projection), *this);
  }

  void take_over(PointTransform& copy) override {
    auto& part = static_cast<ProjectionStep&>(copy);
    if (part.extent_.points > 0) extent_.add(part.extent_);
    has_heights_ = has_heights_ || part.has_heights_;
    part.forget();
  }

  void forget() override {
    extent_ = PointExtent();
    has_heights_ = false;
  }

  std::string finish() override {
    if (!degrees_ || extent_.points == 0) return {};
    const std::string why = zone_.empty() ? std::string() : outside_zone();
    return why.empty() && accuracy_ > 0 ? outside_datum_area() : why;
  }

 private:
  // The zone came from the first points; the centre of all of them must lie in it too, and
  // all of them near enough.
  std::string outside_zone() {
    double longitude = 0, latitude = 0;
    if (!centre_in_degrees(*degrees_, extent_, longitude, latitude).empty()) return {};
    const std::string zone = utm_crs_at(longitude, latitude);
    if (zone == zone_) return wider_than_zone(*degrees_, extent_, zone_);
    return "the points' centre, " + degrees_text(longitude, latitude) + ", is in UTM zone " +
           zone_text(zone) + ", but the first lines' centre gave zone " + zone_text(zone_) +
           "; give the zone with --to " + zone;
  }

  // --accuracy took the datum change for the first points; beyond its area PROJ would take
  // a worse one for the rest.
  std::string outside_datum_area() const {
    const DegreeArea* known = projection_->datum_area();
    DegreeArea area;
    if (known == nullptr || known->west > known->east ||
        !area_in_degrees(*degrees_, extent_, area)) {
      return {};
    }
    if (area.west >= known->west && area.east <= known->east && area.south >= known->south &&
        area.north <= known->north) {
      return {};
    }
    std::string name = projection_->datum_area_name();
    if (name.ends_with('.')) name.pop_back();
    return "--accuracy " + for_refusal(accuracy_) +
           ": points lie outside the area of the datum change PROJ gives as " +
           for_refusal(projection_->accuracy()) + " m (" + name +
           "), and PROJ would take a less accurate one for them";
  }

  // Heights of a GNSS receiver or of a geographic system are above the ellipsoid, which lies
  // tens of metres from sea level: a 2-D target leaves them so, and the report says it.
  std::string ellipsoid_note() const {
    const CrsDescription& from = projection_->source();
    const CrsDescription& to = projection_->target();
    const bool kept =
        projection_->heights() ? from.geocentric && !to.three_d : has_heights_ && from.angular;
    if (!kept) return {};
    std::string text = from.angular && !from.three_d
                           ? "\n  heights: above the ellipsoid, not sea level, if they come from "
                             "GNSS"
                           : "\n  heights: above the ellipsoid, not sea level";
    const std::string geoid = geoid_target(to.code, folder_);
    if (!geoid.empty()) text += "; --to " + geoid + " gives heights above the EGM96 geoid";
    return text;
  }

  std::unique_ptr<Projection> projection_;
  std::unique_ptr<Projection> degrees_;  // for --to utm: the input's system into degrees
  std::string zone_;                     // for --to utm: the zone chosen
  std::string zone_note_;
  std::string folder_;  // PROJ's data folder
  bool keeps_extent_ = degrees_ != nullptr;
  PointExtent extent_;
  double height_scale_ = 1;
  double accuracy_ = 0;  // --accuracy, 0 when not given
  bool has_heights_ = false;
};

}  // namespace

void PointExtent::add(double x, double y, double z) {
  if (points == 0 || z < min_z) min_z = z;
  if (points == 0 || z > max_z) max_z = z;
  if (points == 0 || x < min_x) min_x = x;
  if (points == 0 || x > max_x) max_x = x;
  const double x_east = x < 0 ? x + 360 : x;
  if (points == 0 || x_east < min_x_east) min_x_east = x_east;
  if (points == 0 || x_east > max_x_east) max_x_east = x_east;
  if (points == 0 || y < min_y) min_y = y;
  if (points == 0 || y > max_y) max_y = y;
  ++points;
}

void PointExtent::add(const PointExtent& other) {
  if (points == 0) {
    *this = other;
    return;
  }
  min_x = std::min(min_x, other.min_x);
  max_x = std::max(max_x, other.max_x);
  min_x_east = std::min(min_x_east, other.min_x_east);
  max_x_east = std::max(max_x_east, other.max_x_east);
  min_y = std::min(min_y, other.min_y);
  max_y = std::max(max_y, other.max_y);
  min_z = std::min(min_z, other.min_z);
  max_z = std::max(max_z, other.max_z);
  points += other.points;
}

bool is_utm_request(const std::string& to) {
  // Setting bit 0x20 turns an ASCII capital into its small letter, so "UTM" and "Utm" match too;
  // the length test keeps out longer texts.
  return to.size() == 3 && (to[0] | 0x20) == 'u' && (to[1] | 0x20) == 't' && (to[2] | 0x20) == 'm';
}

bool make_transform(const ImportSettings& settings, const ColumnMap& map, const PointExtent& sample,
                    std::unique_ptr<PointTransform>& transform, std::string& refusal) {
  transform.reset();
  const bool degrees = map.latitude >= 0;
  if (settings.to.empty()) {
    if (degrees) refusal = message(MessageId::degrees_refused);
    return refusal.empty();
  }
  std::string from = settings.from;
  if (from.empty() && !degrees) {
    refusal = message(MessageId::from_needed);
    return false;
  }
  if (from.empty()) from = k_default_degrees;
  const std::string folder = bundled_data_folder();
  std::string to = settings.to;
  // The first points' area in degrees, for the zone of --to utm and the datum change there.
  std::unique_ptr<Projection> to_degrees;
  DegreeArea area;
  bool have_area = false;
  if (sample.points > 0) {
    to_degrees = std::make_unique<Projection>(from, k_default_degrees, folder);
    have_area = to_degrees->ok() && area_in_degrees(*to_degrees, sample, area);
  }
  std::string zone_note;
  if (is_utm_request(to)) {
    if (sample.points == 0) {
      refusal = "no point among the first lines to find the UTM zone from";
      return false;
    }
    double longitude = 0, latitude = 0;
    std::string why = to_degrees->ok() ? centre_in_degrees(*to_degrees, sample, longitude, latitude)
                                       : to_degrees->problem();
    if (!why.empty()) {
      refusal = "the UTM zone cannot be found: " + why;
      return false;
    }
    to = utm_crs_at(longitude, latitude);
    zone_note = "UTM zone " + zone_text(to) + ": the zone of the points' centre, " +
                degrees_text(longitude, latitude);
  } else if (settings.accuracy == 0) {
    to_degrees.reset();
  }
  auto projection = std::make_unique<Projection>(from, to, folder, have_area ? &area : nullptr);
  if (!projection->ok()) {
    refusal = projection->problem();
    return false;
  }
  if (degrees && !projection->source().angular) {
    refusal = "the columns are latitude and longitude, but --from " + from + " is " +
              projection->source().name + ", in " + projection->source().unit;
    return false;
  }
  if (projection->target().angular) {
    refusal = "--to " + settings.to + " is " + projection->target().name + ", in degrees; " +
              message(MessageId::degrees_target);
    return false;
  }
  if (projection->source().geocentric && map.height < 0) {
    refusal = "--from " + from + " is " + projection->source().name +
              ", geocentric: X, Y and Z are one position, and the file has no third column "
              "(name the columns with --columns, e.g. XYZ)";
    return false;
  }
  if (settings.accuracy > 0 &&
      (projection->accuracy() < 0 || projection->accuracy() > settings.accuracy)) {
    const std::string& change = projection->datum_change();
    const std::string& better = projection->better_change();
    refusal =
        "--accuracy " + for_refusal(settings.accuracy) + ": " +
        (projection->accuracy() < 0 ? change.empty() ? "PROJ knows no datum change here" : change
                                    : change) +
        (better.empty() ? "" : "; " + better);
    return false;
  }
  if (!zone_note.empty()) {
    refusal = wider_than_zone(*to_degrees, sample, to);
    if (!refusal.empty()) return false;
  }
  // The points' extent is kept for the checks at the end, where to_degrees is kept.
  if (to_degrees && !to_degrees->ok()) to_degrees.reset();
  transform = std::make_unique<ProjectionStep>(std::move(projection), std::move(to_degrees),
                                               zone_note.empty() ? std::string() : to,
                                               std::move(zone_note), settings, folder);
  return true;
}
