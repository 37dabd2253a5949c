#include "screens/help.h"

void show_help() {}
