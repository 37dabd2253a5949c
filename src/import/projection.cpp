#include "import/projection.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include "import/proj_library.h"
#include "platform/console.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/sys.h"

namespace {

// PROJ's functions, for the code below, which runs only once a Projection has found them
// loaded.
const ProjLibrary& pj() {
  static const ProjLibrary* const library = [] {
    std::string unused;
    return proj_library(unused);
  }();
  return *library;
}

struct PjDeleter {
  void operator()(PJ* object) const { pj().proj_destroy(object); }
};
using PjHandle = std::unique_ptr<PJ, PjDeleter>;

// PROJ reports an error through the context's log function, often more precisely than its
// error code does ("utm: Invalid latitude"); the first one of a call is its cause.
void keep_first_error(void* data, int level, const char* message) {
  auto& kept = *static_cast<std::string*>(data);
  if (level == PJ_LOG_ERROR && message != nullptr && kept.empty()) kept = message;
}

// A PROJ string names a system as cs2cs reads it, without "+type=crs" too.
std::string as_crs_text(const std::string& text) {
  const bool proj_string = text.starts_with('+') || text.starts_with("proj=");
  if (proj_string && text.find("type=crs") == std::string::npos) return text + " +type=crs";
  return text;
}

// PROJ takes a bare name also when it is only a part of a system's name ("foo" gives
// "Amersfoort"), so a mistyped name would quietly give another system; a name must be whole.
bool is_bare_name(const std::string& text) {
  return text.find_first_of(":[{+=") == std::string::npos;
}

// Names compare by their letters and digits alone, without case: "wgs84" is "WGS 84".
std::string letters_and_digits(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || byte >= 0x80) kept += static_cast<char>(std::tolower(byte));
  }
  return kept;
}

bool same_name(const std::string& given, const char* found) {
  return found != nullptr && letters_and_digits(given) == letters_and_digits(found);
}

std::string code_of(const PJ* crs) {
  const char* authority = pj().proj_get_id_auth_name(crs, 0);
  const char* code = pj().proj_get_id_code(crs, 0);
  if (authority == nullptr || code == nullptr) return {};
  return std::string(", ") + authority + ":" + code;
}

// A value for a message: the digits a user would have written, without the noise of a
// conversion from another angular unit.
std::string for_message(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value);
  return text;
}

// The reason PROJ gives for the failure of the last call: its message, else its error text.
std::string reason(PJ_CONTEXT* context, int error, const std::string& message) {
  if (!message.empty()) return message;
  const char* text = error != 0 ? pj().proj_context_errno_string(context, error) : nullptr;
  return text != nullptr ? text : "PROJ cannot transform it";
}

// The horizontal part of a system, whose axes give the unit: a compound system's first
// component, a bound system's source.
PjHandle horizontal_part(PJ_CONTEXT* context, const PJ* crs) {
  switch (pj().proj_get_type(crs)) {
    case PJ_TYPE_COMPOUND_CRS: {
      PjHandle first(pj().proj_crs_get_sub_crs(context, crs, 0));
      return first ? horizontal_part(context, first.get()) : nullptr;
    }
    case PJ_TYPE_BOUND_CRS: {
      PjHandle source(pj().proj_get_source_crs(context, crs));
      return source ? horizontal_part(context, source.get()) : nullptr;
    }
    default:
      return PjHandle(pj().proj_clone(context, crs));
  }
}

bool has_height(PJ_CONTEXT* context, const PJ* crs) {
  switch (pj().proj_get_type(crs)) {
    case PJ_TYPE_COMPOUND_CRS:
      return true;
    case PJ_TYPE_BOUND_CRS: {
      PjHandle source(pj().proj_get_source_crs(context, crs));
      return source && has_height(context, source.get());
    }
    default: {
      PjHandle axes(pj().proj_crs_get_coordinate_system(context, crs));
      return axes && pj().proj_cs_get_axis_count(context, axes.get()) >= 3;
    }
  }
}

// Fills description from crs; returns the conversion factor of its horizontal unit to the SI
// unit (radians for angles), or 0 when the system has no axes to read.
double describe(PJ_CONTEXT* context, const PJ* crs, CrsDescription& description) {
  const char* name = pj().proj_get_name(crs);
  description.name = name != nullptr ? name : "";
  description.three_d = has_height(context, crs);
  PjHandle horizontal = horizontal_part(context, crs);
  PjHandle axes(horizontal ? pj().proj_crs_get_coordinate_system(context, horizontal.get())
                           : nullptr);
  const char* unit = nullptr;
  double factor = 0;
  if (!axes || pj().proj_cs_get_axis_info(context, axes.get(), 0, nullptr, nullptr, nullptr,
                                          &factor, &unit, nullptr, nullptr) == 0) {
    return 0;
  }
  description.unit = unit != nullptr ? unit : "";
  description.angular = pj().proj_cs_get_type(context, axes.get()) == PJ_CS_TYPE_ELLIPSOIDAL;
  return factor;
}

// True when the operation changes the datum: a transformation, or a chain that holds one
// (a conversion only projects, exactly).
bool changes_datum(PJ_CONTEXT* context, const PJ* operation) {
  switch (pj().proj_get_type(operation)) {
    case PJ_TYPE_CONVERSION:
      return false;
    case PJ_TYPE_CONCATENATED_OPERATION:
      for (int i = 0; i < pj().proj_concatoperation_get_step_count(context, operation); ++i) {
        PjHandle step(pj().proj_concatoperation_get_step(context, operation, i));
        if (step && changes_datum(context, step.get())) return true;
      }
      return false;
    default:
      return true;
  }
}

// What the report says of the datum change from source to target: the first of the
// transformations PROJ chooses from (those whose grids are at hand, over any part of the
// systems' areas), with its accuracy; "" when the datum stays.
std::string describe_datum_change(PJ_CONTEXT* context, const PJ* source, const PJ* target) {
  PJ_OPERATION_FACTORY_CONTEXT* factory =
      pj().proj_create_operation_factory_context(context, nullptr);
  if (factory == nullptr) return {};
  pj().proj_operation_factory_context_set_spatial_criterion(
      context, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
  pj().proj_operation_factory_context_set_grid_availability_use(
      context, factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
  pj().proj_operation_factory_context_set_allow_ballpark_transformations(context, factory, 0);
  PJ_OBJ_LIST* operations = pj().proj_create_operations(context, source, target, factory);
  pj().proj_operation_factory_context_destroy(factory);
  PjHandle best(operations != nullptr && pj().proj_list_get_count(operations) > 0
                    ? pj().proj_list_get(context, operations, 0)
                    : nullptr);
  pj().proj_list_destroy(operations);
  if (!best || !changes_datum(context, best.get())) return {};
  const char* name = pj().proj_get_name(best.get());
  const double accuracy = pj().proj_coordoperation_get_accuracy(context, best.get());
  return std::string("datum change: ") + (name != nullptr ? name : "") +
         (accuracy > 0 ? ", good to " + for_message(accuracy) + " m" : ", of unknown accuracy");
}

// The folders PROJ looks in for its files, in its order.
std::vector<std::string> proj_folders(const std::string& data_folder) {
  if (!data_folder.empty()) return {data_folder};
  std::vector<std::string> folders;
  const char* path = pj().proj_info().searchpath;
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const size_t end = rest.find(k_proj_path_separator);
    if (end != 0) folders.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return folders;
}

std::string joined(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) text += (text.empty() ? "" : ", ") + folder;
  return text.empty() ? "(none)" : text;
}

// PROJ takes the first file of the name in its folders. Returns an empty text when that is a
// regular file that opens, or when none is there and none is needed; else what is wrong.
std::string check_proj_file(const std::vector<std::string>& folders, const char* name,
                            const char* what, bool needed) {
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name;
    if (!name_taken(path)) continue;
    const int fd = open_for_reading(path);
    if (fd >= 0) {
      sys.close(fd);
      return {};
    }
    const int error = errno;
    return std::string(what) + ", " + path +
           (error == EISDIR || error == ENXIO
                ? ", is not a regular file"
                : ", cannot be read: " + std::string(error_text(error)));
  }
  return needed ? std::string(what) + ", " + name + ", is in none of PROJ's folders (" +
                      joined(folders) + ")"
                : std::string();
}

}  // namespace

std::string proj_unavailable(const std::string& data_folder) {
  std::string problem;
  if (proj_library(problem) == nullptr) return problem;
  const std::vector<std::string> folders = proj_folders(data_folder);
  problem = check_proj_file(folders, "proj.ini", "PROJ's settings", false);
  if (problem.empty())
    problem = check_proj_file(folders, "proj.db", "PROJ's database of systems", true);
  if (!problem.empty()) return problem;
  // The database is there: whether PROJ can open it (a file that is no database, say).
  std::string message;
  PJ_CONTEXT* context = pj().proj_context_create();
  pj().proj_log_func(context, &message, keep_first_error);
  if (!data_folder.empty()) {
    const char* paths[] = {data_folder.c_str()};
    pj().proj_context_set_search_paths(context, 1, paths);
  }
  if (pj().proj_context_get_database_path(context) == nullptr) {
    problem = "PROJ's database of systems cannot be opened: " +
              (message.empty() ? std::string("proj.db") : message);
  }
  pj().proj_context_destroy(context);
  return problem;
}

Projection::Projection(const std::string& from, const std::string& to,
                       const std::string& data_folder) {
  if (proj_library(problem_) == nullptr) return;
  data_folder_ = data_folder;
  context_ = pj().proj_context_create();
  pj().proj_log_func(context_, &message_, keep_first_error);
  if (!data_folder.empty()) {
    const char* paths[] = {data_folder.c_str()};
    pj().proj_context_set_search_paths(context_, 1, paths);
  }
  if (pj().proj_context_get_database_path(context_) == nullptr) {
    problem_ = data_folder.empty()
                   ? "PROJ's database of systems, proj.db, cannot be found"
                   : "PROJ's database of systems, proj.db, is not in " + data_folder;
    return;
  }
  struct Side {
    const std::string& text;
    CrsDescription& description;
    PjHandle crs;
  } sides[] = {{from, source_, nullptr}, {to, target_, nullptr}};
  double factors[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    Side& side = sides[i];
    message_.clear();
    side.crs.reset(pj().proj_create(context_, as_crs_text(side.text).c_str()));
    if (!side.crs) {
      problem_ =
          "'" + side.text + "': " + reason(context_, pj().proj_context_errno(context_), message_);
      return;
    }
    if (pj().proj_is_crs(side.crs.get()) == 0) {
      problem_ = "'" + side.text + "' is not a coordinate reference system";
      return;
    }
    const char* name = pj().proj_get_name(side.crs.get());
    if (is_bare_name(side.text) && !same_name(side.text, name)) {
      problem_ = "'" + side.text + "' is not the whole name of a system (the nearest is '" +
                 (name != nullptr ? name : "unnamed") + "'" + code_of(side.crs.get()) + ")";
      return;
    }
    factors[i] = describe(context_, side.crs.get(), side.description);
  }
  // A datum change without a known transformation is a "ballpark" one, which takes the datums
  // as the same: PROJ would fall back on it for points outside the area of the real ones too.
  // It is used only where nothing better exists, and the report says so.
  message_.clear();
  const char* const no_ballpark[] = {"ALLOW_BALLPARK=NO", nullptr};
  PjHandle operation(pj().proj_create_crs_to_crs_from_pj(context_, sides[0].crs.get(),
                                                         sides[1].crs.get(), nullptr, no_ballpark));
  const bool ballpark = !operation;
  if (ballpark) {
    message_.clear();
    operation.reset(pj().proj_create_crs_to_crs_from_pj(context_, sides[0].crs.get(),
                                                        sides[1].crs.get(), nullptr, nullptr));
  }
  if (operation) operation.reset(pj().proj_normalize_for_visualization(context_, operation.get()));
  if (!operation) {
    problem_ = "no transformation from '" + from + "' to '" + to +
               "': " + reason(context_, pj().proj_context_errno(context_), message_);
    return;
  }
  transformation_ = operation.release();
  datum_change_ = ballpark
                      ? "no transformation between the datums is known: they are taken "
                        "as the same, which may be off by a hundred metres or more"
                      : describe_datum_change(context_, sides[0].crs.get(), sides[1].crs.get());
  heights_ = source_.three_d && target_.three_d;
  if (source_.angular) degrees_per_unit_ = factors[0] * 180 / std::numbers::pi;
}

std::unique_ptr<Projection> Projection::copy() const {
  if (!ok()) return nullptr;
  std::unique_ptr<Projection> copy(new Projection());
  copy->context_ = pj().proj_context_create();
  pj().proj_log_func(copy->context_, &copy->message_, keep_first_error);
  if (!data_folder_.empty()) {
    const char* paths[] = {data_folder_.c_str()};
    pj().proj_context_set_search_paths(copy->context_, 1, paths);
  }
  copy->transformation_ = pj().proj_clone(copy->context_, transformation_);
  if (copy->transformation_ == nullptr) return nullptr;
  copy->heights_ = heights_;
  copy->degrees_per_unit_ = degrees_per_unit_;
  copy->datum_change_ = datum_change_;
  copy->source_ = source_;
  copy->target_ = target_;
  copy->data_folder_ = data_folder_;
  return copy;
}

Projection::~Projection() {
  if (context_ == nullptr) return;
  pj().proj_destroy(transformation_);
  pj().proj_context_destroy(context_);
}

std::string Projection::project(double& east, double& north, double& height) const {
  if (degrees_per_unit_ != 0) {
    const double longitude = east * degrees_per_unit_;
    const double latitude = north * degrees_per_unit_;
    if (!(std::fabs(latitude) <= 90)) {
      return "latitude " + for_message(latitude) + " is not between -90 and 90";
    }
    if (!(std::fabs(longitude) <= 180)) {
      return "longitude " + for_message(longitude) + " is not between -180 and 180";
    }
  }
  message_.clear();
  pj().proj_errno_reset(transformation_);
  const PJ_COORD result = pj().proj_trans(transformation_, PJ_FWD,
                                          PJ_COORD{{east, north, heights_ ? height : 0, HUGE_VAL}});
  const int error = pj().proj_errno(transformation_);
  if (error != 0 || !std::isfinite(result.xyz.x) || !std::isfinite(result.xyz.y) ||
      (heights_ && !std::isfinite(result.xyz.z))) {
    return reason(context_, error, message_);
  }
  east = result.xyz.x;
  north = result.xyz.y;
  if (heights_) height = result.xyz.z;
  return {};
}

std::string describe_crs(const std::string& text, const std::string& data_folder,
                         CrsDescription& description) {
  const Projection itself(text, text, data_folder);
  description = itself.source();
  return itself.problem();
}

std::string utm_crs_at(double longitude, double latitude) {
  double east_of_antimeridian = std::fmod(longitude + 180, 360);
  if (east_of_antimeridian < 0) east_of_antimeridian += 360;
  int zone = std::min(60, static_cast<int>(east_of_antimeridian / 6) + 1);
  const double lon = east_of_antimeridian - 180;
  // South-west Norway's zone 32 is widened to 3 degrees east; Svalbard has four wide zones.
  if (latitude >= 56 && latitude < 64 && lon >= 3 && lon < 12) zone = 32;
  if (latitude >= 72 && latitude < 84 && lon >= 0 && lon < 42) {
    zone = lon < 9 ? 31 : lon < 21 ? 33 : lon < 33 ? 35 : 37;
  }
  const std::string number = (zone < 10 ? "0" : "") + std::to_string(zone);
  return (latitude >= 0 ? "EPSG:326" : "EPSG:327") + number;
}
