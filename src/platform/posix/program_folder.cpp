/*
 * Gives an empty path in every case, so no folder is reported.
 */
#include "platform/program_folder.h"

std::string bundled_data_folder() {
  return {};
}
