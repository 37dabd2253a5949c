/*
 * Defines the single ConversionSettings object that the header declares extern.
 */
#include "cli/settings.h"

ConversionSettings conversion_settings;
