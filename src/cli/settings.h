#pragma once
// The run's one settings record: options change it in command-line order, nothing resets it.

#include "convert/conversion_settings.h"

extern ConversionSettings conversion_settings;
