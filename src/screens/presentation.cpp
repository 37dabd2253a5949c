#include "screens/presentation.h"

void run_startup_presentation() {}
