// Texts of the string table with a file's name put in.
#pragma once

#include <string>

#include "platform/ui/ui.h"

// The string `id` with its "%s" replaced by `name` (the text as it is when it has none).
std::u16string formatString(HINSTANCE instance, UINT id, LPCWSTR name);
// The name part of a path (after its last separator).
LPCWSTR fileNamePart(LPCWSTR path);
