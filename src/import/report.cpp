#include "import/report.h"

#include <cstdio>

#include "import/text.h"
#include "platform/command_line.h"

namespace {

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
    if (roles[i] == Role::code && static_cast<int>(i) != layout.map.code) continue;
    text += text.empty() ? "" : ", ";
    text += std::string(role_word(roles[i])) + " = column " + std::to_string(i + 1);
    if (i < layout.header.size()) text += " '" + shown_text(layout.header[i], false, 40) + "'";
  }
  return text;
}

std::string count(long long number, const char* one, const char* many) {
  return std::to_string(number) + " " + (number == 1 ? one : many);
}

}  // namespace

std::string bad_line_message(const std::string& name, const BadLine& line, bool latin1) {
  return name + ":" + std::to_string(line.number) + ": " + line.reason + ": '" +
         shown_text(line.text, latin1) + "'";
}

std::string plottex_command(const std::vector<OutputSummary>& outputs, bool has_z) {
  std::string command = has_z ? "plottex -3" : "plottex";
  for (const OutputSummary& output : outputs) {
    // An argument that begins with '/' is options to plottex; "--" makes the next one a name.
    if (output.name.starts_with('/')) command += " --";
    command += " " + shell_word(output.name);
  }
  return command;
}

std::string file_report(const std::string& name, const Layout& layout, const Tally& tally,
                        const std::vector<OutputSummary>& outputs, bool dry_run,
                        const std::string& transform) {
  std::string text = "plottex-import: " + name;
  if (dry_run) {
    text += " (dry run: nothing written)";
  } else if (outputs.size() == 1) {
    text += " -> " + (outputs[0].name == "-" ? std::string("standard output") : outputs[0].name);
  }
  text += "\n  columns: " + columns_used(layout) + " (" + layout.why;
  if (layout.header_line > 0) text += ", line " + std::to_string(layout.header_line);
  text += ")\n";
  text += std::string("  delimiter: ") + delimiter_name(layout.delimiter) +
          ", decimal mark: " + (layout.decimal_comma ? "comma" : "point") +
          ", encoding: " + (layout.latin1 ? "Latin-1" : "UTF-8") + "\n";
  if (!transform.empty()) text += "  " + transform + "\n";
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
  if (outputs.size() > 1 || (outputs.size() == 1 && !outputs[0].code.empty())) {
    for (const OutputSummary& output : outputs) {
      text += "  code '" + shown_text(output.code, false, 40) +
              "': " + count(output.points, "point", "points") + (dry_run ? " for " : " in ") +
              output.name + "\n";
    }
  }
  bool on_disk = !outputs.empty() && outputs[0].name != "-";
  if (on_disk && tally.points > 0) {
    text += std::string("  ") + (dry_run ? "then: " : "next: ") +
            plottex_command(outputs, tally.has_z) + "\n";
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
      break;
    }
  }
  return text;
}
