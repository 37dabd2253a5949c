#include "import/messages.h"

namespace {

constexpr const char* k_messages[] = {
    // degrees_refused
    "the columns are latitude and longitude: degrees are not written, since plottex keeps "
    "three decimals (a step of about 100 m in a degree) and x and y would be in unequal units; "
    "project the points into the drawing's grid (such as UTM) first",
    // skip_bad_hint
    "nothing written (--skip-bad writes the good lines)",
    // stdout_partial
    "the lines before it are on standard output",
};

}  // namespace

const char* message(MessageId id) {
  return k_messages[static_cast<int>(id)];
}
