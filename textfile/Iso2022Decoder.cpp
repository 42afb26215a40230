// ISO-2022-JP and EUC-JP, both read as ISO 2022 streams with four designations G0-G3.
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {
constexpr int ESC = 0x1B;
constexpr int SO = 0x0E;
constexpr int SI = 0x0F;
constexpr int SS2 = 0x8E;
constexpr int SS3 = 0x8F;

// The set that a final byte B, I or J of a one-byte designation names; -1 for any other byte.
int oneByteSet(int f) {
    switch (f) {
        case 0x42: return SET_ASCII;
        case 0x49: return SET_KATAKANA;
        case 0x4A: return SET_ROMAN;
        default: return -1;
    }
}
}  // namespace

int32_t TextFile::readIso2022Char(BYTE* out) {
    if (buffer && reading && filled - static_cast<DWORD>(pos) > 2) {
        int32_t n = readIso2022Common(out);
        if (n > 0) return n;
    }
    for (;;) {
        int b = readByte();
        if (b < 0) return 0;
        if (b == SO) {
            gl = &g1;
            continue;
        }
        if (b == SI) {
            gl = &g0;
            continue;
        }
        if (b == ESC) {
            // The bytes of an escape sequence lie in 0x20-0x7E. A byte outside that range, such as a
            // CR or LF, ends the sequence where it stands (as an unknown one) and is read next.
            int c = escapeByte();
            if (c < 0) {
                if (c == END_OF_FILE) return 0;
                g0 = SET_ASCII;
                continue;
            }
            if (c == 0x7E) {  // locking shift one right
                gr = &g1;
                continue;
            }
            if (c == 0x4E || c == 0x4F) {  // single shift 2 or 3
                b = c == 0x4E ? SS2 : SS3;
            } else {
                int d = escapeByte();
                if (d == END_OF_FILE) return 0;
                if (d < 0) {
                    g0 = SET_ASCII;
                } else if (c == 0x24) {
                    if (d == 0x40 || d == 0x42) {
                        g0 = SET_KANJI;
                    } else if (d >= 0x29 && d <= 0x2B) {
                        int f = escapeByte();
                        if (f == END_OF_FILE) return 0;
                        if (f == 0x40 || f == 0x42) (d == 0x29 ? g1 : d == 0x2A ? g2 : g3) = SET_KANJI;
                    } else {
                        g0 = SET_ASCII;
                    }
                } else if (c >= 0x28 && c <= 0x2B && oneByteSet(d) >= 0) {
                    int32_t& slot = c == 0x28 ? g0 : c == 0x29 ? g1 : c == 0x2A ? g2 : g3;
                    slot = oneByteSet(d);
                } else {
                    g0 = SET_ASCII;
                }
                continue;
            }
        }
        if (b == SS2 || b == SS3) {
            int next = readByte();
            if (next < 0) return 0;
            return decodeInSet(out, b == SS2 ? g2 : g3, static_cast<BYTE>(next));
        }
        return decodeInSet(out, b >= 0x80 ? *gr : *gl, static_cast<BYTE>(b));
    }
}

int TextFile::escapeByte() {
    int c = peekByte();
    if (c < 0) return END_OF_FILE;
    if (c < 0x20 || c > 0x7E) return NOT_IN_ESCAPE;
    readByte();
    return c;
}

int32_t TextFile::decodeInSet(BYTE* out, int32_t set, BYTE b) {
    if ((b & 0x7F) < 0x20) {  // control bytes pass through in every set
        out[0] = b;
        return 1;
    }
    switch (set) {
        case SET_ASCII:
        case SET_ROMAN:
            out[0] = b & 0x7F;
            return 1;
        case SET_KATAKANA:
            out[0] = b | 0x80;
            return 1;
        case SET_KANJI: {
            // A control byte cannot be the second byte of a pair: the first byte stands alone and the
            // control byte, often a CR or LF, is read as the next character.
            int d = peekByte();
            if (d < 0 || (d & 0x7F) < 0x20) {
                out[0] = b;
                return 1;
            }
            readByte();
            BYTE b7 = b & 0x7F;
            BYTE d7 = static_cast<BYTE>(d & 0x7F);
            if (b7 == 0x7F || d7 == 0x7F) {
                out[0] = b7;
                out[1] = d7;
                return 2;
            }
            smallRowCellToSjis(b7 - 0x20u, d7 - 0x20u, out);
            return 2;
        }
        default:
            out[0] = b;
            return 1;
    }
}
