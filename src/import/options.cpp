/*
 * Turns the argument list into settings in one pass from left to right. Constant tables hold the
 * option spellings and delimiter names; parse_options looks each option up, settles its value and
 * lets apply store it. The first fault ends the pass with a new result that holds only the error.
 * Help and version are merely noted as the action and the pass goes on, so a fault after --help is
 * still reported.
 */
#include "import/options.h"

#include <string_view>

namespace {

// A new option needs an enumerator, a row in k_options and a case in apply: without the case it
// would be accepted and change nothing.
enum class OptionId {
  output,
  columns,
  delimiter,
  decimal_comma,
  skip_bad,
  split_by,
  to,
  from,
  quiet,
  dry_run,
  help,
  version
};

// takes_value decides whether parse_options collects a value before apply is called; a flag
// reaches apply with an empty one.
struct OptionSpec {
  char letter;  // '\0': long form only
  const char* name;
  bool takes_value;
  OptionId id;
};

// Rows may stand in any order, since a long prefix is checked against all of them, but a letter
// must be unique: find_letter takes the first match.
constexpr OptionSpec k_options[] = {
    {'o', "output", true, OptionId::output},
    {'c', "columns", true, OptionId::columns},
    {'d', "delimiter", true, OptionId::delimiter},
    {'\0', "decimal-comma", false, OptionId::decimal_comma},
    {'s', "skip-bad", false, OptionId::skip_bad},
    {'\0', "split-by", true, OptionId::split_by},
    {'t', "to", true, OptionId::to},
    {'f', "from", true, OptionId::from},
    {'q', "quiet", false, OptionId::quiet},
    {'n', "dry-run", false, OptionId::dry_run},
    {'h', "help", false, OptionId::help},
    {'V', "version", false, OptionId::version},
};

struct DelimiterName {
  const char* name;
  Delimiter delimiter;
};

// The comparison is exact, so "Tab" is refused. The entry "\\t" is a backslash and a t, as a shell
// passes a quoted \t.
constexpr DelimiterName k_delimiter_names[] = {
    {"comma", Delimiter::comma},  {",", Delimiter::comma},      {"semicolon", Delimiter::semicolon},
    {";", Delimiter::semicolon},  {"tab", Delimiter::tab},      {"\t", Delimiter::tab},
    {"\\t", Delimiter::tab},      {"blank", Delimiter::blanks}, {"blanks", Delimiter::blanks},
    {"space", Delimiter::blanks}, {" ", Delimiter::blanks},
};

const OptionSpec* find_letter(char letter) {
  for (const OptionSpec& spec : k_options) {
    if (spec.letter == letter) return &spec;
  }
  return nullptr;
}

// An exact name, or else a prefix of exactly one name, as GNU programs accept. Sets ambiguous
// when the prefix fits several.
const OptionSpec* find_name(std::string_view name, bool& ambiguous) {
  // Holds the last row that fits, so it counts only when fits is 1. "--de" fits delimiter and
  // decimal-comma and is ambiguous; "--del" finds delimiter. An empty name, as in "--=x", fits all
  // rows and is ambiguous too.
  const OptionSpec* found = nullptr;
  int fits = 0;
  for (const OptionSpec& spec : k_options) {
    std::string_view full = spec.name;
    // An exact name wins at once, even if it were also the start of a longer one; ambiguous then
    // keeps the caller's false.
    if (full == name) return &spec;
    if (full.substr(0, name.size()) == name) {
      found = &spec;
      ++fits;
    }
  }
  ambiguous = fits > 1;
  return fits == 1 ? found : nullptr;
}

// Applies one option to the result. Returns false, with the error set, for a faulty value.
bool apply(const OptionSpec& spec, const std::string& value, OptionsResult& result) {
  // Options are applied as they come, so of a repeated one with a value the last stands: -o a -o b
  // writes to b.
  ImportSettings& settings = result.settings;
  switch (spec.id) {
    case OptionId::output:
      settings.output = value;
      break;
    case OptionId::columns:
      settings.columns = value;
      break;
    case OptionId::delimiter:
      for (const DelimiterName& entry : k_delimiter_names) {
        if (value == entry.name) {
          settings.delimiter = entry.delimiter;
          return true;
        }
      }
      // Only the text is set here; the caller passes it through usage_error, which sets the
      // action.
      result.error = "bad delimiter '" + value + "': comma, semicolon, tab or blank";
      return false;
    case OptionId::decimal_comma:
      settings.decimal_comma = true;
      break;
    case OptionId::skip_bad:
      settings.skip_bad = true;
      break;
    case OptionId::split_by:
      settings.split_by = value;
      break;
    case OptionId::to:
      settings.to = value;
      break;
    case OptionId::from:
      settings.from = value;
      break;
    case OptionId::quiet:
      settings.quiet = true;
      break;
    case OptionId::dry_run:
      settings.dry_run = true;
      break;
    case OptionId::help:
      // The first of --help and --version wins, since the action is changed only while it is still
      // run.
      if (result.action == OptionsAction::run) result.action = OptionsAction::help;
      break;
    case OptionId::version:
      if (result.action == OptionsAction::run) result.action = OptionsAction::version;
      break;
  }
  return true;
}

OptionsResult usage_error(std::string message) {
  // Starting from an empty result keeps the settings read before the fault from reaching the
  // caller.
  OptionsResult result;
  result.action = OptionsAction::usage_error;
  result.error = std::move(message);
  return result;
}

}  // namespace

OptionsResult parse_options(const std::vector<std::string>& args) {
  OptionsResult result;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The empty test must come before arg[0]. What passes this line starts with '-' and has at
    // least two characters, so arg[1] below exists.
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      result.settings.inputs.push_back(arg);
      continue;
    }
    // Only the first "--" is dropped: a second one is caught above as a file name.
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg[1] == '-') {
      std::string_view body = std::string_view(arg).substr(2);
      // The first '=' splits, so a value may hold more of them: "--to=+proj=utm" gives the value
      // "+proj=utm". Without one, equals is npos and substr takes the whole body as the name.
      size_t equals = body.find('=');
      bool ambiguous = false;
      const OptionSpec* spec = find_name(body.substr(0, equals), ambiguous);
      std::string given = "--" + std::string(body.substr(0, equals));
      if (!spec) {
        return usage_error((ambiguous ? "ambiguous option '" : "unknown option '") + given + "'");
      }
      std::string value;
      if (equals != std::string_view::npos) {
        // The '=' itself is refused for a flag, so "--quiet=" is an error even with nothing after
        // it.
        if (!spec->takes_value) return usage_error("option '" + given + "' takes no value");
        value = body.substr(equals + 1);
      } else if (spec->takes_value) {
        if (i + 1 >= args.size()) return usage_error("option '" + given + "' needs a value");
        // The next argument is taken whatever it looks like: "--output --quiet" names a file
        // "--quiet". Advancing i keeps it from being read again as an option.
        value = args[++i];
      }
      // An empty value (-o "$unset") would silently mean the default.
      if (spec->takes_value && value.empty()) return usage_error("option '" + given + "' is empty");
      if (!apply(*spec, value, result)) return usage_error(result.error);
      continue;
    }
    // A group of short letters; a letter that takes a value ends it.
    for (size_t at = 1; at < arg.size(); ++at) {
      // In "-qsofile", q and s are flags and o takes the rest, "file"; in "-qso file" nothing is
      // left after o, so the next argument is its value.
      const OptionSpec* spec = find_letter(arg[at]);
      std::string given = std::string("-") + arg[at];
      if (!spec) return usage_error("unknown option '" + given + "'");
      std::string value;
      if (spec->takes_value) {
        if (at + 1 < arg.size()) {
          value = arg.substr(at + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          return usage_error("option '" + given + "' needs a value");
        }
        // Ends the loop over the letters, as the rest of the argument was the value.
        at = arg.size();
        if (value.empty()) return usage_error("option '" + given + "' is empty");
      }
      if (!apply(*spec, value, result)) return usage_error(result.error);
    }
  }
  // Options are judged one by one only: no inputs at all, or --output with two inputs, still comes
  // back as run.
  return result;
}

const char* usage_text() {
  // Written by hand, so a change to k_options or k_delimiter_names has to be repeated here.
  return "Usage: plottex-import [OPTION]... FILE...\n"
         "Reads point files as survey and GIS software export them and writes, for each, a\n"
         "plain file of x,y[,z] lines that plottex converts; refuses a file it cannot read\n"
         "without guessing. FILE '-' is standard input.\n"
         "\n"
         "  -o, --output FILE      write to FILE ('-': standard output); one input only\n"
         "  -c, --columns ROLES    a preset (PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ, XYZ, YXZ,\n"
         "                         NEZD, ENZD, LATLON, LONLAT, LATLONH, LONLATH) or roles per\n"
         "                         column: P,N,E,Z,D,X,Y,H,LAT,LON, '-' to ignore one\n"
         "  -d, --delimiter D      comma, semicolon, tab or blank (default: found)\n"
         "      --decimal-comma    numbers have a decimal comma (default: found)\n"
         "  -s, --skip-bad         write the good lines and report the bad ones\n"
         "      --split-by COLUMN  one file per code (a field's first word) of COLUMN: a\n"
         "                         header name, a number from 1, or 'code'\n"
         "  -t, --to CRS           project the points into CRS (EPSG:25832, a PROJ string;\n"
         "                         'utm': the WGS 84 / UTM zone of the points' centre)\n"
         "  -f, --from CRS         the points' system (default EPSG:4326 for latitude and\n"
         "                         longitude columns; needed for grid coordinates)\n"
         "  -n, --dry-run          read and report, write nothing\n"
         "  -q, --quiet            report errors only\n"
         "  -h, --help             show this help and exit\n"
         "  -V, --version          show the version and exit\n"
         "\n"
         "Exit status: 0 every file written, 1 a file refused for its content, 2 faulty\n"
         "command line, 3 a file that could not be read or written.\n";
}
