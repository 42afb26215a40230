#include "platform/core/nativepath.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/core/utf.h"

namespace {

bool isEscape(uint32_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

// Length of the valid UTF-8 sequence at `p` (of `left` bytes), or 0 when none starts there.
size_t validSequence(const unsigned char* p, size_t left) {
    unsigned c = p[0];
    if (c < 0x80) return 1;
    size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || len > left) return 0;
    uint32_t v = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (p[k] & 0x3F);
    }
    static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < minimum[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

bool nativeFromPath(const WCHAR* s, size_t n, std::string& out) {
    out.clear();
    out.reserve(n * 3);
    size_t run = 0;  // start of the units not yet converted
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = s[i];
        if (u == 0) return false;
        if (u < 0xD800 || u > 0xDFFF) continue;
        if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (!isEscape(u)) return false;
        out += utf16ToUtf8(s + run, i - run);
        out += static_cast<char>(u - 0xDC00);
        run = i + 1;
    }
    out += utf16ToUtf8(s + run, n - run);
    return true;
}

bool nativeFromPath(LPCWSTR s, std::string& out) { return s && nativeFromPath(s, wideLength(s), out); }

std::u16string pathFromNative(const char* s, size_t n) {
    std::u16string out;
    out.reserve(n);
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    size_t run = 0;  // start of the valid bytes not yet converted
    for (size_t i = 0; i < n;) {
        size_t len = validSequence(p + i, n - i);
        if (len) {
            i += len;
            continue;
        }
        out += utf8ToUtf16(s + run, i - run);
        out += static_cast<char16_t>(0xDC00 + p[i]);
        run = ++i;
    }
    out += utf8ToUtf16(s + run, n - run);
    return out;
}

std::u16string pathFromNative(const std::string& s) { return pathFromNative(s.data(), s.size()); }

namespace {

// `s` with each run of U+FFFD shortened to one: readers differ in how many a bad sequence gives.
std::u16string collapsed(std::u16string s) {
    size_t out = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == u'\uFFFD' && out > 0 && s[out - 1] == u'\uFFFD')) s[out++] = s[i];
    s.resize(out);
    return s;
}

bool present(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::u16string pathOnDisk(const std::u16string& shown) {
    std::string native;
    if (shown.empty() || shown[0] != u'/' || shown.find(u'\uFFFD') == std::u16string::npos ||
        !nativeFromPath(shown.data(), shown.size(), native) || present(native))
        return shown;
    std::string built;
    size_t start = 1;
    while (start <= native.size()) {
        size_t slash = native.find('/', start);
        if (slash == std::string::npos) slash = native.size();
        std::string part = native.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue;
        std::string candidate = built + "/" + part;
        if (!present(candidate) && part.find("\xEF\xBF\xBD") != std::string::npos) {
            DIR* d = ::opendir(built.empty() ? "/" : built.c_str());
            if (!d) return shown;
            const std::u16string wanted = collapsed(utf8ToUtf16(part));
            int matches = 0;
            while (struct dirent* e = ::readdir(d)) {
                if (collapsed(utf8ToUtf16(std::string(e->d_name))) != wanted) continue;
                candidate = built + "/" + e->d_name;
                ++matches;
            }
            ::closedir(d);
            if (matches != 1) return shown;
        }
        built = candidate;
    }
    return pathFromNative(built);
}
