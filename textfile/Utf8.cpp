/*
 * Converts whole strings between UTF-16 and UTF-8, leaving the rules for single characters to the
 * header's codec. One private loop serves each direction; the public functions choose the loop and
 * whether malformed input becomes U+FFFD or passes through escape units.
 */
#include "textfile/Utf8.h"

size_t wideLength(const char16_t* s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

namespace {

std::string toUtf8(const char16_t* s, size_t n, bool escapes) {
    std::string out;
    // Three bytes per unit is the ceiling: a lone unit takes at most three, and a pair takes four
    // for its two.
    out.reserve(n * 3);
    uint8_t bytes[4];
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        // Pairs are tested before escapes, because the low half of a pair may itself lie in the
        // escape range: D83D DC80 is U+1F480, not the byte 80.
        if (utf8::isHighSurrogate(c) && i + 1 < n && utf8::isLowSurrogate(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        } else if (escapes && utf8::isEscape(c)) {
            out += static_cast<char>(c & 0xFF);
            continue;
        } else if ((c & 0xF800) == 0xD800) {
            c = utf8::replacement;
        }
        out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(utf8::encode(c, bytes)));
    }
    return out;
}

std::u16string toUtf16(const char* s, size_t n, bool escapes) {
    std::u16string out;
    out.reserve(n);
    const auto* p = reinterpret_cast<const uint8_t*>(s);
    size_t i = 0;
    while (i < n) {
        char32_t c;
        int len = utf8::decode(p + i, n - i, &c);
        if (len == 0) {
            out += escapes ? utf8::escapeOf(p[i]) : u'\uFFFD';
            // Only one byte is skipped, so E3 81 41 gives two bad units and then 'A'.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            // The low ten bits of 0x10000 are 0, so they need no subtraction here.
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace

std::string utf16ToUtf8(const char16_t* s, size_t n) { return toUtf8(s, n, false); }
std::string utf16ToUtf8(const char16_t* s) { return utf16ToUtf8(s, wideLength(s)); }
std::u16string utf8ToUtf16(const char* s, size_t n) { return toUtf16(s, n, false); }
std::u16string utf8ToUtf16(const std::string& s) { return utf8ToUtf16(s.data(), s.size()); }
std::u16string utf8ToUtf16Escaped(const char* s, size_t n) { return toUtf16(s, n, true); }
std::string utf16ToUtf8Escaped(const char16_t* s, size_t n) { return toUtf8(s, n, true); }
