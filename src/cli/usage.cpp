#include "cli/usage.h"

void show_usage() {}
