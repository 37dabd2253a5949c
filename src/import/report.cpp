/*
 * Builds, as plain strings, the texts shown about an imported file; nothing is written out here
 * and no state is kept between calls. file_report assembles the main text top to bottom from the
 * detected layout, the tally of lines and points, and the list of outputs. Near its end it asks
 * drawing_for how the points are best drawn and hands the answer to plottex_command, which quotes
 * the names for the shell. Text that comes from the input, such as headers, codes and bad lines,
 * goes through shown_text first.
 */
#include "import/report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "import/text.h"
#include "platform/command_line.h"

namespace {

// The largest double has 309 digits before the point; with a sign, the point and three decimals
// that makes 314 characters, so 400 bytes hold any value uncut.
std::string fixed3(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string columns_used(const Layout& layout) {
  std::string text;
  const std::vector<Role>& roles = layout.map.roles;
  for (size_t i = 0; i < roles.size(); ++i) {
    if (roles[i] == Role::ignored || roles[i] == Role::point) continue;
    // Several columns may have the code role, but only the one at map.code is used;
    // columns_not_read applies the same test and lists the others.
    if (roles[i] == Role::code && static_cast<int>(i) != layout.map.code) continue;
    text += text.empty() ? "" : ", ";
    // Indexes start at 0 and the report counts from 1, so roles[2] is shown as column 3.
    text += std::string(role_word(roles[i])) + " = column " + std::to_string(i + 1);
    if (i < layout.header.size()) text += " '" + shown_text(layout.header[i], false, 40) + "'";
  }
  return text;
}

// A code that plottex takes as a block name (its drawing CODE.DWG), else the file's stem.
std::string block_name(const OutputSummary& output) {
  const std::string& code = output.code;
  bool plain =
      !code.empty() && code.size() <= 8 && std::all_of(code.begin(), code.end(), [](char c) {
        // The cast matters: isalnum is undefined for a negative char, which a UTF-8 byte can be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
      });
  // Needs no shell quoting, since only letters, digits and '_' get here; the stem below may hold
  // anything and is quoted.
  if (plain) return code;
  size_t slash = output.name.find_last_of("/\\");
  std::string stem = slash == std::string::npos ? output.name : output.name.substr(slash + 1);
  // Searched after the folder is cut off, so a dot in a folder name is not taken: "a.b/pts.v2.xyz"
  // gives "pts.v2". A leading dot is no extension, so ".pts" stays whole.
  size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return shell_word(stem);
}

std::string count(long long number, const char* one, const char* many) {
  return std::to_string(number) + " " + (number == 1 ? one : many);
}

}  // namespace

std::string bad_line_message(const std::string& name, const BadLine& line, bool latin1) {
  return name + ":" + std::to_string(line.number) + ": " + line.reason + ": '" +
         shown_text(line.text, latin1) + "'";
}

Drawing drawing_for(const Layout& layout, const std::vector<OutputSummary>& outputs) {
  // The first output stands for all of them, and a code there decides before the columns are
  // looked at.
  if (!outputs.empty() && !outputs[0].code.empty()) return Drawing::blocks;
  const std::vector<Role>& roles = layout.map.roles;
  bool numbered = std::find(roles.begin(), roles.end(), Role::point) != roles.end();
  // A negative map.code means that no column is used as the code.
  return numbered || layout.map.code >= 0 ? Drawing::nodes : Drawing::polyline;
}

std::string plottex_command(const std::vector<OutputSummary>& outputs, bool has_z,
                            Drawing drawing) {
  std::string command = has_z ? "plottex -3" : "plottex";
  if (drawing == Drawing::nodes) command += " -n";
  for (const OutputSummary& output : outputs) {
    if (drawing == Drawing::blocks) command += " -b " + block_name(output);
    // An argument that begins with '/' is options to plottex; "--" makes the next one a name.
    if (output.name.starts_with('/')) command += " --";
    command += " " + shell_word(output.name);
  }
  return command;
}

std::string columns_not_read(const Layout& layout) {
  std::string text;
  // Either list may be the longer: with 4 roles and 6 header names, columns 5 and 6 count as
  // ignored and are still listed.
  const size_t count = std::max(layout.map.roles.size(), layout.header.size());
  for (size_t i = 0; i < count; ++i) {
    Role role = i < layout.map.roles.size() ? layout.map.roles[i] : Role::ignored;
    bool read =
        role != Role::ignored && (role != Role::code || static_cast<int>(i) == layout.map.code);
    if (read) continue;
    text += text.empty() ? "" : ", ";
    text += "column " + std::to_string(i + 1);
    if (i < layout.header.size()) text += " '" + shown_text(layout.header[i], false, 40) + "'";
    if (static_cast<int>(i) == layout.height_column) {
      text += " (--columns " + layout.height_columns + " takes it as the height)";
    }
  }
  return text;
}

std::string file_report(const std::string& name, const Layout& layout, const Tally& tally,
                        const std::vector<OutputSummary>& outputs, bool dry_run,
                        const std::string& transform) {
  std::string text = "plottex-import: " + name;
  if (dry_run) {
    // With several outputs neither text is added here; their names follow in the list by code.
    text += " (dry run: nothing written)";
  } else if (outputs.size() == 1) {
    text += " -> " + (outputs[0].name == "-" ? std::string("standard output") : outputs[0].name);
  }
  text += "\n  columns: " + columns_used(layout) + " (" + layout.why;
  // A header_line of 0 means that there is none to name.
  if (layout.header_line > 0) text += ", line " + std::to_string(layout.header_line);
  text += ")\n";
  text += std::string("  delimiter: ") + delimiter_name(layout.delimiter) +
          ", decimal mark: " + (layout.decimal_comma ? "comma" : "point") +
          ", encoding: " + (layout.latin1 ? "Latin-1" : "UTF-8") + "\n";
  const std::string unread = columns_not_read(layout);
  if (!unread.empty()) text += "  not read: " + unread + "\n";
  if (!transform.empty()) text += "  " + transform + "\n";
  if (tally.longitudes_over_180 > 0) {
    text += "  " + count(tally.longitudes_over_180, "longitude", "longitudes") +
            " over 180 read as west of Greenwich (360 less)\n";
  }
  if (tally.with_units > 0) {
    text +=
        "  " + count(tally.with_units, "point", "points") +
        (layout.length_unit.empty()
             ? std::string(" with the unit m on a value, read in metres\n")
             : " with a unit on a value, read in the file's unit (" + layout.length_unit + ")\n");
  }
  text += "  lines: " + std::to_string(tally.lines) + " read, " +
          count(tally.points, dry_run ? "point to write" : "point written",
                dry_run ? "points to write" : "points written") +
          ", " + count(tally.headers, "header", "headers") + ", " +
          count(tally.comments, "comment", "comments") + ", " + std::to_string(tally.empty) +
          " empty, " + std::to_string(tally.bad) + " skipped\n";
  if (tally.points > 0) {
    const char* axes[] = {"x", "y", "z"};
    text += "  extents:";
    for (int axis = 0; axis < (tally.has_z ? 3 : 2); ++axis) {
      text += std::string(axis ? ", " : " ") + axes[axis] + " " + fixed3(tally.low(axis)) + " to " +
              fixed3(tally.high(axis));
    }
    text += "\n";
  }
  // A single output is listed too when it has a code, as a split may yield just one file.
  if (outputs.size() > 1 || (outputs.size() == 1 && !outputs[0].code.empty())) {
    for (const OutputSummary& output : outputs) {
      text += "  code '" + shown_text(output.code, false, 40) +
              "': " + count(output.points, "point", "points") + (dry_run ? " for " : " in ") +
              output.name + "\n";
    }
  }
  // Standard output leaves no file name to put into a command.
  bool on_disk = !outputs.empty() && outputs[0].name != "-";
  if (on_disk && tally.points > 0) {
    text += std::string("  ") + (dry_run ? "then: " : "next: ") +
            plottex_command(outputs, tally.has_z, drawing_for(layout, outputs)) + "\n";
    // Only a name given with -o can hold a '-': default names have '_' for it.
    if (outputs[0].name.find('-') != std::string::npos) {
      text += "  note: plottex reads every '-' of an argument as '/': give it " + outputs[0].name +
              " under a name without '-'\n";
    }
    for (const OutputSummary& output : outputs) {
      // plottex expands them however the name is quoted.
      if (output.name.find_first_of("*?") == std::string::npos) continue;
      text += "  note: plottex reads '*' and '?' as wildcards: give it " + output.name +
              " under a name without them\n";
      // One note is enough, so only the first such name is given.
      break;
    }
  }
  return text;
}
