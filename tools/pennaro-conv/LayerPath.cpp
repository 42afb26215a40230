/*
 * Hands the whole null-terminated name to pathFromNative, its length taken by strlen.
 */
#include "tools/pennaro-conv/LayerPath.h"

#include <cerrno>
#include <cstring>

#include "textfile/NativePath.h"

bool toLayerPath(const char* path, std::u16string* out) {
    *out = pathFromNative(path, std::strlen(path));
    return true;
}
