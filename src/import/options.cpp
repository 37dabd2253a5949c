/*
 * Turns the command line's arguments into settings, an action and, on a fault, a message.
 * parse_options hands the option table to read_options, which gives back the options with their
 * values and, apart from them, the names of the inputs. The options then go through apply one by
 * one, so of a value option given twice the later one counts. The first fault ends the work and
 * comes back as a result that holds only the error.
 */
#include "import/options.h"

#include <cmath>
#include <cstdlib>

#include "platform/long_options.h"

namespace {

// Unscoped, so that the table holds them as the reader's ints.
enum OptionId {
  output,
  columns,
  delimiter,
  decimal_comma,
  skip_bad,
  split_by,
  to,
  from,
  accuracy,
  keep_heights,
  quiet,
  dry_run,
  help,
  version
};

// The short letter, the long name, whether a value follows, and the id that apply switches on;
// '\0' stands where there is no short letter. Nothing derives the help from this table: a new
// option needs its row here, an OptionId, a case in apply and a line in usage_text.
constexpr LongOption k_options[] = {
    {'o', "output", true, OptionId::output},
    {'c', "columns", true, OptionId::columns},
    {'d', "delimiter", true, OptionId::delimiter},
    {'\0', "decimal-comma", false, OptionId::decimal_comma},
    {'s', "skip-bad", false, OptionId::skip_bad},
    {'\0', "split-by", true, OptionId::split_by},
    {'t', "to", true, OptionId::to},
    {'f', "from", true, OptionId::from},
    {'\0', "accuracy", true, OptionId::accuracy},
    {'\0', "keep-heights", false, OptionId::keep_heights},
    {'q', "quiet", false, OptionId::quiet},
    {'n', "dry-run", false, OptionId::dry_run},
    {'h', "help", false, OptionId::help},
    {'V', "version", false, OptionId::version},
};

struct DelimiterName {
  const char* name;
  Delimiter delimiter;
};

// Matched whole and with case: "tab", a real tab character and the two characters backslash and t
// all give Delimiter::tab, while "Tab" is refused.
constexpr DelimiterName k_delimiter_names[] = {
    {"comma", Delimiter::comma},  {",", Delimiter::comma},      {"semicolon", Delimiter::semicolon},
    {";", Delimiter::semicolon},  {"tab", Delimiter::tab},      {"\t", Delimiter::tab},
    {"\\t", Delimiter::tab},      {"blank", Delimiter::blanks}, {"blanks", Delimiter::blanks},
    {"space", Delimiter::blanks}, {" ", Delimiter::blanks},
};

// Applies one option to the result. Returns false, with the error set, for a faulty value.
bool apply(const GivenOption& option, OptionsResult& result) {
  ImportSettings& settings = result.settings;
  const std::string& value = option.value;
  // The ids come from k_options, so the cast gives back the enumerator put there. Without a
  // default case a compiler can warn of an OptionId that is not handled.
  switch (static_cast<OptionId>(option.id)) {
    case OptionId::output:
      // Text values are stored as given; of the values only the delimiter and the accuracy are
      // judged here.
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
    case OptionId::accuracy: {
      char* end = nullptr;
      const double metres = std::strtod(value.c_str(), &end);
      // strtod leaves end at the first character it did not use, so "5m" stops at 'm' and is
      // refused. An empty value needs its own test, as end then points at the terminating zero.
      // !(metres > 0) also refuses NaN, which metres <= 0 would let through, and isfinite refuses
      // "inf" and an overflow such as "1e999".
      if (value.empty() || *end != '\0' || !(metres > 0) || !std::isfinite(metres)) {
        result.error = "bad accuracy '" + value + "': a number of metres above 0";
        return false;
      }
      settings.accuracy = metres;
      break;
    }
    case OptionId::keep_heights:
      settings.keep_heights = true;
      break;
    case OptionId::quiet:
      settings.quiet = true;
      break;
    case OptionId::dry_run:
      settings.dry_run = true;
      break;
    case OptionId::help:
      // The first of --help and --version wins: with -V -h the action stays version. Later options
      // are still applied, so a faulty value after it makes the whole a usage error.
      if (result.action == OptionsAction::run) result.action = OptionsAction::help;
      break;
    case OptionId::version:
      if (result.action == OptionsAction::run) result.action = OptionsAction::version;
      break;
  }
  return true;
}

// Starts from a fresh result, so that no settings applied before the fault reach the caller.
OptionsResult usage_error(std::string message) {
  OptionsResult result;
  result.action = OptionsAction::usage_error;
  result.error = std::move(message);
  return result;
}

}  // namespace

OptionsResult parse_options(const std::vector<std::string>& args) {
  ReadOptions read = read_options(k_options, args);
  if (!read.error.empty()) return usage_error(read.error);
  OptionsResult result;
  for (const GivenOption& option : read.options) {
    if (!apply(option, result)) return usage_error(result.error);
  }
  // The names are not counted here: an empty list comes back with action run, as do several names
  // beside --output, so both are for the caller to judge.
  result.settings.inputs = std::move(read.names);
  return result;
}

// The adjacent literals join into one static string, which the caller must not free.
const char* usage_text() {
  return "Usage: plottex-import [OPTION]... FILE...\n"
         "Reads point files as survey and GIS software export them and writes, for each, a\n"
         "plain file of x,y[,z] lines that plottex converts; refuses a file it cannot read\n"
         "without guessing. FILE '-' is standard input.\n"
         "\n"
         "  -o, --output FILE      write to FILE ('-': standard output); one input only\n"
         "  -c, --columns ROLES    a preset (PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ, XYZ, YXZ,\n"
         "                         NEZD, ENZD, LATLON, LONLAT, LATLONH, LONLATH) or roles per\n"
         "                         column: P,N,E,Z,D,X,Y,H,LAT,LON, NS,EW (hemisphere\n"
         "                         letters), POS (latitude and longitude in one field),\n"
         "                         '-' to ignore one\n"
         "  -d, --delimiter D      comma, semicolon, tab or blank (default: found)\n"
         "      --decimal-comma    numbers have a decimal comma (default: found)\n"
         "  -s, --skip-bad         write the good lines and report the bad ones\n"
         "      --split-by COLUMN  one file per code (a field's first word) of COLUMN: a\n"
         "                         header name, a number from 1, or 'code'\n"
         "  -t, --to CRS           project the points into CRS (EPSG:25832, a PROJ string;\n"
         "                         'utm': the WGS 84 / UTM zone of the points' centre)\n"
         "  -f, --from CRS         the points' system (default EPSG:4326 for latitude and\n"
         "                         longitude columns; needed for grid coordinates)\n"
         "      --accuracy METRES  refuse a file whose datum change PROJ gives as worse\n"
         "      --keep-heights     heights carried to a system of another unit stay as read\n"
         "  -n, --dry-run          read and report, write nothing\n"
         "  -q, --quiet            report errors only\n"
         "  -h, --help             show this help and exit\n"
         "  -V, --version          show the version and exit\n"
         "\n"
         "Exit status: 0 every file written, 1 a file refused for its content, 2 faulty\n"
         "command line, 3 a file that could not be read or written.\n";
}
