#pragma once
// The program: banner, start-up presentation, then options and input files left to right.

/// Upper-cases ASCII letters and turns '-' into '/' in arguments 1 to argc - 1, in place.
void normalise_arguments(int argc, char** argv);

/// Runs the program on its argument vector as the shell split it (wildcard names are expanded
/// first); ends the run with its exit code.
[[noreturn]] void run(int argc, char** argv);
