// Shift-JIS, EUC-JP, ISO-2022-JP and EBCDIC written from UTF-16 units, through code page 932 and
// the JIS code sets; a character without a form becomes '?', and the characters that only have a
// near form (the best fits of jis::bestFit) are counted as such.
#include <algorithm>

#include "textfile/CodeTables.h"
#include "textfile/JisCodes.h"
#include "textfile/TextFile.h"
#include "textfile/WordLanes.h"

namespace {
constexpr int32_t MIN_ROOM = 64;  // at most 6 bytes per unit, several units a round
}  // namespace

void TextFile::writeJapanese(const char16_t* units, int32_t count) {
    if (!buffer || reading) return;
    const Encoding e = encoding;
    int32_t i = 0;
    while (i < count) {
        if (static_cast<int32_t>(BUFFER_SIZE) - pos < MIN_ROOM) transfer();
        uint8_t* const start = buffer + pos;
        uint8_t* p = start;
        int32_t stop = i + std::min<int32_t>(count - i, (static_cast<int32_t>(BUFFER_SIZE) - pos - 8) / 6);
        while (i < stop) {
            if (e == ENC_SJIS) {
                // The characters code page 932 has, in a loop of their own.
                while (i < stop) {
                    unsigned u = units[i];
                    if (u < 0x80) {
                        if (lanes::wordLanes && stop - i >= 4) {
                            // ASCII four units at a time: all four written narrowed, those that are
                            // ASCII kept (there is room for them past `stop`).
                            uint64_t marks;
                            do {
                                marks = lanes::asciiUnits(units + i);
                                for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(units[i + k]);
                                if (marks != 0) break;
                                p += 4;
                                i += 4;
                            } while (stop - i >= 4);
                            if (marks != 0) {
                                const int n = lanes::unitsBefore(marks);
                                p += n;
                                i += n;
                            }
                            continue;
                        }
                        *p++ = static_cast<uint8_t>(u);
                    } else {
                        unsigned code = cp932::unitCode(static_cast<char16_t>(u));
                        if (code == 0) break;
                        if (code > 0xFF) {
                            p[0] = static_cast<uint8_t>(code >> 8);
                            p[1] = static_cast<uint8_t>(code);
                            p += 2;
                        } else {
                            *p++ = static_cast<uint8_t>(code);
                        }
                    }
                    ++i;
                }
                if (i == stop) break;
            }
            unsigned u = units[i];
            // In ISO-2022-JP the shifts and ESC are not characters.
            if (u < 0x80 && e != ENC_EBCDIC && !(e == ENC_JIS && (u == 0x0E || u == 0x0F || u == 0x1B))) {
                if (e == ENC_JIS && g0 != SET_ASCII) {
                    p[0] = 0x1B;
                    p[1] = 0x28;
                    p[2] = 0x42;
                    p += 3;
                    g0 = SET_ASCII;
                }
                *p++ = static_cast<uint8_t>(u);
                ++i;
                continue;
            }
            // The ESC of an escape sequence the reader did not know, as that byte; but before what
            // would make it a sequence the reader knows (an edit may have put that after it).
            if (e == ENC_JIS && u == jis::escapeUnit && !jis::beginsKnownEscape(units + i + 1, count - i - 1)) {
                *p++ = 0x1B;
                ++i;
                continue;
            }
            bool pair = utf8::isHighSurrogate(u) && i + 1 < count && utf8::isLowSurrogate(units[i + 1]);
            bool mapped = false;
            if (pair || (u < 0x80 && e != ENC_EBCDIC)) {
                // No character beyond the BMP has a form in these encodings, nor SO, SI and ESC in
                // ISO-2022-JP (the only units below 0x80 that come here).
            } else if (e == ENC_SJIS) {
                unsigned code = jis::sjisCodeOf(static_cast<char16_t>(u));
                if (code != 0 && cp932::unitCode(static_cast<char16_t>(u)) == 0) noteNearForm(units, i);
                if (code > 0x100) {
                    p[0] = static_cast<uint8_t>(code >> 8);
                    p[1] = static_cast<uint8_t>(code);
                    p += 2;
                    mapped = true;
                } else if (code != 0) {
                    *p++ = static_cast<uint8_t>(code);
                    mapped = true;
                }
            } else if (e == ENC_EBCDIC) {
                unsigned code = u >= 0x80 && u < 0xA0 ? u : cp932::unitCode(static_cast<char16_t>(u));
                if (code != 0 && code <= 0x100) {
                    *p++ = sjisToEbcdic(static_cast<uint8_t>(code));
                    mapped = true;
                }
            } else {
                uint32_t code = jis::codeOf(static_cast<char16_t>(u), e == ENC_EUCJP);
                uint32_t kind = jis::kindOf(code);
                uint8_t row = static_cast<uint8_t>(code >> 8), cell = static_cast<uint8_t>(code);
                mapped = kind != jis::NONE;
                // The best fits all lie below U+301D, before the kana and kanji.
                if (kind == jis::MAIN && u <= 0x301C && jis::bestFit(static_cast<char16_t>(u)) != 0 &&
                    cp932::unitCode(static_cast<char16_t>(u)) == 0)
                    noteNearForm(units, i);
                if (e == ENC_EUCJP) {
                    if (kind == jis::KATAKANA) {
                        p[0] = 0x8E;
                        p[1] = static_cast<uint8_t>(cell | 0x80);
                        p += 2;
                    } else if (kind == jis::SUPPLEMENT) {
                        p[0] = 0x8F;
                        p[1] = static_cast<uint8_t>(row + 0xA0);
                        p[2] = static_cast<uint8_t>(cell + 0xA0);
                        p += 3;
                    } else if (kind == jis::MAIN) {
                        p[0] = static_cast<uint8_t>(row + 0xA0);
                        p[1] = static_cast<uint8_t>(cell + 0xA0);
                        p += 2;
                    }
                } else if (mapped) {
                    int32_t set = kind == jis::KATAKANA ? SET_KATAKANA : SET_KANJI;
                    if (g0 != set) {
                        p[0] = 0x1B;
                        p[1] = set == SET_KATAKANA ? 0x28 : 0x24;
                        p[2] = set == SET_KATAKANA ? 0x49 : 0x42;
                        p += 3;
                        g0 = set;
                    }
                    if (set == SET_KATAKANA) {
                        *p++ = cell;
                    } else {
                        p[0] = static_cast<uint8_t>(row + 0x20);
                        p[1] = static_cast<uint8_t>(cell + 0x20);
                        p += 2;
                    }
                }
            }
            if (!mapped) {
                noteUnmappable(units, i);
                if (e == ENC_JIS && g0 != SET_ASCII) {
                    p[0] = 0x1B;
                    p[1] = 0x28;
                    p[2] = 0x42;
                    p += 3;
                    g0 = SET_ASCII;
                }
                *p++ = e == ENC_EBCDIC ? sjisToEbcdic('?') : '?';
            }
            // Invalid UTF-8 kept as escape units: one '?' for each maximal subpart.
            i += pair ? 2 : !mapped && utf8::isEscape(u) ? subpartLength(units, i, count) : 1;
        }
        pos += static_cast<int32_t>(p - start);
    }
}
