/*
 * Converts text between UTF-16 and UTF-8, one code point at a time. The overloads without a length
 * find it and pass it to the counted ones, which do the decoding and treat a zero like any other
 * character. Bad input never stops a conversion: U+FFFD goes out and decoding resumes.
 */
#include "platform/core/utf.h"

// A null pointer counts as an empty string, so the UTF-8 overload built on this returns an empty
// string for null.
size_t wideLength(LPCWSTR s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

std::string utf16ToUtf8(const WCHAR* s, size_t n) {
    std::string out;
    // Three bytes per unit is the worst case, as a surrogate pair yields four bytes for two units.
    out.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf16ToUtf8(LPCWSTR s) { return utf16ToUtf8(s, wideLength(s)); }

std::u16string utf8ToUtf16(const char* s, size_t n) {
    std::u16string out;
    out.reserve(n);
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    size_t i = 0;
    while (i < n) {
        uint32_t c = p[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Checking the length first keeps the continuation loop inside the n bytes.
        if (len == 0 || i + len > n) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (len > 1) {
            c &= 0x7F >> len;
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                c = (c << 6) | (p[i + k] & 0x3F);
            }
            // The smallest value each length may carry; this refuses overlong forms such as C0 80,
            // which decodes to 0.
            static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (!ok || c < minimum[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                out += u'\uFFFD';
                // Skips only the lead byte, so E3 81 41 gives U+FFFD twice and then keeps the A.
                ++i;
                continue;
            }
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += len;
    }
    return out;
}

std::u16string utf8ToUtf16(const std::string& s) { return utf8ToUtf16(s.data(), s.size()); }
