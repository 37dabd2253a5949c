#include "convert/convert_job.h"

#include <string>

#include "convert/fatal_open.h"
#include "convert/parallel_conversion.h"
#include "convert/path_split.h"
#include "convert/scaling.h"
#include "convert/script_writer.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/text_input.h"

namespace {

void end_on_read_error(int error_number, const std::string& input_name) {
  if (error_number != 0) end_run_on_file_error("reading", input_name, nullptr, error_number);
}

}  // namespace

void convert_file(std::string_view input_path, ConversionSettings& settings) {
  std::string input_name(input_path);
  if (!file_exists(input_path)) {
    console_beep(2);
    console_printf("   Input File '%s' does not exist.  Exiting...\n",
                   shown_name(input_name).c_str());
    end_run(ExitCode::file_error);
  }
  std::string script_name = split_path(input_path).base_name + "." + settings.script_ext;

  TextInput input;
  input.attach(open_or_exit(input_path, "rt"));
  console_printf("Processing '%s' . . . .\n", shown_name(input_name).c_str());
  // Whatever answers to the name in any case, a script cannot be made in its place.
  if (name_taken(resolve_path(script_name))) {
    console_beep(3);
    console_printf("   Will not overwrite existing file: '%s'.\n", shown_name(script_name).c_str());
    end_run(ExitCode::refused);
  }
  char mode = settings.scale_mode;
  // Possible when -2 follows -3 -saz: there are no z values to scale to.
  if (mode == 'Z' && settings.three_d == 0) refuse_z_fit_in_2d();
  ScriptFile script;
  script.attach(open_or_exit(script_name, "wt"), script_name);
  // Factors from part of the file would scale all of it wrongly.
  if (mode == 'X' || mode == 'Y' || mode == 'Z')
    end_on_read_error(find_fit_factors(settings, input), input_name);
  // Until the script is closed, a signal waits for the conversion to stop at a record boundary;
  // ending the run by it then writes out the buffered records (the script's end step).
  hold_terminating_signals();
  if (settings.output_mode == 'P') write_polyline_start(script);
  int read_error = convert_points(input, script, settings);
  if (int signal_number = held_signal()) end_run_by_signal(signal_number);
  end_on_read_error(read_error, input_name);
  if (settings.output_mode == 'P') write_polyline_end(script);

  input.close();
  script.close();
  release_terminating_signals();
  if (!equal_ignoring_case(settings.script_ext, "SCR")) {
    console_printf("   ... -x option; script file named '%s'.\n", shown_name(script_name).c_str());
  }
  console_out("   ... completed.\n");
}
