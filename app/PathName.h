// Splitting a path into its folder and its name.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

// Units of a path buffer, the terminator included. A path holds at most one unit per byte of its
// name on disk, so every path the system takes (PATH_MAX bytes with the terminator) fits.
constexpr size_t PATH_UNITS = 4096;

// Index of the last backslash or slash in `path`, or -1 when it has neither.
int32_t lastSeparatorIndex(LPCWSTR path);

// `path` as the user reads it: a name that is not UTF-8 on disk is shown as Shift-JIS when it is
// that, otherwise with U+FFFD for each byte that is no character.
std::u16string readablePath(LPCWSTR path);
