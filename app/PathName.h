// Splitting a path into its folder and its name.
#pragma once

#include "platform/core/wintypes.h"

// Units of a path buffer, the terminator included. A path holds at most one unit per byte of its
// name on disk, so every path the system takes (PATH_MAX bytes with the terminator) fits.
constexpr size_t PATH_UNITS = 4096;

// Index of the last backslash or slash in `path`, or -1 when it has neither.
int32_t lastSeparatorIndex(LPCWSTR path);
