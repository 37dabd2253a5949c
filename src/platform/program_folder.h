#pragma once
// Where data files that come with a program are found when they are not installed in the
// system's own places.

#include <string>

/// The folder of data files shipped beside the program: on Windows the folder of the running
/// executable (a zip unpacked anywhere), in UTF-8; empty on POSIX systems, whose packages put
/// such files in the system's places, or when the folder cannot be found.
std::string bundled_data_folder();
