// A text file read or written one character at a time in any of the layer's encodings.
//
// Every decoder delivers Unicode characters as UTF-16 units (a surrogate pair for U+10000 and
// above) and every encoder takes them: readUnits and writeUnits are the interface of the layer.
// readChar and writeText carry the same text as system-code-page (Shift-JIS) bytes on top of them.
//
// Invalid input: a byte of a UTF-8 file that is not part of a well-formed sequence is read as an
// escape unit, U+DC80-U+DCFF for the bytes 0x80-0xFF, which the UTF-8 writer writes back as that
// byte, so that any UTF-8 file is written back unchanged. Every other writer writes an escape unit
// as U+FFFD (UTF-16, UTF-32, UTF-7) or '?' (the others), one for each maximal subpart of the
// invalid sequence, and counts it as unmappable. Invalid input of the other encodings is read as
// U+FFFD; Shift-JIS keeps code page 932's own units for bytes without a character (see
// textfile/Cp932.h), and ISO-2022-JP the ESC of an escape sequence it does not know
// (jis::escapeUnit), which their writers write back as those bytes (see textfile/ByteUnits.h).
// The reader counts every piece of invalid input, the writer every character it had no form for.
#pragma once

#include <cstdint>

#include "textfile/Cp932Tables.h"
#include "textfile/Utf8.h"
#include "textfile/CodeTables.h"
#include "textfile/Encoding.h"
#include "textfile/FileBuffer.h"

// Character sets an ISO 2022 designation can hold.
constexpr int32_t SET_ASCII = 0;
constexpr int32_t SET_ROMAN = 1;
constexpr int32_t SET_KATAKANA = 2;
constexpr int32_t SET_KANJI = 3;       // JIS X 0208
constexpr int32_t SET_SUPPLEMENT = 4;  // JIS X 0212

// How many characters were lost one way or the other, and where the first of them was (line and
// column counted from 1, columns in characters; 0 while there is none).
struct TextLoss {
    int64_t count;
    int64_t line;
    int64_t column;
};

class TextFile : public FileBuffer {
public:
    Encoding encoding;
    char16_t pending[2];       // the character read ahead after a CR
    int32_t pendingLength;  // -1: nothing pending; else the result of the read-ahead (0, 1 or 2)
    uint8_t inLookahead;       // set while the character after a CR is read
    int32_t crCount;        // lone CRs read
    int32_t lfCount;        // lone LFs read
    int32_t crlfCount;      // CR LF pairs read
    int32_t* gl;            // the designation (one of g0..g3) invoked for bytes 0x00-0x7F
    int32_t* gr;            // the designation (one of g0..g3) invoked for bytes 0x80-0xFF
    int32_t g0, g1, g2, g3;
    int32_t utf7State;      // -1 outside a base64 run; reading: 4 right after '+', 0 inside
    uint32_t utf7Bits;      // UTF-7 bits not yet part of a unit (reading: the low utf7BitCount bits)
    int32_t utf7BitCount;

    bool signatureRead;   // the file began with its encoding's signature (not part of the text;
                          // ISO-2022-JP: an opening ESC ( B)
    bool exactRoundTrip;  // what was read so far would be written back byte for byte (line ends aside)
    TextLoss invalidInput;  // counted by the reader
    TextLoss unmappable;    // counted by the writer: characters written as '?' or U+FFFD
    TextLoss nearForm;      // counted by the writer: characters written as a near form of another
                            // character (Shift-JIS, EUC-JP, ISO-2022-JP: the one-way best fits)
    // Set by detectEncoding for a file with NUL bytes or mostly invalid sequences: it was chosen as
    // UTF-8, whose escape units give every byte back, and is to be shown as binary. Its CR bytes are
    // then ordinary characters (only LF ends a line), so that every CR comes back where it was.
    bool binary;

    TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Reading: chooses the encoding (ENC_DETECT detects it) and starts at the first byte, after
    // the signature when there is one.
    void beginRead(Encoding e);
    // Stores the next character as 1 or 2 UTF-16 units and returns their number; 0 at the end.
    // CR LF and a lone CR come back as one LF.
    int32_t readUnits(char16_t* out) {
        if (pendingLength < 0 && (inLookahead | ended | queued) == 0 && buffer) {
            // Common cases inline: a character wholly inside the buffer, with bytes after it.
            int32_t left = static_cast<int32_t>(filled) - pos;  // `filled` stays 0 while writing
            const uint8_t* p = buffer + pos;
            if (encoding == ENC_SJIS) {
                if (left > 2) {
                    unsigned b = p[0];
                    if (b < 0x80) return takeAscii(out, p);
                    if (cp932::isLead(b)) {
                        if (p[1] >= 0x40) {
                            unsigned u = cp932::pairUnit(b, p[1]);
                            if (b != 0x87 && b < 0xED && u - cp932::mendFirst > cp932::mendLast - cp932::mendFirst) {
                                pos += 2;
                                return takeUnit(out, u);
                            }
                        }
                    } else {
                        ++pos;
                        return takeUnit(out, cp932::singleByte[b]);
                    }
                }
            } else if (encoding == ENC_UTF8) {
                if (left > 3) {
                    if (p[0] < 0x80) return takeAscii(out, p);
                    char32_t c;
                    int n = utf8::decode(p, static_cast<size_t>(left), &c);
                    pos += n == 0 ? 1 : n;
                    if (n == 0) return takeInvalid(out, utf8::escapeOf(p[0]));
                    if (c < 0x10000) return takeUnit(out, c);
                    return takePair(out, c);
                }
            } else if (encoding == ENC_EUCJP) {
                if (left > 2) {
                    unsigned b = p[0];
                    if (b < 0x80) return takeAscii(out, p);
                    unsigned d = p[1];
                    // JIS X 0208 rows 1-84 but row 13, whose characters may have other codes.
                    if (b - 0xA1 < 84 && b != 0xAD && d - 0xA1 < 94) {
                        uint8_t sjis[2];
                        smallRowCellToSjis(b - 0xA0, d - 0xA0, sjis);
                        unsigned u = cp932::pairUnit(sjis[0], sjis[1]);
                        if (u - cp932::mendFirst > cp932::mendLast - cp932::mendFirst) {
                            pos += 2;
                            return takeUnit(out, u);
                        }
                    }
                }
            } else if (encoding == ENC_UTF16LE) {
                if (left > 2) {
                    unsigned u = p[0] | p[1] << 8;
                    if (u != 0x0D && u != 0x0A && (u & 0xF800) != 0xD800) {
                        pos += 2;
                        return takeUnit(out, u);
                    }
                }
            }
        }
        return readUnitsSlow(out);
    }
    // Stores as many whole characters as `room` units (at least 2) hold, the same characters with
    // the same counts as readUnits one at a time, and returns the number of units; 0 at the end.
    int32_t readRun(char16_t* out, int32_t room);
    // The same character as 1 or 2 system-code-page bytes: '?' for a character without a form there.
    // A Shift-JIS file gives its bytes as they are.
    int32_t readChar(uint8_t* out);
    NewlineKind dominantNewline() const;

    // Writing: chooses the encoding (ENC_DETECT writes Shift-JIS) and writes its signature when
    // `signature` is set and the encoding has one (UTF-16, UTF-32, UTF-8: the byte-order mark; UTF-7:
    // U+FEFF as its first character; ISO-2022-JP: an opening ESC ( B). beginWrite(e) writes the
    // signatures of all but UTF-7.
    //
    // Escape units of invalid UTF-8 are written back as their bytes in UTF-8; in any other
    // encoding each maximal subpart of them (a lead byte with the continuation bytes that may follow
    // it, or a byte on its own) becomes one U+FFFD or '?', counted once.
    void beginWrite(Encoding e, bool signature);
    void beginWrite(Encoding e) { beginWrite(e, e != ENC_UTF7); }
    // Converts and writes `count` UTF-16 units holding whole characters.
    void writeUnits(const char16_t* units, int32_t count);
    // Converts and writes `count` system-code-page bytes holding whole characters.
    void writeText(const uint8_t* bytes, int32_t count);
    // Writes the closing sequence of the encoding.
    void endWrite();

    // Picks the encoding of the open file from its signature and first 16 KB or, when those are plain
    // ASCII, the 16 KB from the first byte that is not; moves the file position. Plain ASCII (and an
    // empty file) is UTF-8; a binary file is UTF-8 with `binary` set (see EncodingDetection.cpp).
    Encoding detectEncoding();
    // ISO-2022-JP: the character of the set `set` that begins with byte `b` (the second byte of a
    // two-byte set read from the file); U+FFFD, counted, when it is none.
    int32_t decodeInSet(char16_t* out, int32_t set, uint8_t b);

private:
    // One character by the encoding, without the newline step; 0 at the end.
    int32_t decodeUnits(char16_t* out);
    int32_t readUnitsSlow(char16_t* out);
    // The newline step for a character just decoded.
    int32_t finishChar(char16_t* out, int32_t n);

    int32_t takeAscii(char16_t* out, const uint8_t* p) {
        unsigned b = p[0];
        if (b == 0x0A) {
            ++pos;
            ++lfCount;
            column = 0;
        } else if (b == 0x0D) {
            if (p[1] != 0x0A || binary) return readUnitsSlow(out);
            pos += 2;
            ++crlfCount;
            column = 0;
            b = 0x0A;
        } else {
            ++pos;
            ++column;
        }
        out[0] = static_cast<char16_t>(b);
        return 1;
    }
    int32_t takeUnit(char16_t* out, unsigned u) {
        ++column;
        out[0] = static_cast<char16_t>(u);
        return 1;
    }
    int32_t takePair(char16_t* out, char32_t c) {
        ++column;
        out[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        return 2;
    }
    int32_t takeInvalid(char16_t* out, char16_t u) {
        noteInvalid(false);
        return takeUnit(out, u);
    }
    // Counts one piece of invalid input at the character about to be read; `inexact` also when the
    // writer would not give the same bytes back.
    void noteInvalid(bool inexact);
    static int32_t storeCodePoint(char16_t* out, char32_t c);

    int32_t decodeSjis(char16_t* out);
    int32_t decodeEucJp(char16_t* out);
    int32_t decodeIso2022(char16_t* out);
    int32_t decodeUtf16(char16_t* out, bool bigEndian);
    int32_t decodeUtf32(char16_t* out, bool bigEndian);
    int32_t decodeUtf8(char16_t* out);
    int32_t decodeUtf7(char16_t* out);
    int32_t finishUtf7Run(char16_t* out);
    int32_t decodeEbcdic(char16_t* out);
    // A character of a JIS set read from its two bytes; checks what the writer would make of it.
    int32_t jisPair(char16_t* out, bool supplement, unsigned row, unsigned cell);
    int32_t readRawSjis(uint8_t* out);
    // ISO-2022-JP: the next byte and a look at it, the bytes of an unknown escape sequence first.
    int jisByte();
    int jisPeek() const;
    // The number of units from units[i], an escape unit, that make one maximal subpart of invalid
    // UTF-8 (one that began in an earlier call included).
    int32_t subpartLength(const char16_t* units, int32_t i, int32_t count);
    // Units at the start of a call that end a subpart begun in the call before.
    int32_t subpartCarried(const char16_t* units, int32_t count);

    // The writers of each kind of encoding.
    void writeUnicode(const char16_t* units, int32_t count);
    void writeJapanese(const char16_t* units, int32_t count);
    void writeUtf7(const char16_t* units, int32_t count);
    // Counts one character the writer had no form for, at `index` of the `units` of this call.
    void noteUnmappable(const char16_t* units, int32_t index) { noteWriteLoss(unmappable, units, index); }
    // Counts one character the writer wrote as a near form, at `index` of the `units` of this call.
    void noteNearForm(const char16_t* units, int32_t index) { noteWriteLoss(nearForm, units, index); }
    void noteWriteLoss(TextLoss& loss, const char16_t* units, int32_t index);
    // Moves the writer's line and column past the units of a call (while a count has no first place yet).
    void advanceWritePosition(const char16_t* units, int32_t count);

    uint8_t ended;         // readChar has reported the end of the text
    uint8_t queued;        // UTF-8: escape units left of an invalid sequence, in queue[];
    char16_t queue[3];     // UTF-16: the unit read after a high surrogate that did not pair with it;
                           // ISO-2022-JP: the bytes after the ESC of an unknown escape, to be read again
    uint8_t queueAt;
    uint8_t atStart;       // UTF-7: no character has been read yet
    char16_t utf7High;     // UTF-7: a high surrogate waiting for its low one
    int32_t utf7Held;   // UTF-7: a unit decoded after a lone high surrogate, or -1
    uint8_t jisDesignated;  // ISO-2022-JP: the last thing read was a designation
    char16_t rawUnit;    // Shift-JIS: the unit of the last character decoded off the inline path,
    uint8_t raw[2];         // with its bytes, for readChar; rawUnit 0 once taken
    uint8_t rawLength;
    int64_t column;      // characters read since the last line end
    int64_t writeLine;   // the line and column the writer is at (1-based line, 0-based column)
    int64_t writeColumn;
    uint8_t writeAfterCr;   // the last unit written was a CR
    uint8_t subpartLead;    // the lead byte of the subpart of invalid UTF-8 the last call ended in, or 0
    uint8_t subpartTaken;   // how many of its bytes were written
};
