/*
 * Drives a run from its raw arguments to an exit code. Names are expanded, the arguments are
 * folded to one spelling, then the list is walked left to right. The scanner's arg_index holds the
 * position: scan_option moves it past options, take_input_file past the file behind them. Options
 * with no file after them therefore end the run with ExitCode::problem, even when earlier files
 * were converted.
 */
#include "cli/driver.h"

#include "cli/arguments.h"
#include "cli/option_handlers.h"
#include "cli/option_scanner.h"
#include "cli/usage.h"
#include "convert/convert_job.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/signals.h"
#include "screens/presentation.h"

namespace {

void print_banner() {
  console_out("\n   PLOTTEX :  ASCII to Script File Conversion Utility   V2.1   06-01-91");
  console_out("\n   Copyright (C) 1991 The plottex developers");
  console_out("\n   All rights reserved.  'plottex -h' for help\n\n");
}

}  // namespace

void normalise_arguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (char* p = argv[i]; *p; ++p) {
      if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
      if (*p == '-') *p = '/';
    }
  }
}

void run(int argc, char** argv) {
  signals_init();
  // Wildcard names are expanded before anything is printed; the strings live for the whole run.
  SystemCommandLine command_line;
  ArgumentVector arguments = system_command_line(command_line) ? expand_command_line(command_line)
                                                               : expand_arguments(argc, argv);
  argc = arguments.argc();
  argv = arguments.argv();
  console_init();
  print_banner();
  run_startup_presentation();
  if (argc < 2) {
    show_usage();
    end_run(ExitCode::usage);
  }
  // The scanner knows only '/' and upper-case letters, so "-sx2.5" must become "/SX2.5" first.
  normalise_arguments(argc, argv);
  // Options change the settings in command-line order for every later file; nothing resets them.
  ConversionSettings settings;
  OptionScanner scanner;
  while (scanner.arg_index < argc) {
    int letter;
    // Drains the options ahead of one file: "/P A /N B" converts A with mode P, then B with N.
    while ((letter = scan_option(scanner, argc, argv, k_option_letters)) != -1) {
      handle_option(settings, letter, scanner.option_value);
    }
    const char* input_path = take_input_file(scanner, argc, argv);
    if (!input_path) {
      console_out("   Nothing to do!  No input file specified.\n");
      end_run(ExitCode::problem);
    }
    convert_file(input_path, settings);
  }
  console_out("All processing completed.\n");
  end_run(ExitCode::ok);
}
