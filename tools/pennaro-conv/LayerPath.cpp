#include "tools/pennaro-conv/LayerPath.h"

#include <cerrno>
#include <cstring>

#include "platform/core/utf.h"

bool toLayerPath(const char* path, std::u16string* out) {
    *out = utf8ToUtf16(path, std::strlen(path));
    if (utf16ToUtf8(out->data(), out->size()) != path) {
        errno = EILSEQ;
        return false;
    }
    return true;
}
