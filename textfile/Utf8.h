// The one UTF-8 codec of the program: strict decoding (RFC 3629), encoding, and the conversions
// between UTF-16 and UTF-8.
//
// Escape units: a byte that is not part of a well-formed UTF-8 sequence can be kept as the unit
// U+DC80-U+DCFF (0xDC00 plus the byte, always 0x80 or more), a lone low surrogate that no
// well-formed UTF-16 text holds for a character, and written back as that byte. The conversions
// named ...Escaped use them, so that any byte string survives UTF-8 -> UTF-16 -> UTF-8 unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>


namespace utf8 {

constexpr char16_t escapeFirst = 0xDC80;
constexpr char16_t escapeLast = 0xDCFF;
constexpr char32_t replacement = 0xFFFD;

inline constexpr bool isEscape(uint32_t unit) { return unit - escapeFirst <= escapeLast - escapeFirst; }
inline constexpr char16_t escapeOf(uint8_t byte) { return static_cast<char16_t>(0xDC00 + byte); }
inline constexpr bool isHighSurrogate(uint32_t unit) { return (unit & 0xFC00) == 0xD800; }
inline constexpr bool isLowSurrogate(uint32_t unit) { return (unit & 0xFC00) == 0xDC00; }

// Whether the three bytes at p are a well-formed three-byte sequence (U+0800-U+FFFF but the
// surrogates), with its code point then in *cp.
inline bool decode3(const uint8_t* p, char32_t* cp) {
    const uint32_t b = p[0], c1 = p[1], c2 = p[2];
    if ((b & 0xF0) != 0xE0 || (c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return false;
    const uint32_t c = (b & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
    if (c < 0x800 || (c - 0xD800) < 0x800) return false;
    *cp = c;
    return true;
}

// The well-formed sequence at p (n bytes available, n >= 1): its length 1-4 with the code point in
// *cp, or 0 when p[0] does not begin one (overlong forms, surrogates, values above U+10FFFF, stray
// continuation bytes, 0xC0, 0xC1, 0xF5-0xFF, and a sequence cut short by a wrong byte or by the end
// of the n bytes). Only p[0] is then invalid: the bytes after it begin the next sequence.
inline int decode(const uint8_t* p, size_t n, char32_t* cp) {
    uint32_t b = p[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    if (b < 0xC2) return 0;
    if (b < 0xE0) {
        if (n < 2 || (p[1] & 0xC0) != 0x80) return 0;
        *cp = (b & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (b < 0xF0) return n >= 3 && decode3(p, cp) ? 3 : 0;
    if (b > 0xF4 || n < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) return 0;
    uint32_t c = (b & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3F);
    if (c < 0x10000 || c > 0x10FFFF) return 0;
    *cp = c;
    return 4;
}

// Whether `c`, the byte at position `index` (1-3) of a sequence that begins with `lead`, may stand
// there: the same rule as decode, one byte at a time, for a reader that sees one byte ahead.
inline bool continues(uint8_t lead, int index, uint8_t c) {
    if ((c & 0xC0) != 0x80) return false;
    if (index != 1) return true;
    switch (lead) {
        case 0xE0: return c >= 0xA0;
        case 0xED: return c < 0xA0;
        case 0xF0: return c >= 0x90;
        case 0xF4: return c < 0x90;
        default: return true;
    }
}

// The length of the sequence a lead byte begins (2-4), or 0 for a byte that begins none.
inline int sequenceLength(uint8_t lead) {
    if (lead < 0xC2) return lead < 0x80 ? 1 : 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead < 0xF5 ? 4 : 0;
}

// Stores the three-byte form of a code point U+0800-U+FFFF at `out` and returns 3.
inline int encode3(char32_t cp, uint8_t* out) {
    out[0] = static_cast<uint8_t>(0xE0 | cp >> 12);
    out[1] = static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    return 3;
}

// Stores the UTF-8 form of the code point `cp` (at most U+10FFFF) at `out` (room for 4) and returns
// its length. Surrogate code points are stored as three bytes like any other; callers decide first.
inline int encode(char32_t cp, uint8_t* out) {
    if (cp < 0x80) {
        out[0] = static_cast<uint8_t>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | cp >> 6);
        out[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) return encode3(cp, out);
    out[0] = static_cast<uint8_t>(0xF0 | cp >> 18);
    out[1] = static_cast<uint8_t>(0x80 | (cp >> 12 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace utf8

// Length of a zero-terminated UTF-16 string in units.
size_t wideLength(const char16_t* s);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* s, size_t n);
std::string utf16ToUtf8(const char16_t* s);
// UTF-8 to UTF-16; each byte that is not part of a well-formed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const char* s, size_t n);
std::u16string utf8ToUtf16(const std::string& s);
// The same with escape units: invalid bytes become U+DC80-U+DCFF, and those units become their
// bytes again (any other unpaired surrogate becomes U+FFFD), so that every byte string, such as a
// file name, comes back unchanged.
std::u16string utf8ToUtf16Escaped(const char* s, size_t n);
std::string utf16ToUtf8Escaped(const char16_t* s, size_t n);
