#include "import/projection.h"

#include <algorithm>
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

// "EPSG:4326", or "" for a system without a code.
std::string code_of(const PJ* crs) {
  const char* authority = pj().proj_get_id_auth_name(crs, 0);
  const char* code = pj().proj_get_id_code(crs, 0);
  if (authority == nullptr || code == nullptr) return {};
  return std::string(authority) + ":" + code;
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
  description.code = code_of(crs);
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
  description.unit_factor = factor;
  description.angular = pj().proj_cs_get_type(context, axes.get()) == PJ_CS_TYPE_ELLIPSOIDAL;
  description.geocentric = pj().proj_get_type(horizontal.get()) == PJ_TYPE_GEOCENTRIC_CRS;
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

// The transformations PROJ chooses from between the systems, over any part of their areas,
// the best first: those whose grids are at hand, or all it knows of.
// Over the points' area, when given, a missing grid's operation must cover all of it.
PJ_OBJ_LIST* operations_between(PJ_CONTEXT* context, const PJ* source, const PJ* target,
                                const DegreeArea* area, bool missing_grids_too) {
  PJ_OPERATION_FACTORY_CONTEXT* factory =
      pj().proj_create_operation_factory_context(context, nullptr);
  if (factory == nullptr) return nullptr;
  pj().proj_operation_factory_context_set_spatial_criterion(
      context, factory,
      area != nullptr && missing_grids_too ? PROJ_SPATIAL_CRITERION_STRICT_CONTAINMENT
                                           : PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
  if (area != nullptr) {
    pj().proj_operation_factory_context_set_area_of_interest(context, factory, area->west,
                                                             area->south, area->east, area->north);
  }
  pj().proj_operation_factory_context_set_grid_availability_use(
      context, factory,
      missing_grids_too ? PROJ_GRID_AVAILABILITY_IGNORED
                        : PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
  pj().proj_operation_factory_context_set_allow_ballpark_transformations(context, factory, 0);
  PJ_OBJ_LIST* operations = pj().proj_create_operations(context, source, target, factory);
  pj().proj_operation_factory_context_destroy(factory);
  return operations;
}

// The grids of the operation, those PROJ finds (available) or those it does not, joined by
// ", " ("" for none).
std::string grids_of(PJ_CONTEXT* context, const PJ* operation, bool available) {
  std::string names;
  for (int i = 0; i < pj().proj_coordoperation_get_grid_used_count(context, operation); ++i) {
    const char* name = nullptr;
    int found = 0;
    if (pj().proj_coordoperation_get_grid_used(context, operation, i, &name, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, &found) != 0 &&
        (found != 0) == available && name != nullptr) {
      names += (names.empty() ? "" : ", ") + std::string(name);
    }
  }
  return names;
}

std::string accuracy_text(double accuracy) {
  return accuracy > 0 ? "PROJ gives it as " + for_message(accuracy) + " m"
                      : "PROJ knows no accuracy for it";
}

struct DatumChange {
  std::string text;  // for the report; "" when the datum stays
  double accuracy = 0;
  std::string better;
  DegreeArea area;        // where the operation applies
  std::string area_name;  // "" when PROJ gives no area
};

// Of the operations PROJ knows, the most accurate that is more accurate than `accuracy` (-1
// when unknown) but cannot be made for a missing grid: said with the grid and how to install
// it in folder, PROJ's folder for the user's files.
std::string better_operation(PJ_CONTEXT* context, const PJ* source, const PJ* target,
                             const DegreeArea* area, double accuracy, const std::string& folder) {
  PJ_OBJ_LIST* operations = operations_between(context, source, target, area, true);
  const int count = operations != nullptr ? pj().proj_list_get_count(operations) : 0;
  std::string text;
  double best = accuracy;
  for (int i = 0; i < count; ++i) {
    PjHandle operation(pj().proj_list_get(context, operations, i));
    if (!operation) continue;
    const double figure = pj().proj_coordoperation_get_accuracy(context, operation.get());
    if (figure <= 0 || (best > 0 && figure >= best)) continue;
    std::string grid = grids_of(context, operation.get(), false);
    if (grid.empty()) continue;
    grid.resize(std::min(grid.size(), grid.find(", ")));  // the first one missing, to fetch
    const char* name = pj().proj_get_name(operation.get());
    best = figure;
    text = "a more accurate datum change, ";
    text += name != nullptr ? name : "";
    text += " (" + accuracy_text(figure) + "), needs the grid " + grid;
    text += ", which is not installed: projsync --file " + grid;
    text += " fetches it, or put the file in ";
    text += folder.empty() ? std::string("PROJ's folder") : folder;
  }
  pj().proj_list_destroy(operations);
  return text;
}

// What the report says of the datum change from source to target: the first of the
// transformations PROJ chooses from whose grids are at hand, with its accuracy, and a better
// one whose grid is missing.
DatumChange describe_datum_change(PJ_CONTEXT* context, const PJ* source, const PJ* target,
                                  const DegreeArea* area, const std::string& folder) {
  PJ_OBJ_LIST* operations = operations_between(context, source, target, area, false);
  PjHandle best(operations != nullptr && pj().proj_list_get_count(operations) > 0
                    ? pj().proj_list_get(context, operations, 0)
                    : nullptr);
  pj().proj_list_destroy(operations);
  DatumChange change;
  if (best && !changes_datum(context, best.get())) return change;
  change.accuracy = -1;
  if (best) {
    const char* name = pj().proj_get_name(best.get());
    change.accuracy = pj().proj_coordoperation_get_accuracy(context, best.get());
    if (change.accuracy <= 0) change.accuracy = -1;
    const std::string grids = grids_of(context, best.get(), true);
    const char* area_name = nullptr;
    DegreeArea& used = change.area;
    if (pj().proj_get_area_of_use(context, best.get(), &used.west, &used.south, &used.east,
                                  &used.north, &area_name) != 0 &&
        area_name != nullptr && used.west != -1000) {
      change.area_name = area_name;
    }
    change.text = std::string("datum change: ") + (name != nullptr ? name : "") +
                  (grids.empty() ? "" : ", with the grid " + grids) + "; " +
                  accuracy_text(change.accuracy);
  }
  change.better = better_operation(context, source, target, area, change.accuracy, folder);
  return change;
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
                       const std::string& data_folder, const DegreeArea* area) {
  if (proj_library(problem_) == nullptr) return;
  data_folder_ = data_folder;
  open_context();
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
                 (name != nullptr ? name : "unnamed") + "'" +
                 (code_of(side.crs.get()).empty() ? "" : ", " + code_of(side.crs.get())) + ")";
      return;
    }
    factors[i] = describe(context_, side.crs.get(), side.description);
  }
  // A geocentric position is all three columns; a geographic source's heights into a target
  // with a height axis are ellipsoidal heights, which PROJ takes only from a 3-D system.
  heights_ = source_.geocentric || target_.geocentric || (source_.three_d && target_.three_d);
  if (!source_.three_d && (target_.geocentric || (target_.three_d && source_.angular))) {
    PjHandle promoted(pj().proj_crs_promote_to_3D(context_, nullptr, sides[0].crs.get()));
    if (promoted) {
      sides[0].crs = std::move(promoted);
      heights_ = true;
    }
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
  const char* user_folder = data_folder.empty()
                                ? pj().proj_context_get_user_writable_directory(context_, 0)
                                : data_folder.c_str();
  DatumChange change = describe_datum_change(context_, sides[0].crs.get(), sides[1].crs.get(), area,
                                             user_folder != nullptr ? user_folder : "");
  accuracy_ = ballpark ? -1 : change.accuracy;
  datum_change_ = ballpark ? "no transformation between the datums is known: they are taken "
                             "as the same, which may be off by a hundred metres or more"
                           : std::move(change.text);
  better_change_ = std::move(change.better);
  if (!ballpark) {
    datum_area_ = change.area;
    datum_area_name_ = std::move(change.area_name);
  }
  if (source_.angular) degrees_per_unit_ = factors[0] * 180 / std::numbers::pi;
}

std::unique_ptr<Projection> Projection::copy() const {
  if (!ok()) return nullptr;
  std::unique_ptr<Projection> copy(new Projection());
  copy->data_folder_ = data_folder_;
  copy->open_context();
  copy->transformation_ = pj().proj_clone(copy->context_, transformation_);
  if (copy->transformation_ == nullptr) return nullptr;
  copy->heights_ = heights_;
  copy->degrees_per_unit_ = degrees_per_unit_;
  copy->datum_change_ = datum_change_;
  copy->source_ = source_;
  copy->target_ = target_;
  return copy;
}

void Projection::open_context() {
  context_ = pj().proj_context_create();
  pj().proj_log_func(context_, &message_, keep_first_error);
  if (!data_folder_.empty()) {
    const char* paths[] = {data_folder_.c_str()};
    pj().proj_context_set_search_paths(context_, 1, paths);
  }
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

std::string geoid_target(const std::string& code, const std::string& data_folder) {
  if (code.empty()) return {};
  const std::string compound = code + "+5773";
  const Projection ellipsoidal("EPSG:4979", compound, data_folder);
  return ellipsoidal.ok() && ellipsoidal.accuracy() > 0 ? compound : std::string();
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
