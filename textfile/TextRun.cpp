// Reading many characters per call: for the common characters of Shift-JIS, EUC-JP, ISO-2022-JP,
// UTF-8 and UTF-16LE a loop over the buffer that keeps its state in registers; anything else, and
// the bytes near the end of the buffer, through readUnits.
#include <cstring>

#include "textfile/JisCodes.h"
#include "textfile/TextFile.h"
#include "textfile/WordLanes.h"

namespace {

constexpr unsigned LF = 0x0A;
constexpr unsigned CR = 0x0D;
inline bool isMend(unsigned u) { return u - cp932::mendFirst <= static_cast<unsigned>(cp932::mendLast - cp932::mendFirst); }

// An ASCII byte `b` at `p` (Shift-JIS, EUC-JP or UTF-8), with CR LF and LF taken as one line end; false, with
// nothing taken, for a CR whose next byte is no LF (the general path reads it).
inline bool asciiInRun(unsigned b, const uint8_t*& p, char16_t*& o, int64_t& col, int32_t& lfs, int32_t& crlfs) {
    if (b >= 0x0E || (b != LF && b != CR)) {
        *o++ = static_cast<char16_t>(b);
        ++p;
        ++col;
    } else if (b == LF) {
        *o++ = LF;
        ++p;
        ++lfs;
        col = 0;
    } else if (p[1] == LF) {
        *o++ = LF;
        p += 2;
        ++crlfs;
        col = 0;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int32_t TextFile::readRun(char16_t* out, int32_t room) {
    char16_t* o = out;
    char16_t* const oend = out + room;
    for (;;) {
        // (A binary file's CR bytes are characters: it goes the general way.)
        if (pendingLength < 0 && (inLookahead | ended | queued) == 0 && buffer && reading && !binary &&
            static_cast<int32_t>(filled) - pos > 4) {
            // The loop stops 4 bytes before the end of the buffer, so that every character it takes
            // lies wholly in the buffer with a byte after it, as on the inline path of readUnits.
            const uint8_t* p = buffer + pos;
            const uint8_t* const end = buffer + filled - 4;
            int64_t col = column;
            int32_t lfs = 0, crlfs = 0;
            switch (encoding) {
                case ENC_SJIS:
                    while (p < end && oend - o >= 2) {
                        unsigned b = p[0];
                        if (b < 0x80) {
                            if (!asciiInRun(b, p, o, col, lfs, crlfs)) break;
                        } else if (cp932::isLead(b)) {
                            if (p[1] < 0x40 || b == 0x87 || b >= 0xED) break;
                            unsigned u = cp932::pairUnit(b, p[1]);
                            if (isMend(u)) break;
                            *o++ = static_cast<char16_t>(u);
                            p += 2;
                            ++col;
                        } else {
                            *o++ = cp932::singleByte[b];
                            ++p;
                            ++col;
                        }
                    }
                    break;
                case ENC_EUCJP: {
                    const uint16_t(&table)[94][94] = jis::mainSetTable();
                    while (p < end && oend - o >= 2) {
                        unsigned b = p[0];
                        if (b < 0x80) {
                            if (!asciiInRun(b, p, o, col, lfs, crlfs)) break;
                            continue;
                        }
                        unsigned d = p[1];
                        if (b - 0xA1 >= 94 || d - 0xA1 >= 94) break;
                        unsigned u = table[b - 0xA1][d - 0xA1];
                        if (u == 0) break;
                        *o++ = static_cast<char16_t>(u);
                        p += 2;
                        ++col;
                    }
                    break;
                }
                case ENC_JIS: {
                    // ASCII and JIS X 0208 with the two designations the writer uses between them;
                    // the rest (other sets and escapes, shifts, row 13 and the rows past 84, control
                    // bytes inside kanji, the opening ESC ( B) through readUnits.
                    if (gl != &g0 || atStart) break;
                    const uint16_t(&table)[94][94] = jis::mainSetTable();
                    int32_t set = g0;
                    bool designated = jisDesignated != 0, exact = exactRoundTrip;
                    while (p < end && oend - o >= 8) {
                        unsigned b = p[0];
                        if (b == 0x1B) {
                            int32_t next = p[1] == 0x24 && p[2] == 0x42   ? SET_KANJI
                                           : p[1] == 0x28 && p[2] == 0x42 ? SET_ASCII
                                                                          : -1;
                            if (next < 0) break;
                            // The writer designates only to change the set, and only before a character.
                            if (designated || set == next) exact = false;
                            set = next;
                            designated = true;
                            p += 3;
                            continue;
                        }
                        const char16_t* const from = o;
                        if (set == SET_KANJI) {
                            while (p < end && o < oend) {
                                unsigned row = p[0] - 0x21u, cell = p[1] - 0x21u;
                                if (row >= 84 || cell >= 94 || table[row][cell] == 0) break;
                                *o++ = static_cast<char16_t>(table[row][cell]);
                                p += 2;
                            }
                            col += o - from;
                        } else if (set == SET_ASCII) {
                            // Bytes 0x20-0x7F eight at a time (all eight widened, the plain ones kept);
                            // control bytes, ESC and line ends one by one.
                            if (lanes::wordLanes) {
                                uint64_t marks = 0;
                                while (end - p >= 8 && oend - o >= 8) {
                                    const uint64_t x = lanes::load(p);
                                    marks = (x | ((x - lanes::byteOnes * 0x20) & ~x)) & lanes::byteHighs;
                                    for (int k = 0; k < 8; ++k) o[k] = p[k];
                                    if (marks != 0) break;
                                    o += 8;
                                    p += 8;
                                }
                                if (marks != 0) {
                                    const int n = lanes::bytesBefore(marks);
                                    o += n;
                                    p += n;
                                }
                                col += o - from;
                            }
                            if (o == from) {
                                if (b >= 0x80 || b == 0x0E || b == 0x0F || !asciiInRun(b, p, o, col, lfs, crlfs)) break;
                            }
                        }
                        if (o == from) break;
                        designated = false;
                    }
                    g0 = set;
                    jisDesignated = designated;
                    exactRoundTrip = exact;
                    break;
                }
                case ENC_UTF8:
                    while (p < end && oend - o >= 8) {
                        unsigned b = p[0];
                        if (b < 0x80) {
                            if (lanes::wordLanes && end - p >= 8) {
                                // Plain ASCII eight bytes at a time: all eight widened, the plain ones
                                // kept.
                                const uint8_t* const from = p;
                                uint64_t marks;
                                do {
                                    marks = lanes::plainAsciiBytes(p);
                                    for (int k = 0; k < 8; ++k) o[k] = p[k];
                                    if (marks != 0) break;
                                    o += 8;
                                    p += 8;
                                    col += 8;
                                } while (end - p >= 8 && oend - o >= 8);
                                if (marks != 0) {
                                    const int n = lanes::bytesBefore(marks);
                                    o += n;
                                    p += n;
                                    col += n;
                                }
                                if (p != from) continue;
                            }
                            if (!asciiInRun(b, p, o, col, lfs, crlfs)) break;
                            continue;
                        }
                        char32_t c;
                        if ((b & 0xF0) == 0xE0) {
                            // Three-byte characters in a row (kana and kanji) in a loop of their own.
                            const char16_t* const from = o;
                            while (p < end && o < oend && utf8::decode3(p, &c)) {
                                *o++ = static_cast<char16_t>(c);
                                p += 3;
                            }
                            col += o - from;
                            if (o != from) continue;
                        }
                        int n = utf8::decode(p, 4, &c);
                        if (n == 0) break;
                        p += n;
                        ++col;
                        if (c < 0x10000) {
                            *o++ = static_cast<char16_t>(c);
                        } else {
                            o[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                            o[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
                            o += 2;
                        }
                    }
                    break;
                case ENC_UTF16LE:
                    while (p < end && oend - o >= 2) {
                        if (lanes::wordLanes) {
                            // Plain units four at a time: the file's bytes are the units themselves on
                            // this machine. All four are copied, the plain ones kept.
                            const uint8_t* const from = p;
                            while (end - p >= 8 && oend - o >= 4) {
                                const uint64_t marks = lanes::plainUnitsLe(p);
                                std::memcpy(o, p, 8);
                                if (marks != 0) {
                                    const int n = lanes::unitsBefore(marks);
                                    o += n;
                                    p += 2 * n;
                                    col += n;
                                    break;
                                }
                                o += 4;
                                p += 8;
                                col += 4;
                            }
                            if (p != from) continue;
                        }
                        unsigned u = p[0] | p[1] << 8;
                        if ((u & 0xF800) == 0xD800) break;
                        if (u == LF) {
                            ++lfs;
                            col = 0;
                        } else if (u == CR) {
                            if ((p[2] | p[3] << 8) != LF) break;
                            p += 2;
                            ++crlfs;
                            col = 0;
                            u = LF;
                        } else {
                            ++col;
                        }
                        *o++ = static_cast<char16_t>(u);
                        p += 2;
                    }
                    break;
                default:
                    break;
            }
            pos = static_cast<int32_t>(p - buffer);
            column = col;
            lfCount += lfs;
            crlfCount += crlfs;
        }
        if (oend - o < 2) break;
        int32_t n = readUnits(o);
        if (n == 0) break;
        o += n;
        if (oend - o < 2) break;
    }
    return static_cast<int32_t>(o - out);
}
