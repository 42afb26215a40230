// A file read or written one character at a time as system-code-page (Shift-JIS) bytes,
// whatever the encoding of the file.
#pragma once

#include <cstdint>

#include "platform/core/codepage_tables.h"
#include "platform/core/wintypes.h"
#include "textfile/CodeTables.h"
#include "textfile/Encoding.h"
#include "textfile/FileBuffer.h"

// Character sets an ISO 2022 designation can hold.
constexpr int32_t SET_ASCII = 0;
constexpr int32_t SET_ROMAN = 1;
constexpr int32_t SET_KATAKANA = 2;
constexpr int32_t SET_KANJI = 3;

class TextFile : public FileBuffer {
public:
    Encoding encoding;
    BYTE pending[2];        // the character read ahead after a CR
    int32_t pendingLength;  // -1: nothing pending; else the result of the read-ahead (0, 1 or 2)
    BYTE inLookahead;       // set while the character after a CR is read
    int32_t crCount;        // lone CRs read
    int32_t lfCount;        // lone LFs read
    int32_t crlfCount;      // CR LF pairs read
    int32_t* gl;            // the designation (one of g0..g3) invoked for bytes 0x00-0x7F
    int32_t* gr;            // the designation (one of g0..g3) invoked for bytes 0x80-0xFF
    int32_t g0, g1, g2, g3;
    int32_t utf7State;
    uint16_t utf7Bits;

    TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Reading: chooses the encoding (ENC_DETECT detects it) and starts at the first byte.
    void beginRead(Encoding e);
    // Stores the next character as 1 or 2 system-code-page bytes and returns their number; 0 at the end.
    // CR LF and a lone CR come back as one LF.
    int32_t readChar(BYTE* out) {
        if (pendingLength < 0 && (inLookahead | ended) == 0) {
            // Common cases inline: a character wholly inside the buffer, with bytes after it.
            int32_t n = -1;
            if (buffer) {
                // Signed: `filled` stays 0 while the file is open for writing.
                int32_t left = static_cast<int32_t>(filled) - pos;
                if (encoding == ENC_SJIS) {
                    if (left > 2) {
                        BYTE b = buffer[pos];
                        if (b >= 0x81 && (b <= 0x9F || (b >= 0xE0 && b <= 0xFC))) {
                            BYTE t = buffer[pos + 1];
                            if (t >= 0x40) {
                                out[0] = b;
                                out[1] = t;
                                pos += 2;
                                return 2;
                            }
                        } else if (b != 0x0D) {
                            out[0] = b;
                            ++pos;
                            if (b == 0x0A) ++lfCount;
                            return 1;
                        } else if (buffer[pos + 1] == 0x0A) {
                            ++pos;
                            return takeLfAfterCr(out);
                        }
                    }
                } else if (encoding == ENC_UTF8) {
                    if (left > 3) n = readUtf8Common(out);
                } else if (encoding == ENC_EUCJP || encoding == ENC_JIS) {
                    if (left > 2) {
                        // EUC-JP kanji: two bytes 0xA1-0xFE while G1 holds JIS X 0208 in GR.
                        unsigned b = buffer[pos];
                        unsigned d = buffer[pos + 1];
                        if (b - 0xA1 < 0x5E && d - 0xA1 < 0x5E && *gr == SET_KANJI) {
                            pos += 2;
                            smallRowCellToSjis(b - 0xA0, d - 0xA0, out);
                            return 2;
                        }
                        if (b - 0x20 < 0x60 && *gl == SET_ASCII) {  // ASCII in GL
                            ++pos;
                            out[0] = static_cast<BYTE>(b);
                            return 1;
                        }
                        n = readIso2022Common(out);
                    }
                }
            }
            if (n < 0) n = decodeChar(out);
            if (n == 2 || (n == 1 && out[0] != 0x0D && out[0] != 0x0A)) return n;
            if (n == 1) {
                if (out[0] == 0x0A) {
                    ++lfCount;
                    return 1;
                }
                // A CR before a one-byte LF that is not the last byte of the buffer.
                if ((encoding <= ENC_JIS || encoding == ENC_UTF8) && buffer && reading &&
                    filled - static_cast<DWORD>(pos) > 1 && buffer[pos] == 0x0A)
                    return takeLfAfterCr(out);
            }
            return finishChar(out, n);
        }
        return readCharSlow(out);
    }
    NewlineKind dominantNewline() const;

    // Writing: chooses the encoding (ENC_DETECT writes Shift-JIS) and writes its signature.
    void beginWrite(Encoding e);
    // Converts and writes `count` system-code-page bytes holding whole characters.
    void writeText(const BYTE* bytes, int32_t count);
    // Writes the closing sequence of the encoding.
    void endWrite();
    // Writes UTF-16 units in the Unicode encoding of the file.
    void encodeUnits(const WCHAR* units, int32_t n);

    // Picks the encoding of the open file from its signature and first 16 KB; moves the file position.
    Encoding detectEncoding();
    // ISO-2022-JP and EUC-JP: one character, 0 at the end of the text.
    int32_t readIso2022Char(BYTE* out);
    // One character of the set `set` starting with byte `b`; 1 or 2 bytes stored.
    int32_t decodeInSet(BYTE* out, int32_t set, BYTE b);
    // The Unicode encodings: one UTF-16 unit, U+FEFF skipped; -1 at the end of the text.
    int32_t readUnicodeUnit();

private:
    int32_t readCharSlow(BYTE* out);
    // The CR just read and the LF byte at `pos` as one line end, with the state the read-ahead of
    // finishChar leaves.
    int32_t takeLfAfterCr(BYTE* out) {
        ++pos;
        pending[0] = 0x0A;
        ++crlfCount;
        out[0] = 0x0A;
        return 1;
    }
    // The end of the text and the newline step for a character just decoded.
    int32_t finishChar(BYTE* out, int32_t result);
    // One character by the encoding, without the newline step.
    int32_t decodeChar(BYTE* out) {
        switch (encoding) {
            case ENC_SJIS: return readSjisChar(out);
            case ENC_EUCJP:
            case ENC_JIS: return readIso2022Char(out);
            case ENC_UTF16LE:
            case ENC_UTF16BE:
            case ENC_UTF7:
            case ENC_UTF8:
            case ENC_UTF32LE:
            case ENC_UTF32BE: return readUnicodeChar(out);
            case ENC_EBCDIC: return readEbcdicChar(out);
            default: return 0;
        }
    }
    int32_t readSjisChar(BYTE* out);
    // A character that is no shift or escape, in a one-byte set or a whole JIS X 0208 pair, when
    // the buffer holds more than the bytes taken; -1 for anything else, nothing taken then.
    int32_t readIso2022Common(BYTE* out) {
        BYTE b = buffer[pos];
        int32_t set = b >= 0x80 ? *gr : *gl;
        BYTE b7 = b & 0x7F;
        if (b7 >= 0x20) {
            if (set == SET_KANJI) {
                BYTE d7 = buffer[pos + 1] & 0x7F;
                if (b7 != 0x7F && d7 >= 0x21 && d7 != 0x7F) {
                    pos += 2;
                    smallRowCellToSjis(b7 - 0x20u, d7 - 0x20u, out);
                    return 2;
                }
            } else if (set == SET_ASCII || set == SET_ROMAN) {
                ++pos;
                out[0] = b7;
                return 1;
            } else if (set == SET_KATAKANA) {
                ++pos;
                out[0] = b | 0x80;
                return 1;
            }
        } else if (b != 0x0E && b != 0x0F && b != 0x1B && b != 0x8E && b != 0x8F) {
            ++pos;
            out[0] = b;  // a control byte passes in every set
            return 1;
        }
        return -1;
    }
    // UTF-8: an ASCII byte or a whole two- or three-byte sequence other than U+FEFF, as system-code-
    // page bytes, when the buffer holds at least four bytes from `pos`; -1 for anything else,
    // nothing taken then.
    int32_t readUtf8Common(BYTE* out) {
        const BYTE* p = buffer + pos;
        unsigned b = p[0];
        if (b < 0x80) {
            ++pos;
            out[0] = static_cast<BYTE>(b);
            return 1;
        }
        if ((p[1] & 0xC0) != 0x80) return -1;
        unsigned unit;
        if ((b & 0xE0) == 0xC0) {
            unit = (b & 0x1F) << 6 | (p[1] & 0x3F);
            pos += 2;
        } else if ((b & 0xF0) == 0xE0 && (p[2] & 0xC0) == 0x80) {
            unit = (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            if (unit == 0xFEFF) return -1;
            pos += 3;
        } else {
            return -1;
        }
        if (unit < 0x80) {  // an overlong form: the same byte in the system code page
            out[0] = static_cast<BYTE>(unit);
            return 1;
        }
        unsigned code = cp932::unitCode(static_cast<char16_t>(unit));
        if (code <= 0x100) {
            out[0] = static_cast<BYTE>(code == 0 ? '?' : code & 0xFF);
            return 1;
        }
        out[0] = static_cast<BYTE>(code >> 8);
        out[1] = static_cast<BYTE>(code);
        return 2;
    }
    int32_t readUnicodeChar(BYTE* out);
    int32_t readEbcdicChar(BYTE* out);
    // The next byte of an escape sequence, taken only when it lies in 0x20-0x7E.
    static constexpr int END_OF_FILE = -1;
    static constexpr int NOT_IN_ESCAPE = -2;
    int escapeByte();

    BYTE ended;  // readChar has reported the end of the text
};
