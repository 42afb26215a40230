#include "app/PathName.h"

#include "textfile/Cp932.h"
#include "textfile/NativePath.h"
#include "textfile/Utf8.h"

int32_t lastSeparatorIndex(LPCWSTR path) {
    int32_t last = -1;
    for (int32_t i = 0; path[i]; ++i)
        if (path[i] == u'\\' || path[i] == u'/') last = i;
    return last;
}

namespace {

bool hasEscapes(LPCWSTR s) {
    for (; *s; ++s)
        if (*s >= 0xDC80 && *s <= 0xDCFF) return true;
    return false;
}

// The name part `bytes` read as Shift-JIS; false when it is not Shift-JIS throughout.
bool fromShiftJis(const std::string& bytes, std::u16string& out) {
    int n = static_cast<int>(bytes.size());
    std::u16string units(bytes.size(), u'\0');
    int got = cp932::toUtf16(bytes.data(), n, units.data(), n);
    if (got <= 0) return false;
    units.resize(static_cast<size_t>(got));
    // The code page's user-defined characters end below U+E758; from there on the converter marks
    // bytes that are no character.
    for (char16_t u : units)
        if (u >= 0xE758 && u <= 0xF8FF) return false;
    out += units;
    return true;
}

}  // namespace

std::u16string readablePath(LPCWSTR path) {
    if (!path) return std::u16string();
    if (!hasEscapes(path)) return std::u16string(path);
    std::string native;
    if (!nativeFromPath(path, native)) return std::u16string(path);
    std::u16string out;
    size_t start = 0;
    for (;;) {
        size_t slash = native.find('/', start);
        std::string part = native.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::u16string exact = pathFromNative(part);
        if (!hasEscapes(exact.c_str()) || !fromShiftJis(part, out)) out += utf8ToUtf16(part);
        if (slash == std::string::npos) break;
        out += u'/';
        start = slash + 1;
    }
    return out;
}
