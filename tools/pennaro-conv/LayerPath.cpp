/*
 * Turns a native file name into the UTF-16 path that TextFile opens.
 */
#include "tools/pennaro-conv/LayerPath.h"

#include <cerrno>
#include <cstring>

#include "platform/core/nativepath.h"

bool toLayerPath(const char* path, std::u16string* out) {
    *out = pathFromNative(path, std::strlen(path));
    return true;
}
