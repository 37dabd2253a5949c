/*
 * Keeps the longer message texts in one constant table and hands out the one an id stands for.
 */
#include "import/messages.h"

namespace {

// The order must stay that of MessageId, whose value is the index: a text moved alone would answer
// for another id.
constexpr const char* k_messages[] = {
    // degrees_refused
    ("the columns are latitude and longitude: degrees are not written, since plottex keeps "
     "three decimals (a step of about 100 m in a degree) and x and y would be in unequal units; "
     "project the points into the drawing's grid: --to utm (the UTM zone of their centre) or "
     "--to the grid's code, such as --to EPSG:25832"),
    // skip_bad_hint
    "--skip-bad writes the good lines",
    // stdout_partial
    "standard output holds only points from before the first bad line",
    // stdout_some
    "standard output holds some of the points",
    // from_needed
    ("--to needs --from for grid coordinates: name the system the file's x and y are in, such "
     "as --from EPSG:2264"),
    // degrees_target
    "degrees are not written: name a grid system, such as utm or EPSG:25832",
};

}  // namespace

const char* message(MessageId id) {
  // from_needed, for one, has the value 4 and gives the fifth text.
  return k_messages[static_cast<int>(id)];
}
