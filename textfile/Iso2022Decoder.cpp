// ISO-2022-JP, read as an ISO 2022 stream with four designations G0-G3.
#include "textfile/CodeTables.h"
#include "textfile/JisCodes.h"
#include "textfile/TextFile.h"

namespace {
constexpr int ESC = 0x1B;
constexpr int SO = 0x0E;
constexpr int SI = 0x0F;
constexpr int SS2 = 0x8E;
constexpr int SS3 = 0x8F;
constexpr char16_t REPLACEMENT = 0xFFFD;

// The set that a final byte B, I or J of a one-byte designation names; -1 for any other byte.
int oneByteSet(int f) {
    switch (f) {
        case 0x42: return SET_ASCII;
        case 0x49: return SET_KATAKANA;
        case 0x4A: return SET_ROMAN;
        default: return -1;
    }
}

// The set that the final byte of a two-byte designation names: @ and B JIS X 0208, D JIS X 0212.
int twoByteSet(int f) {
    if (f == 0x40 || f == 0x42) return SET_KANJI;
    return f == 0x44 ? SET_SUPPLEMENT : -1;
}
}  // namespace

int32_t TextFile::decodeIso2022(char16_t* out) {
    // The end of the file inside an escape sequence or after a single shift: its bytes are lost.
    auto cutShort = [this] {
        noteInvalid(true);
        return 0;
    };
    for (;;) {
        int b = readByte();
        if (b < 0) {
            if (g0 != SET_ASCII || gl != &g0) exactRoundTrip = false;  // the writer ends in ASCII
            return 0;
        }
        if (b == SO || b == SI) {
            gl = b == SO ? &g1 : &g0;
            exactRoundTrip = false;
            continue;
        }
        if (b == ESC) {
            // The bytes of an escape sequence lie in 0x20-0x7E. A byte outside that range, such as a
            // CR or LF, ends the sequence where it stands (as an unknown one) and is read next.
            int before = g0;
            bool known = true;
            bool opening = false;  // the ESC ( B the writer starts every file with
            int c = escapeByte();
            if (c == END_OF_FILE) return cutShort();
            if (c == 0x7E) {  // locking shift one right
                gr = &g1;
                exactRoundTrip = false;
                continue;
            }
            if (c == 0x4E || c == 0x4F) {  // single shift 2 or 3
                b = c == 0x4E ? SS2 : SS3;
                exactRoundTrip = false;
            } else {
                int d = c < 0 ? NOT_IN_ESCAPE : escapeByte();
                if (d == END_OF_FILE) return cutShort();
                if (d < 0) {
                    known = false;
                } else if (c == 0x24) {
                    if (twoByteSet(d) >= 0) {
                        g0 = twoByteSet(d);
                    } else if (d == 0x28 && twoByteSet(peekByte()) < 0) {
                        known = false;  // ESC $ ( and a byte that is read again as text
                    } else if (d >= 0x28 && d <= 0x2B) {
                        int f = escapeByte();
                        if (f == END_OF_FILE) return cutShort();
                        int set = twoByteSet(f);
                        if (set < 0) known = false;
                        else (d == 0x28 ? g0 : d == 0x29 ? g1 : d == 0x2A ? g2 : g3) = set;
                        exactRoundTrip = false;  // the writer designates JIS X 0208 with ESC $ B
                    } else {
                        known = false;
                    }
                    if (d == 0x40) exactRoundTrip = false;
                } else if (c >= 0x28 && c <= 0x2B && oneByteSet(d) >= 0) {
                    int32_t& slot = c == 0x28 ? g0 : c == 0x29 ? g1 : c == 0x2A ? g2 : g3;
                    slot = oneByteSet(d);
                    if (c != 0x28 || d == 0x4A) exactRoundTrip = false;
                    opening = atStart && c == 0x28 && d == 0x42;
                } else {
                    known = false;
                }
                if (!known) {
                    // Consumed, with G0 back to ASCII; counted, as its bytes are lost.
                    g0 = SET_ASCII;
                    noteInvalid(true);
                }
                // The writer designates only to change the set, and only before a character.
                if (!atStart && (jisDesignated || g0 == before)) exactRoundTrip = false;
                atStart = 0;
                // After the opening ESC ( B the writer designates the set of a first character that is
                // not ASCII at once.
                jisDesignated = !opening;
                continue;
            }
        }
        jisDesignated = 0;
        atStart = 0;
        if (b == SS2 || b == SS3) {
            int next = readByte();
            if (next < 0) return cutShort();
            exactRoundTrip = false;
            return decodeInSet(out, b == SS2 ? g2 : g3, static_cast<uint8_t>(next));
        }
        if (b >= 0x80) exactRoundTrip = false;
        return decodeInSet(out, b >= 0x80 ? *gr : *gl, static_cast<uint8_t>(b));
    }
}

int TextFile::escapeByte() {
    int c = peekByte();
    if (c < 0) return END_OF_FILE;
    if (c < 0x20 || c > 0x7E) return NOT_IN_ESCAPE;
    readByte();
    return c;
}

int32_t TextFile::decodeInSet(char16_t* out, int32_t set, uint8_t b) {
    if (b < 0x20) {  // control bytes pass through in every set
        out[0] = b;
        return 1;
    }
    uint8_t b7 = b & 0x7F;
    switch (set) {
        case SET_ASCII:
        case SET_ROMAN:
            if (b7 >= 0x20) {
                out[0] = b7;
                return 1;
            }
            break;
        case SET_KATAKANA:
            if (b7 >= 0x21 && b7 <= 0x5F) {
                out[0] = static_cast<char16_t>(0xFF61 + b7 - 0x21);
                return 1;
            }
            break;
        case SET_KANJI:
        case SET_SUPPLEMENT: {
            // A control byte cannot be the second byte of a pair: the first byte stands alone and the
            // control byte, often a CR or LF, is read as the next character.
            int d = peekByte();
            if (d < 0 || (d & 0x7F) < 0x20) break;
            readByte();
            unsigned d7 = static_cast<unsigned>(d & 0x7F);
            if (b7 > 0x20 && b7 < 0x7F && d7 > 0x20 && d7 < 0x7F)
                return jisPair(out, set == SET_SUPPLEMENT, b7 - 0x20u, d7 - 0x20u);
            break;
        }
        default:
            break;
    }
    noteInvalid(true);
    out[0] = REPLACEMENT;
    return 1;
}
