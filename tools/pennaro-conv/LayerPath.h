// File names as the text-file layer takes them: UTF-16, with the bytes of a name that is not UTF-8
// carried as escape units.
#pragma once

#include <string>

// Converts `path` to UTF-16; always true.
bool toLayerPath(const char* path, std::u16string* out);
