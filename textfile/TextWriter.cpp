// Writing system-code-page text in the encoding of the file.
#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/codepage_tables.h"
#include "platform/core/heap.h"
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {

// Collects small pieces of output and hands them to the file buffer in larger writes.
class OutputRun {
public:
    explicit OutputRun(FileBuffer& file) : file(file), used(0) {}
    ~OutputRun() { flush(); }
    OutputRun(const OutputRun&) = delete;
    OutputRun& operator=(const OutputRun&) = delete;

    void put(BYTE b) {
        if (used == sizeof bytes) flush();
        bytes[used++] = b;
    }
    void put(BYTE a, BYTE b) {
        if (used + 2 > sizeof bytes) flush();
        bytes[used] = a;
        bytes[used + 1] = b;
        used += 2;
    }
    void put(BYTE a, BYTE b, BYTE c) {
        if (used + 3 > sizeof bytes) flush();
        bytes[used] = a;
        bytes[used + 1] = b;
        bytes[used + 2] = c;
        used += 3;
    }
    void flush() {
        if (used) file.write(bytes, static_cast<int32_t>(used));
        used = 0;
    }

private:
    FileBuffer& file;
    size_t used;
    BYTE bytes[4096];
};

inline bool isHalfWidthKatakana(BYTE b) { return b >= 0xA1 && b <= 0xDF; }

// The trail byte for the lead byte at `i`: the next byte of the call, or 0x40 when there is none or
// the next byte cannot be a trail byte (a byte below 0x40, such as a CR or LF, stays a character of
// its own). Advances `i` past a trail byte it takes.
inline BYTE takeTrail(const BYTE* bytes, int32_t count, int32_t& i) {
    if (i + 1 < count && bytes[i + 1] >= 0x40) return bytes[++i];
    return 0x40;
}

constexpr int32_t STACK_UNITS = 1024;

// The UTF-8 form of a unit: its bytes from the lowest byte up, their number in the top byte.
inline uint32_t utf8Form(unsigned u) {
    if (u < 0x80) return 1u << 24 | u;
    if (u < 0x800) return 2u << 24 | (0x80 | (u & 0x3F)) << 8 | (0xC0 | u >> 6);
    return 3u << 24 | (0x80 | (u & 0x3F)) << 16 | (0x80 | (u >> 6 & 0x3F)) << 8 | (0xE0 | u >> 12);
}

// The UTF-8 form of every double-byte pair, by lead row and trail byte (0x40 and up), made on first use.
const uint32_t (*pairUtf8Forms())[256] {
    static uint32_t forms[cp932::leadCount][256];
    static const bool made = [] {
        for (int row = 0; row < cp932::leadCount; ++row)
            for (unsigned trail = 0x40; trail < 0x100; ++trail) forms[row][trail] = utf8Form(cp932::doubleByte[row][trail]);
        return true;
    }();
    (void)made;
    return forms;
}

// Stores the UTF-8 form of `count` system-code-page bytes at `out`, as MultiByteToWideChar and the
// UTF-8 encoder of encodeUnits give it, and returns the end. Every byte gives at most three bytes.
BYTE* sjisToUtf8(const BYTE* bytes, int32_t count, BYTE* out) {
    const uint32_t (*forms)[256] = pairUtf8Forms();
    BYTE* p = out;
    int32_t i = 0;
    while (i < count) {
        unsigned b = bytes[i];
        if (b < 0x80) {
            // ASCII: eight bytes at once while they last.
            while (count - i >= 8) {
                uint64_t eight;
                std::memcpy(&eight, bytes + i, 8);
                if ((eight & 0x8080808080808080u) != 0) break;
                std::memcpy(p, &eight, 8);
                p += 8;
                i += 8;
            }
            while (i < count && bytes[i] < 0x80) *p++ = bytes[i++];
            continue;
        }
        uint32_t form;
        if (cp932::isLead(b) && i + 1 < count && bytes[i + 1] >= 0x40) {
            form = forms[cp932::leadRow(b)][bytes[i + 1]];
            i += 2;
        } else {
            form = utf8Form(cp932::singleByte[b]);
            ++i;
        }
        // Three bytes stored whatever the length: the room for three bytes per input byte holds them.
        p[0] = static_cast<BYTE>(form);
        p[1] = static_cast<BYTE>(form >> 8);
        p[2] = static_cast<BYTE>(form >> 16);
        p += form >> 24;
    }
    return p;
}

}  // namespace

void TextFile::beginWrite(Encoding e) {
    encoding = e == ENC_DETECT ? ENC_SJIS : e;
    switch (encoding) {
        case ENC_JIS: {
            g0 = SET_ASCII;
            static const BYTE ascii[] = {0x1B, 0x28, 0x42};
            write(ascii, 3);
            break;
        }
        case ENC_UTF7:
            utf7State = -1;
            utf7Bits = 0;
            break;
        case ENC_UTF16LE: {
            static const BYTE sig[] = {0xFF, 0xFE};
            write(sig, 2);
            break;
        }
        case ENC_UTF16BE: {
            static const BYTE sig[] = {0xFE, 0xFF};
            write(sig, 2);
            break;
        }
        case ENC_UTF8: {
            static const BYTE sig[] = {0xEF, 0xBB, 0xBF};
            write(sig, 3);
            break;
        }
        case ENC_UTF32LE: {
            static const BYTE sig[] = {0xFF, 0xFE, 0x00, 0x00};
            write(sig, 4);
            break;
        }
        case ENC_UTF32BE: {
            static const BYTE sig[] = {0x00, 0x00, 0xFE, 0xFF};
            write(sig, 4);
            break;
        }
        default:
            break;
    }
}

void TextFile::writeText(const BYTE* bytes, int32_t count) {
    if (!bytes || count <= 0) return;
    if (encoding == ENC_UTF8 && count <= STACK_UNITS) {
        // Straight to UTF-8 for the sizes that need no allocation either way; into the file buffer
        // itself when the longest form fits there.
        if (buffer && !reading && BUFFER_SIZE - static_cast<DWORD>(pos) > 3 * static_cast<DWORD>(count)) {
            BYTE* at = buffer + pos;
            pos += static_cast<int32_t>(sjisToUtf8(bytes, count, at) - at);
            return;
        }
        BYTE out[3 * STACK_UNITS];
        BYTE* end = sjisToUtf8(bytes, count, out);
        write(out, static_cast<int32_t>(end - out));
        return;
    }
    switch (encoding) {
        case ENC_SJIS:
            write(bytes, count);
            break;
        case ENC_EUCJP: {
            OutputRun out(*this);
            for (int32_t i = 0; i < count; ++i) {
                BYTE b = bytes[i];
                if (b < 0x80) {
                    out.put(b);
                } else if (isHalfWidthKatakana(b)) {
                    out.put(0x8E, b);
                } else {
                    BYTE rowCell[2];
                    sjisToRowCell(b, takeTrail(bytes, count, i), rowCell);
                    out.put(static_cast<BYTE>(rowCell[0] + 0xA0), static_cast<BYTE>(rowCell[1] + 0xA0));
                }
            }
            break;
        }
        case ENC_JIS: {
            OutputRun out(*this);
            for (int32_t i = 0; i < count; ++i) {
                BYTE b = bytes[i];
                if (b < 0x80) {
                    if (g0 != SET_ASCII) {
                        out.put(0x1B, 0x28, 0x42);
                        g0 = SET_ASCII;
                    }
                    out.put(b);
                } else if (isHalfWidthKatakana(b)) {
                    if (g0 != SET_KATAKANA) {
                        out.put(0x1B, 0x28, 0x49);
                        g0 = SET_KATAKANA;
                    }
                    out.put(b & 0x7F);
                } else {
                    if (g0 != SET_KANJI) {
                        out.put(0x1B, 0x24, 0x42);
                        g0 = SET_KANJI;
                    }
                    BYTE rowCell[2];
                    sjisToRowCell(b, takeTrail(bytes, count, i), rowCell);
                    out.put(static_cast<BYTE>(rowCell[0] + 0x20), static_cast<BYTE>(rowCell[1] + 0x20));
                }
            }
            break;
        }
        case ENC_UTF16LE:
        case ENC_UTF16BE:
        case ENC_UTF7:
        case ENC_UTF8:
        case ENC_UTF32LE:
        case ENC_UTF32BE: {
            // Every unit comes from at least one byte, so `count` units always hold the conversion
            // and one call does it.
            LPCSTR src = reinterpret_cast<LPCSTR>(bytes);
            WCHAR local[STACK_UNITS];
            WCHAR* units = local;
            if (count > STACK_UNITS) {
                units = static_cast<WCHAR*>(allocFixed(static_cast<size_t>(count) * sizeof(WCHAR)));
                if (!units) {
                    markWriteFailed();
                    return;
                }
            }
            int converted = MultiByteToWideChar(CP_ACP, 0, src, count, units, count);
            if (converted > 0) encodeUnits(units, converted);
            if (units != local) freeIfNotNull(units);
            break;
        }
        case ENC_EBCDIC: {
            OutputRun out(*this);
            for (int32_t i = 0; i < count; ++i) out.put(sjisToEbcdic(bytes[i]));
            break;
        }
        default:
            break;
    }
}

void TextFile::encodeUnits(const WCHAR* units, int32_t n) {
    if (!units || n <= 0) return;
    if (encoding < ENC_UTF16LE || encoding > ENC_UTF32BE) return;
    BYTE local[4 * STACK_UNITS];
    BYTE* out = local;
    if (n > STACK_UNITS) {
        out = static_cast<BYTE*>(allocFixed(static_cast<size_t>(n) * 4));
        if (!out) {
            markWriteFailed();
            return;
        }
    }
    BYTE* p = out;
    switch (encoding) {
        case ENC_UTF16LE:
            for (int32_t i = 0; i < n; ++i) {
                p[0] = static_cast<BYTE>(units[i]);
                p[1] = static_cast<BYTE>(units[i] >> 8);
                p += 2;
            }
            break;
        case ENC_UTF16BE:
            for (int32_t i = 0; i < n; ++i) {
                p[0] = static_cast<BYTE>(units[i] >> 8);
                p[1] = static_cast<BYTE>(units[i]);
                p += 2;
            }
            break;
        case ENC_UTF32LE:
            for (int32_t i = 0; i < n; ++i) {
                p[0] = static_cast<BYTE>(units[i]);
                p[1] = static_cast<BYTE>(units[i] >> 8);
                p[2] = 0;
                p[3] = 0;
                p += 4;
            }
            break;
        case ENC_UTF32BE:
            for (int32_t i = 0; i < n; ++i) {
                p[0] = 0;
                p[1] = 0;
                p[2] = static_cast<BYTE>(units[i] >> 8);
                p[3] = static_cast<BYTE>(units[i]);
                p += 4;
            }
            break;
        case ENC_UTF8:
            for (int32_t i = 0; i < n; ++i) {
                uint32_t u = units[i];
                if (u < 0x80) {
                    *p++ = static_cast<BYTE>(u);
                } else if (u < 0x800) {
                    p[0] = static_cast<BYTE>(0xC0 | u >> 6);
                    p[1] = static_cast<BYTE>(0x80 | (u & 0x3F));
                    p += 2;
                } else {
                    p[0] = static_cast<BYTE>(0xE0 | u >> 12);
                    p[1] = static_cast<BYTE>(0x80 | (u >> 6 & 0x3F));
                    p[2] = static_cast<BYTE>(0x80 | (u & 0x3F));
                    p += 3;
                }
            }
            break;
        case ENC_UTF7:
            for (int32_t i = 0; i < n; ++i) {
                uint32_t u = units[i];
                if (u < 0x80 && u != '+') {
                    if (utf7State != -1) {
                        if (utf7State == 1 || utf7State == 2) *p++ = static_cast<BYTE>(base64Char(utf7Bits));
                        if (u != 0x0D && u != 0x0A) *p++ = '-';
                        utf7State = -1;
                    }
                    *p++ = static_cast<BYTE>(u);
                    continue;
                }
                if (utf7State == -1) {
                    *p++ = '+';
                    utf7State = 0;
                }
                switch (utf7State) {
                    case 0:
                        p[0] = static_cast<BYTE>(base64Char(u >> 10));
                        p[1] = static_cast<BYTE>(base64Char(u >> 4));
                        p += 2;
                        utf7Bits = static_cast<uint16_t>(u << 2);
                        utf7State = 1;
                        break;
                    case 1:
                        p[0] = static_cast<BYTE>(base64Char(utf7Bits | u >> 14));
                        p[1] = static_cast<BYTE>(base64Char(u >> 8));
                        p[2] = static_cast<BYTE>(base64Char(u >> 2));
                        p += 3;
                        utf7Bits = static_cast<uint16_t>(u << 4);
                        utf7State = 2;
                        break;
                    default:
                        p[0] = static_cast<BYTE>(base64Char(utf7Bits | u >> 12));
                        p[1] = static_cast<BYTE>(base64Char(u >> 6));
                        p[2] = static_cast<BYTE>(base64Char(u));
                        p += 3;
                        utf7State = 0;
                        break;
                }
            }
            break;
        default:
            break;
    }
    // In pieces that a signed 32-bit count can carry.
    for (const BYTE* q = out; q < p;) {
        size_t left = static_cast<size_t>(p - q);
        int32_t piece = left > 0x40000000 ? 0x40000000 : static_cast<int32_t>(left);
        write(q, piece);
        q += piece;
    }
    if (out != local) freeIfNotNull(out);
}

void TextFile::endWrite() {
    if (encoding == ENC_JIS) {
        if (g0 != SET_ASCII) {
            static const BYTE ascii[] = {0x1B, 0x28, 0x42};
            write(ascii, 3);
            g0 = SET_ASCII;
        }
    } else if (encoding == ENC_UTF7) {
        if (utf7State != -1) {
            BYTE tail[2];
            int32_t n = 0;
            if (utf7State == 1 || utf7State == 2) tail[n++] = static_cast<BYTE>(base64Char(utf7Bits));
            tail[n++] = '-';
            write(tail, n);
            utf7State = -1;
        }
    }
}
