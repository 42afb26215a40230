#include "storage/PathName.h"

#include <climits>
#include <unistd.h>

#include "textfile/Cp932.h"

namespace {

bool hasEscapes(std::u16string_view s) {
    for (char16_t u : s)
        if (u >= 0xDC80 && u <= 0xDCFF) return true;
    return false;
}

// The name part `bytes` read as Shift-JIS; false when it is not Shift-JIS throughout.
bool fromShiftJis(const std::string& bytes, std::u16string& out) {
    if (bytes.empty() || bytes.size() > INT_MAX) return false;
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

// `units` with each escape unit (a byte that is no UTF-8) written as \xNN.
void showEscapes(std::u16string_view units, std::u16string& out) {
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    for (char16_t u : units) {
        if (u < 0xDC80 || u > 0xDCFF) {
            out += u;
            continue;
        }
        const unsigned byte = u - 0xDC00u;
        out += u"\\x";
        out += hex[byte >> 4];
        out += hex[byte & 0xF];
    }
}

bool isLayoutControl(char16_t u) {
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
}

// Control characters as pictures of themselves, layout controls as U+FFFD.
void showControls(std::u16string& s) {
    for (char16_t& u : s) {
        if (u < 0x20)
            u = static_cast<char16_t>(0x2400 + u);
        else if (u == 0x7F)
            u = 0x2421;
        else if ((u >= 0x80 && u <= 0x9F) || isLayoutControl(u))
            u = 0xFFFD;
    }
}

}  // namespace

std::u16string readablePath(std::string_view native) {
    std::u16string out;
    size_t start = 0;
    for (;;) {
        size_t slash = native.find('/', start);
        std::string part(
            native.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        std::u16string exact = pathFromNative(part);
        if (!hasEscapes(exact))
            out += exact;
        else if (!fromShiftJis(part, out))
            showEscapes(exact, out);
        if (slash == std::string_view::npos) break;
        out += u'/';
        start = slash + 1;
    }
    showControls(out);
    return out;
}

std::u16string readableFileName(std::string_view native) {
    size_t slash = native.rfind('/');
    return readablePath(slash == std::string_view::npos ? native : native.substr(slash + 1));
}

size_t lastSeparatorIndex(std::u16string_view path) { return path.rfind(u'/'); }

std::string absolutePath(const std::string& native) {
    if (native.empty() || native[0] == '/') return native;
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder)) return native;
    std::string out = folder;
    if (out != "/") out += '/';
    return out + native;
}
