/*
 * Turns column headers and column specifications into one role per column, then into the index at
 * which each role sits. Roles come either from header names, matched whole and then word by word,
 * or from a typed text that is a preset or a comma-separated list. Once the role list is in a
 * ColumnMap, locate_roles records the positions and refuses combinations that don't describe one
 * coordinate pair. Unknown header names fall back to the ignored role, while unknown typed items
 * are an error. The lookup tables are constant, so the results depend on the arguments alone.
 */
#include "import/columns.h"

#include <cctype>
#include <iterator>

#include "import/text.h"

namespace {

// Shared by the header table and the table of typed letters. Both are searched by exact
// comparison, so an entry with a capital would match nothing.
struct NamedRole {
  const char* name;  // folded: lower case, no accents, letters and digits only
  Role role;
};

// The names exports give their columns, in the languages they are written in.
constexpr NamedRole k_header_names[] = {
    {"x", Role::east},
    {"e", Role::east},
    {"east", Role::east},
    {"easting", Role::east},
    {"rechtswert", Role::east},
    {"est", Role::east},
    {"este", Role::east},
    {"ost", Role::east},
    {"y", Role::north},
    {"n", Role::north},
    {"north", Role::north},
    {"northing", Role::north},
    {"hochwert", Role::north},
    {"nord", Role::north},
    {"norte", Role::north},
    {"z", Role::height},
    {"h", Role::height},
    {"elevation", Role::height},
    {"elev", Role::height},
    {"height", Role::height},
    {"altitude", Role::height},
    {"alt", Role::height},
    {"hohe", Role::height},
    {"hoehe", Role::height},
    {"quota", Role::height},
    {"cota", Role::height},
    {"ele", Role::height},
    {"ns", Role::north_south},
    {"ew", Role::east_west},
    {"lat", Role::latitude},
    {"latitude", Role::latitude},
    {"lon", Role::longitude},
    {"lng", Role::longitude},
    {"long", Role::longitude},
    {"longitude", Role::longitude},
    {"point", Role::point},
    {"p", Role::point},
    {"pt", Role::point},
    {"id", Role::point},
    {"name", Role::point},
    {"number", Role::point},
    {"pointid", Role::point},
    {"pointnumber", Role::point},
    {"pointno", Role::point},
    {"ptno", Role::point},
    {"pnt", Role::point},
    {"no", Role::point},
    {"nr", Role::point},
    {"punkt", Role::point},
    {"punktnr", Role::point},
    {"d", Role::code},
    {"code", Role::code},
    {"description", Role::code},
    {"desc", Role::code},
    {"descr", Role::code},
    {"beschreibung", Role::code},
    {"note", Role::code},
    {"notes", Role::code},
    {"remark", Role::code},
    {"remarks", Role::code},
    {"comment", Role::code},
    {"bemerkung", Role::code},
};

struct Preset {
  const char* name;
  std::vector<Role> roles;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Preset>& presets() {
  using R = Role;
  static const std::vector<Preset> k_presets = {
      {"PNEZD", {R::point, R::north, R::east, R::height, R::code}},
      {"PENZD", {R::point, R::east, R::north, R::height, R::code}},
      {"PNEZ", {R::point, R::north, R::east, R::height}},
      {"PENZ", {R::point, R::east, R::north, R::height}},
      {"NEZ", {R::north, R::east, R::height}},
      {"ENZ", {R::east, R::north, R::height}},
      {"XYZ", {R::east, R::north, R::height}},
      {"YXZ", {R::north, R::east, R::height}},
      {"XY", {R::east, R::north}},
      {"NEZD", {R::north, R::east, R::height, R::code}},
      {"ENZD", {R::east, R::north, R::height, R::code}},
      {"LATLON", {R::latitude, R::longitude}},
      {"LONLAT", {R::longitude, R::latitude}},
      {"LATLONH", {R::latitude, R::longitude, R::height}},
      {"LONLATH", {R::longitude, R::latitude, R::height}},
  };
  return k_presets;
}

// The letters of a list of roles per column.
constexpr NamedRole k_role_letters[] = {
    {"-", Role::ignored},      {"p", Role::point},      {"e", Role::east},
    {"x", Role::east},         {"n", Role::north},      {"y", Role::north},
    {"z", Role::height},       {"h", Role::height},     {"d", Role::code},
    {"c", Role::code},         {"lat", Role::latitude}, {"lon", Role::longitude},
    {"ns", Role::north_south}, {"ew", Role::east_west}, {"pos", Role::position},
};

// Words that make a name another quantity than the coordinate it names ("H Accuracy"), or the
// name of something else than a point ("Track Name", "File Name").
constexpr const char* k_other_quantities[] = {
    "accuracy", "acc",  "error", "err",  "sigma", "std",       "rms",   "dop",
    "speed",    "time", "date",  "zone", "sd",    "precision", "track", "file"};

std::string lower(std::string_view text) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 are where char is signed.
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives the map's field for a role by reference, so that one call serves both to test and to set
// it. Roles without a field share a scratch int, put back to -1 on each such call so that an
// earlier write doesn't show.
int& position_of(ColumnMap& map, Role role) {
  static int ignored = -1;
  switch (role) {
    case Role::east:
      return map.east;
    case Role::north:
      return map.north;
    case Role::height:
      return map.height;
    case Role::code:
      return map.code;
    case Role::latitude:
      return map.latitude;
    case Role::longitude:
      return map.longitude;
    case Role::north_south:
      return map.north_south;
    case Role::east_west:
      return map.east_west;
    case Role::position:
      return map.position;
    case Role::ignored:
    case Role::point:
      break;
  }
  ignored = -1;
  return ignored;
}

}  // namespace

Role role_of_name(std::string_view folded) {
  for (const NamedRole& entry : k_header_names) {
    if (folded == entry.name) return entry.role;
  }
  return Role::ignored;
}

Role role_of_header_name(std::string_view name, bool latin1) {
  // The whole name goes first because joined forms such as "pointno" are entries of their own, and
  // a match here skips the word rules below.
  Role whole = role_of_name(folded_name(name, latin1));
  if (whole != Role::ignored) return whole;
  const std::vector<std::string> words = name_words(name, latin1);
  Role found = Role::ignored;
  Role hemisphere = Role::ignored;
  for (size_t i = 0; i < words.size(); ++i) {
    // One such word rejects the name wherever it stands, even after a word that already gave a
    // role.
    for (const char* other : k_other_quantities) {
      if (words[i] == other) return Role::ignored;
    }
    // Two single letters are tried as a pair before either is looked up alone; otherwise the "N"
    // of "N/S" would count as north. The extra step of i passes over the second letter.
    if (i + 1 < words.size() && words[i].size() == 1 && words[i + 1].size() == 1) {
      const Role pair = role_of_name(words[i] + words[i + 1]);  // "N/S", "E/W"
      if (pair == Role::north_south || pair == Role::east_west) {
        hemisphere = pair;
        ++i;
        continue;
      }
    }
    Role role = role_of_name(words[i]);
    if (role == Role::ignored) continue;
    // Words may repeat a role, as "point" and "number" do, but two different roles leave the name
    // undecided: "point" with "code" gives ignored.
    if (found != Role::ignored && found != role) return Role::ignored;
    found = role;
  }
  // With at most one of the two found, that one is the answer, or ignored when neither was.
  if (hemisphere == Role::ignored || found == Role::ignored) {
    return found == Role::ignored ? hemisphere : found;
  }
  // "LATITUDE N/S": a latitude that carries its letter; "LONGITUDE N/S" says two things.
  const Role axis = hemisphere == Role::north_south ? Role::latitude : Role::longitude;
  return found == axis ? found : Role::ignored;
}

const char* role_letter(Role role) {
  constexpr const char* k_letters[] = {"-",   "P",   "E",  "N",  "Z",  "D",
                                       "LAT", "LON", "NS", "EW", "POS"};
  // The role's value is the index, so the entries must follow the order of the enum; the assertion
  // checks only their count.
  static_assert(std::size(k_letters) == k_role_count);
  return k_letters[static_cast<int>(role)];
}

const char* role_word(Role role) {
  constexpr const char* k_words[] = {"ignored",  "point",     "east", "north", "height",  "code",
                                     "latitude", "longitude", "N/S",  "E/W",   "position"};
  static_assert(std::size(k_words) == k_role_count);
  return k_words[static_cast<int>(role)];
}

std::string preset_names() {
  std::string names;
  for (const Preset& preset : presets())
    names += (names.empty() ? "" : ", ") + std::string(preset.name);
  return names;
}

// Presets are tried before the list, both without regard to case. On failure error is set and
// roles may keep the items read before the bad one; on success error is left untouched. Blanks
// aren't trimmed, so "P, N" is refused at " n".
bool parse_columns(std::string_view text, std::vector<Role>& roles, std::string& error) {
  roles.clear();
  std::string wanted = lower(text);
  for (const Preset& preset : presets()) {
    if (wanted == lower(preset.name)) {
      roles = preset.roles;
      return true;
    }
  }
  // The bound includes the size itself so that an empty last item is still examined: "P," has
  // length 2, the second pass starts at 2, and the empty item is refused. Empty text fails the
  // same way.
  for (size_t start = 0; start <= wanted.size();) {
    size_t comma = wanted.find(',', start);
    std::string item = wanted.substr(start, comma == std::string::npos ? comma : comma - start);
    bool found = false;
    // The search runs on after a match, so names in this table must be distinct or one item would
    // add two roles.
    for (const NamedRole& entry : k_role_letters) {
      if (item == entry.name) {
        roles.push_back(entry.role);
        found = true;
      }
    }
    if (!found) {
      error = "bad columns '" + std::string(text) + "': a preset (" + preset_names() +
              ") or roles per column, such as P,N,E,Z,D (P, N, E, Z, D, X, Y, H, LAT, LON, NS, EW, "
              "POS, '-')";
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// Returns an empty string when the map is usable, else the reason it isn't. The position fields
// must be negative on entry, because a field already set is taken for a duplicate; a second call
// on the same map would therefore fail.
std::string locate_roles(ColumnMap& map) {
  map.needed = 0;
  for (size_t i = 0; i < map.roles.size(); ++i) {
    Role role = map.roles[i];
    if (role == Role::ignored || role == Role::point) continue;
    int& position = position_of(map, role);
    // Columns are counted from one in the message: E,N,E gives "columns 1 and 3 are both east".
    if (position >= 0) {
      return "columns " + std::to_string(position + 1) + " and " + std::to_string(i + 1) +
             " are both " + role_word(role);
    }
    position = static_cast<int>(i);
    // The count reaches through the last column with a role other than code, point or ignored.
    // P,N,E,Z,D gives 4: the height at index 3 counts, the code after it doesn't.
    if (role != Role::code) map.needed = i + 1;
  }
  if (map.position >= 0) {
    if (map.latitude >= 0 || map.longitude >= 0)
      return "a position column beside latitude or longitude";
    // One column serves as both latitude and longitude. This has to come before the checks below,
    // which then accept it as a complete pair, also beside N/S or E/W columns.
    map.latitude = map.longitude = map.position;
  }
  if (map.north_south >= 0 && map.latitude < 0) return "an N/S column without a latitude column";
  if (map.east_west >= 0 && map.longitude < 0) return "an E/W column without a longitude column";
  bool grid = map.east >= 0 || map.north >= 0;
  bool degrees = map.latitude >= 0 || map.longitude >= 0;
  if (grid && degrees) return "east or north mixed with latitude or longitude";
  if (degrees && (map.latitude < 0 || map.longitude < 0)) {
    return map.latitude < 0 ? "no latitude column" : "no longitude column";
  }
  // A map with no coordinates at all, or with a height only, also ends here and is reported as
  // lacking an east column.
  if (!degrees && (map.east < 0 || map.north < 0)) {
    return map.east < 0 ? "no east column" : "no north column";
  }
  return {};
}
