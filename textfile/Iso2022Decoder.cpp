// ISO-2022-JP, read as an ISO 2022 stream with four designations G0-G3.
//
// An escape sequence that names nothing this reader knows (or that the end of the file or a byte
// outside 0x20-0x7E cuts short) is read as one unit for its ESC byte alone, jis::escapeUnit, and
// the bytes after the ESC are read again as text in the set in force, as WHATWG's decoder reads
// them. The ISO-2022-JP writer writes that unit back as the ESC byte, in ASCII, so a file with such
// an ESC between ASCII text comes back as it was; between encodings it is a byte unit like those of
// Shift-JIS and becomes U+FFFD.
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

// What an escape sequence does.
struct Escape {
    enum Kind { UNKNOWN, SHIFT_RIGHT, SINGLE_SHIFT, DESIGNATE } kind = UNKNOWN;
    int slot = 0;       // DESIGNATE: 0-3 for G0-G3
    int set = 0;        // DESIGNATE: the set; SINGLE_SHIFT: 2 or 3
    bool exact = true;  // the writer would write this sequence itself
};

// The escape sequence whose bytes after ESC are seq[0..n): complete, or UNKNOWN; `more` is set when
// it could still become one with another byte.
Escape parseEscape(const int* seq, int n, bool* more) {
    Escape e;
    *more = false;
    if (n == 0) {
        *more = true;
        return e;
    }
    int c = seq[0];
    if (c == 0x7E) {
        e.kind = Escape::SHIFT_RIGHT;
        e.exact = false;
        return e;
    }
    if (c == 0x4E || c == 0x4F) {
        e.kind = Escape::SINGLE_SHIFT;
        e.set = c == 0x4E ? 2 : 3;
        e.exact = false;
        return e;
    }
    if (c >= 0x28 && c <= 0x2B) {
        if (n < 2) {
            *more = true;
            return e;
        }
        if (oneByteSet(seq[1]) < 0) return e;
        e.kind = Escape::DESIGNATE;
        e.slot = c - 0x28;
        e.set = oneByteSet(seq[1]);
        e.exact = c == 0x28 && seq[1] != 0x4A;
        return e;
    }
    if (c != 0x24) return e;
    if (n < 2) {
        *more = true;
        return e;
    }
    int d = seq[1];
    if (twoByteSet(d) >= 0) {
        e.kind = Escape::DESIGNATE;
        e.set = twoByteSet(d);
        e.exact = d == 0x42;  // the writer designates JIS X 0208 with ESC $ B
        return e;
    }
    if (d < 0x28 || d > 0x2B) return e;
    if (n < 3) {
        *more = true;
        return e;
    }
    if (twoByteSet(seq[2]) < 0) return e;
    e.kind = Escape::DESIGNATE;
    e.slot = d - 0x28;
    e.set = twoByteSet(seq[2]);
    e.exact = false;
    return e;
}
}  // namespace

int TextFile::jisByte() {
    if (queued) {
        --queued;
        return queue[queueAt++];
    }
    return readByte();
}

int TextFile::jisPeek() const { return queued ? queue[queueAt] : peekByte(); }

int32_t TextFile::decodeIso2022(char16_t* out) {
    for (;;) {
        int b = jisByte();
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
            // The bytes of an escape sequence lie in 0x20-0x7E; an ESC only comes from the file, so
            // nothing is waiting to be read again here.
            int seq[3];
            int n = 0;
            bool more = true;
            Escape e;
            while (more) {
                e = parseEscape(seq, n, &more);
                if (!more) break;
                int c = peekByte();
                if (c < 0x20 || c > 0x7E) break;
                seq[n++] = readByte();
            }
            if (e.kind == Escape::UNKNOWN) {
                for (int i = 0; i < n; ++i) queue[i] = static_cast<char16_t>(seq[i]);
                queued = static_cast<uint8_t>(n);
                queueAt = 0;
                noteInvalid(false);  // written back as the ESC byte
                // ...in ASCII, and not after a designation just read, which the writer makes only
                // for the next character.
                if (jisDesignated || g0 != SET_ASCII || gl != &g0) exactRoundTrip = false;
                jisDesignated = 0;
                atStart = 0;
                out[0] = jis::escapeUnit;
                return 1;
            }
            if (!e.exact) exactRoundTrip = false;
            if (e.kind == Escape::SHIFT_RIGHT) {
                gr = &g1;
                continue;
            }
            if (e.kind == Escape::SINGLE_SHIFT) {
                // A single shift with nothing after it: lost, and counted (the writer never writes one).
                if (peekByte() < 0) {
                    noteInvalid(true);
                    return 0;
                }
                b = e.set == 2 ? SS2 : SS3;
            } else {
                int32_t& slot = e.slot == 0 ? g0 : e.slot == 1 ? g1 : e.slot == 2 ? g2 : g3;
                int before = g0;
                slot = e.set;
                // The opening ESC ( B is the file's signature; the writer designates only to change
                // the set, and only before a character.
                bool opening = atStart && signatureRead && e.slot == 0 && e.set == SET_ASCII;
                if (!opening && !atStart && (jisDesignated || g0 == before)) exactRoundTrip = false;
                if (!opening && atStart && g0 == before) exactRoundTrip = false;
                atStart = 0;
                jisDesignated = !opening;
                continue;
            }
        }
        jisDesignated = 0;
        atStart = 0;
        if (b == SS2 || b == SS3) {
            int next = jisByte();
            exactRoundTrip = false;
            if (next < 0) {
                noteInvalid(true);
                return 0;
            }
            return decodeInSet(out, b == SS2 ? g2 : g3, static_cast<uint8_t>(next));
        }
        // The writer writes every byte above 0x7F as a designation and 7-bit bytes, and every
        // character below 0x80 (control bytes among them) in ASCII.
        if (b >= 0x80 || (b < 0x20 && *gl != SET_ASCII)) exactRoundTrip = false;
        return decodeInSet(out, b >= 0x80 ? *gr : *gl, static_cast<uint8_t>(b));
    }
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
            int d = jisPeek();
            if (d < 0 || (d & 0x7F) < 0x20) break;
            jisByte();
            if (d >= 0x80) exactRoundTrip = false;  // the writer writes 7-bit pairs
            unsigned d7 = static_cast<unsigned>(d & 0x7F);
            if (b7 > 0x20 && b7 < 0x7F && d7 > 0x20 && d7 < 0x7F)
                return jisPair(out, set == SET_SUPPLEMENT, b7 - 0x20u, d7 - 0x20u);
            break;
        }
        default: break;
    }
    noteInvalid(true);
    out[0] = REPLACEMENT;
    return 1;
}
