// Texts of the string table with a file's name put in.
#pragma once

#include <string>

#include "platform/ui/ui.h"

// The string `id` with its "%s" replaced by `name` (the text as it is when it has none).
std::u16string formatString(HINSTANCE instance, UINT id, LPCWSTR name);
// Writes `value` in decimal digits (after a '-' when negative) and a terminator to `out`, which has room
// for kDecimalUnits units; returns the number of units before the terminator.
constexpr size_t kDecimalUnits = 21;
size_t formatDecimal(int64_t value, WCHAR* out);
// The name part of a path (after its last separator).
LPCWSTR fileNamePart(LPCWSTR path);
