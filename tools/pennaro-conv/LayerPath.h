// File names as the text-file layer takes them: UTF-16, from the operating system's UTF-8.
#pragma once

#include <string>

// Converts `path` to UTF-16; false with errno EILSEQ when the name is not valid UTF-8, since such a
// name would reach the file system changed.
bool toLayerPath(const char* path, std::u16string* out);
