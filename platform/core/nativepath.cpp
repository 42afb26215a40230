/*
 * Converts paths between UTF-16 and the bytes on disk so that a name that is not valid UTF-8
 * survives the trip to UTF-16 and back. A byte outside any valid sequence becomes the lone low
 * surrogate 0xDC00 + byte, and nativeFromPath turns it back into that byte. Both directions gather
 * runs of ordinary text and convert each run in one call.
 */
#include "platform/core/nativepath.h"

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
    // Overlong forms such as C0 80 are refused, and so are encoded surrogates: ED B2 80 would
    // otherwise decode to DC80, the escape for the single byte 80.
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
        // Pairs are tested before escapes, since the low half of a real pair may also lie in
        // DC80-DCFF.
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
        // Just one byte is escaped before decoding resumes: 61 E9 62 becomes 0061 DCE9 0062.
        run = ++i;
    }
    out += utf8ToUtf16(s + run, n - run);
    return out;
}

std::u16string pathFromNative(const std::string& s) { return pathFromNative(s.data(), s.size()); }
