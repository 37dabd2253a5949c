#include "import/point_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "import/messages.h"
#include "import/projection.h"
#include "platform/program_folder.h"

namespace {

// The input's system when its columns are latitude and longitude and --from is not given.
constexpr const char* k_default_degrees = "EPSG:4326";

std::string degrees_text(double longitude, double latitude) {
  char text[80];
  std::snprintf(text, sizeof text, "%.4f %s, %.4f %s", std::fabs(longitude),
                longitude < 0 ? "W" : "E", std::fabs(latitude), latitude < 0 ? "S" : "N");
  return text;
}

// "32N (EPSG:32632)" for the code of a WGS 84 / UTM system.
std::string zone_text(const std::string& code) {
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
  double height = 0;
  return degrees.project(longitude, latitude, height);
}

class ProjectionStep : public PointTransform {
 public:
  ProjectionStep(std::unique_ptr<Projection> projection, std::unique_ptr<Projection> degrees,
                 std::string zone, std::string zone_note)
      : projection_(std::move(projection)),
        degrees_(std::move(degrees)),
        zone_(std::move(zone)),
        zone_note_(std::move(zone_note)) {}

  bool apply(ImportPoint& point, std::string& reason) override {
    double x = point.x, y = point.y, z = point.z;
    reason = projection_->project(x, y, z);
    if (!reason.empty()) return false;
    if (keeps_extent_) extent_.add(point.x, point.y);
    has_heights_ = has_heights_ || point.has_z;
    const std::string_view height_text = point.z_text;
    const unsigned height_verbatim = point.verbatim & 4U;
    const bool heights = projection_->source().three_d && projection_->target().three_d;
    set_coordinates(point, x, y, z);
    if (!heights) {  // a height carried over is written as it came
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
    if (from.three_d && to.three_d) {
      text += ", heights too";
    } else if (has_heights_) {
      text += ", heights as they are";
      if (from.unit != to.unit && !from.angular) text += " (in " + from.unit + ")";
    }
    if (!projection_->datum_change().empty()) text += "\n  " + projection_->datum_change();
    if (!zone_note_.empty()) text += "\n  " + zone_note_;
    return text;
  }

  std::unique_ptr<PointTransform> copy() const override {
    std::unique_ptr<Projection> projection = projection_->copy();
    if (!projection) return nullptr;
    // The copy keeps the extent of its points for this step's check; it never checks itself.
    auto step = std::make_unique<ProjectionStep>(std::move(projection), nullptr, zone_, zone_note_);
    step->keeps_extent_ = keeps_extent_;
    return step;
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

  // The zone came from the first points; the centre of all of them must lie in it too.
  std::string finish() override {
    if (!degrees_ || extent_.points == 0) return {};
    double longitude = 0, latitude = 0;
    if (!centre_in_degrees(*degrees_, extent_, longitude, latitude).empty()) return {};
    const std::string zone = utm_crs_at(longitude, latitude);
    if (zone == zone_) return {};
    return "the points' centre, " + degrees_text(longitude, latitude) + ", is in UTM zone " +
           zone_text(zone) + ", but the first lines' centre gave zone " + zone_text(zone_) +
           "; give the zone with --to " + zone;
  }

 private:
  std::unique_ptr<Projection> projection_;
  std::unique_ptr<Projection> degrees_;  // for --to utm: the input's system into degrees
  std::string zone_;                     // for --to utm: the zone chosen
  std::string zone_note_;
  bool keeps_extent_ = degrees_ != nullptr;
  PointExtent extent_;
  bool has_heights_ = false;
};

}  // namespace

void PointExtent::add(double x, double y) {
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
  points += other.points;
}

bool is_utm_request(const std::string& to) {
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
  std::unique_ptr<Projection> to_degrees;
  std::string zone_note;
  if (is_utm_request(to)) {
    if (sample.points == 0) {
      refusal = "no point among the first lines to find the UTM zone from";
      return false;
    }
    to_degrees = std::make_unique<Projection>(from, k_default_degrees, folder);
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
  }
  auto projection = std::make_unique<Projection>(from, to, folder);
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
  transform = std::make_unique<ProjectionStep>(std::move(projection), std::move(to_degrees), to,
                                               std::move(zone_note));
  return true;
}
