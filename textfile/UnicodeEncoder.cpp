// UTF-16, UTF-32, UTF-8 and UTF-7 written from UTF-16 units.
#include <cstring>

#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"
#include "textfile/WordLanes.h"

namespace {
constexpr unsigned REPLACEMENT = 0xFFFD;
// Room kept free in the file buffer for one round of conversion: at most 4 bytes per unit.
constexpr int32_t MIN_ROOM = 64;
}  // namespace

void TextFile::writeUnicode(const char16_t* units, int32_t count) {
    if (!buffer || reading) return;
    const Encoding e = encoding;
    int32_t i = 0;
    while (i < count) {
        if (static_cast<int32_t>(BUFFER_SIZE) - pos < MIN_ROOM) transfer();
        // Straight into the file buffer; a pair may take the unit after the last one of the round.
        uint8_t* const start = buffer + pos;
        uint8_t* p = start;
        int32_t stop = i + std::min<int32_t>(count - i, (static_cast<int32_t>(BUFFER_SIZE) - pos - 8) / 4);
        if (e == ENC_UTF8) {
            while (i < stop) {
                if (lanes::wordLanes && stop - i >= 4) {
                    // Four units at a time while each is ASCII or takes three bytes, as nearly all
                    // characters of Japanese text do: a word of ASCII narrowed at once, a mixed one
                    // unit by unit without a branch (four bytes stored, the unit's one or three
                    // kept; there is room for them past `stop`).
                    const int32_t first = i;
                    while (stop - i >= 4) {
                        if (lanes::asciiUnits(units + i) == 0) {
                            for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(units[i + k]);
                            p += 4;
                            i += 4;
                            continue;
                        }
                        if (lanes::asciiOrThreeByteUnits(units + i) != 0) break;
                        for (int k = 0; k < 4; ++k) {
                            const uint32_t u = units[i + k];
                            uint8_t three[4];
                            utf8::encode3(u, three);
                            three[3] = 0;
                            uint32_t bytes;
                            std::memcpy(&bytes, three, 4);
                            if (u < 0x80) bytes = u;
                            std::memcpy(p, &bytes, 4);
                            p += u < 0x80 ? 1 : 3;
                        }
                        i += 4;
                    }
                    if (i > first) continue;
                }
                unsigned u = units[i];
                ++i;
                if ((u & 0xF800) != 0xD800) {
                    p += utf8::encode(u, p);
                } else if (utf8::isHighSurrogate(u) && i < count && utf8::isLowSurrogate(units[i])) {
                    char32_t c = 0x10000 + ((u - 0xD800) << 10) + (units[i++] - 0xDC00u);
                    p += utf8::encode(c, p);
                } else if (utf8::isEscape(u)) {
                    *p++ = static_cast<uint8_t>(u);  // the byte of invalid UTF-8 it stands for
                } else {
                    noteUnmappable(units, i - 1);
                    p += utf8::encode(REPLACEMENT, p);
                }
            }
        } else {
            const bool wide = e == ENC_UTF32LE || e == ENC_UTF32BE;
            const bool big = e == ENC_UTF16BE || e == ENC_UTF32BE;
            while (i < stop) {
                if (e == ENC_UTF16LE && stop - i >= 32) {
                    // Blocks without surrogates are the units themselves, in the order of this machine
                    // when it is little-endian.
                    unsigned surrogates = 0;
                    for (int k = 0; k < 32; ++k) surrogates |= (units[i + k] & 0xF800) == 0xD800;
                    if (!surrogates) {
                        for (int k = 0; k < 32; ++k) {
                            p[2 * k] = static_cast<uint8_t>(units[i + k]);
                            p[2 * k + 1] = static_cast<uint8_t>(units[i + k] >> 8);
                        }
                        p += 64;
                        i += 32;
                        continue;
                    }
                }
                char32_t c = units[i++];
                if ((c & 0xF800) == 0xD800) {
                    if (utf8::isHighSurrogate(c) && i < count && utf8::isLowSurrogate(units[i])) {
                        if (wide) {
                            c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00u);
                        } else {
                            // The high unit now, the low one as it stands.
                            p[big ? 1 : 0] = static_cast<uint8_t>(c);
                            p[big ? 0 : 1] = static_cast<uint8_t>(c >> 8);
                            p += 2;
                            c = units[i++];
                        }
                    } else if (utf8::isEscape(c)) {
                        // Invalid UTF-8 kept as escape units: one replacement for each maximal subpart.
                        noteUnmappable(units, i - 1);
                        i += subpartLength(units, i - 1, count) - 1;
                        c = REPLACEMENT;
                    } else if (wide) {
                        // An unpaired surrogate has no form in UTF-32.
                        noteUnmappable(units, i - 1);
                        c = REPLACEMENT;
                    }
                }
                if (wide) {
                    uint8_t b[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 0};
                    if (big) {
                        p[0] = 0;
                        p[1] = b[2];
                        p[2] = b[1];
                        p[3] = b[0];
                    } else {
                        std::memcpy(p, b, 4);
                    }
                    p += 4;
                } else {
                    p[big ? 1 : 0] = static_cast<uint8_t>(c);
                    p[big ? 0 : 1] = static_cast<uint8_t>(c >> 8);
                    p += 2;
                }
            }
        }
        pos += static_cast<int32_t>(p - start);
    }
}

void TextFile::writeUtf7(const char16_t* units, int32_t count) {
    uint8_t local[4 * 256 + 8];
    int32_t i = 0;
    while (i < count) {
        uint8_t* p = local;
        int32_t stop = i + std::min<int32_t>(count - i, 256);
        for (; i < stop; ++i) {
            uint32_t u = units[i];
            if (utf8::isEscape(u) && !(i > 0 && utf8::isHighSurrogate(units[i - 1]))) {
                noteUnmappable(units, i);
                i += subpartLength(units, i, count) - 1;
                u = REPLACEMENT;
            }
            if (utf7Direct(u)) {
                if (utf7State != -1) {
                    if (utf7State == 1 || utf7State == 2) *p++ = static_cast<uint8_t>(base64Char(utf7Bits));
                    if (u != 0x0D && u != 0x0A) *p++ = '-';
                    utf7State = -1;
                }
                *p++ = static_cast<uint8_t>(u);
                continue;
            }
            if (utf7State == -1) {
                *p++ = '+';
                utf7State = 0;
            }
            switch (utf7State) {
                case 0:
                    p[0] = static_cast<uint8_t>(base64Char(u >> 10));
                    p[1] = static_cast<uint8_t>(base64Char(u >> 4));
                    p += 2;
                    utf7Bits = static_cast<uint16_t>(u << 2);
                    utf7State = 1;
                    break;
                case 1:
                    p[0] = static_cast<uint8_t>(base64Char(utf7Bits | u >> 14));
                    p[1] = static_cast<uint8_t>(base64Char(u >> 8));
                    p[2] = static_cast<uint8_t>(base64Char(u >> 2));
                    p += 3;
                    utf7Bits = static_cast<uint16_t>(u << 4);
                    utf7State = 2;
                    break;
                default:
                    p[0] = static_cast<uint8_t>(base64Char(utf7Bits | u >> 12));
                    p[1] = static_cast<uint8_t>(base64Char(u >> 6));
                    p[2] = static_cast<uint8_t>(base64Char(u));
                    p += 3;
                    utf7State = 0;
                    break;
            }
        }
        write(local, static_cast<int32_t>(p - local));
    }
}
