// Splitting a path into its folder and its name.
#pragma once

#include "platform/core/wintypes.h"

// Index of the last backslash or slash in `path`, or -1 when it has neither.
int32_t lastSeparatorIndex(LPCWSTR path);
