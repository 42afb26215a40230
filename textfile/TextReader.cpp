// Reading set-up, the character reader with its newline handling, the system-code-page adapter,
// and the Shift-JIS and EBCDIC decoders.
#include <cstring>

#include "textfile/Cp932.h"
#include "textfile/CodeTables.h"
#include "textfile/JisCodes.h"
#include "textfile/TextFile.h"

namespace {
constexpr char16_t CR = 0x0D;
constexpr char16_t LF = 0x0A;
}  // namespace

TextFile::TextFile()
    : encoding(ENC_SJIS),
      pending{0, 0},
      pendingLength(-1),
      inLookahead(0),
      crCount(0),
      lfCount(0),
      crlfCount(0),
      gl(&g0),
      gr(&g1),
      g0(SET_ASCII),
      g1(SET_KATAKANA),
      g2(SET_KATAKANA),
      g3(SET_SUPPLEMENT),
      utf7State(-1),
      utf7Bits(0),
      utf7BitCount(0),
      signatureRead(false),
      exactRoundTrip(true),
      invalidInput{0, 0, 0},
      unmappable{0, 0, 0},
      nearForm{0, 0, 0},
      binary(false),
      ended(0),
      queued(0),
      queue{0, 0, 0},
      queueAt(0),
      atStart(0),
      utf7High(0),
      utf7Held(-1),
      jisDesignated(0),
      rawUnit(0),
      raw{0, 0},
      rawLength(0),
      column(0),
      writeLine(1),
      writeColumn(0),
      writeAfterCr(0),
      subpartLead(0),
      subpartTaken(0) {}

void TextFile::beginRead(Encoding e) {
    encoding = e;
    binary = false;
    if (e == ENC_DETECT) encoding = detectEncoding();
    rewind();
    pendingLength = -1;
    inLookahead = 0;
    crlfCount = 0;
    lfCount = 0;
    crCount = 0;
    ended = 0;
    queued = 0;
    rawUnit = 0;
    column = 0;
    signatureRead = false;
    exactRoundTrip = true;
    invalidInput = TextLoss{0, 0, 0};
    jisDesignated = 0;
    atStart = 1;
    switch (encoding) {
        case ENC_EUCJP:
            gl = &g0;
            gr = &g1;
            g0 = SET_ASCII;
            g1 = SET_KANJI;
            g2 = SET_KATAKANA;
            g3 = SET_SUPPLEMENT;
            break;
        case ENC_JIS:
            gl = &g0;
            gr = &g1;
            g0 = SET_ASCII;
            g1 = SET_KATAKANA;
            // Single shifts before any designation of G2 or G3: the sets of EUC-JP.
            g2 = SET_KATAKANA;
            g3 = SET_SUPPLEMENT;
            break;
        case ENC_UTF7:
            utf7State = -1;
            utf7Bits = 0;
            utf7BitCount = 0;
            utf7High = 0;
            utf7Held = -1;
            atStart = 1;
            break;
        case ENC_UTF16LE:
        case ENC_UTF16BE:
            queueAt = 0;
            break;
        default:
            break;
    }
    // The byte-order marks; UTF-7's signature is a character of a base64 run, taken by its decoder.
    static const struct {
        Encoding encoding;
        uint8_t length;
        uint8_t bytes[4];
    } signatures[] = {
        {ENC_UTF8, 3, {0xEF, 0xBB, 0xBF, 0}},   {ENC_UTF16LE, 2, {0xFF, 0xFE, 0, 0}},
        {ENC_UTF16BE, 2, {0xFE, 0xFF, 0, 0}},   {ENC_UTF32LE, 4, {0xFF, 0xFE, 0x00, 0x00}},
        {ENC_UTF32BE, 4, {0x00, 0x00, 0xFE, 0xFF}},
    };
    // ISO-2022-JP's signature is an opening ESC ( B, which its decoder reads as the designation it is.
    if (encoding == ENC_JIS && buffer && reading && filled >= 3 && std::memcmp(buffer, "\x1B(B", 3) == 0)
        signatureRead = true;
    for (const auto& s : signatures) {
        if (s.encoding != encoding || !buffer || !reading || filled < s.length) continue;
        if (std::memcmp(buffer, s.bytes, s.length) == 0) {
            signatureRead = true;
            // At least one byte stays in the buffer unless the file is the signature alone.
            if (filled > s.length) pos = s.length;
            else for (int i = 0; i < s.length; ++i) readByte();
        }
    }
}

void TextFile::noteInvalid(bool inexact) {
    if (inexact) exactRoundTrip = false;
    if (invalidInput.count++ == 0) {
        int64_t lines = static_cast<int64_t>(crCount) + lfCount + crlfCount;
        // Inside the read-ahead after a CR the character begins the next line.
        invalidInput.line = lines + 1 + (inLookahead ? 1 : 0);
        invalidInput.column = inLookahead ? 1 : column + 1;
    }
}

int32_t TextFile::storeCodePoint(char16_t* out, char32_t c) {
    if (c < 0x10000) {
        out[0] = static_cast<char16_t>(c);
        return 1;
    }
    out[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return 2;
}

int32_t TextFile::decodeUnits(char16_t* out) {
    switch (encoding) {
        case ENC_SJIS: return decodeSjis(out);
        case ENC_EUCJP: return decodeEucJp(out);
        case ENC_JIS: return decodeIso2022(out);
        case ENC_UTF16LE: return decodeUtf16(out, false);
        case ENC_UTF16BE: return decodeUtf16(out, true);
        case ENC_UTF7: return decodeUtf7(out);
        case ENC_UTF8: return decodeUtf8(out);
        case ENC_UTF32LE: return decodeUtf32(out, false);
        case ENC_UTF32BE: return decodeUtf32(out, true);
        case ENC_EBCDIC: return decodeEbcdic(out);
        default: return 0;
    }
}

int32_t TextFile::readUnitsSlow(char16_t* out) {
    if (ended) return 0;
    int32_t n;
    if (pendingLength != -1) {
        out[0] = pending[0];
        out[1] = pending[1];
        n = pendingLength;
        pendingLength = -1;
    } else if (queued && encoding == ENC_UTF8) {
        noteInvalid(false);
        out[0] = queue[queueAt++];
        --queued;
        n = 1;
    } else {
        n = decodeUnits(out);
    }
    return finishChar(out, n);
}

int32_t TextFile::finishChar(char16_t* out, int32_t n) {
    if (n == 0) {
        if (!inLookahead) ended = 1;
        return 0;
    }
    if (inLookahead) return n;
    if (n == 1 && out[0] == LF) {
        ++lfCount;
        column = 0;
        return 1;
    }
    if (n == 1 && out[0] == CR && !binary) {
        inLookahead = 1;
        pendingLength = readUnits(pending);
        inLookahead = 0;
        if (pendingLength == 1 && pending[0] == LF) {
            pendingLength = -1;
            ++crlfCount;
        } else {
            ++crCount;
        }
        column = 0;
        out[0] = LF;
        return 1;
    }
    ++column;
    return n;
}

NewlineKind TextFile::dominantNewline() const {
    if (crCount > lfCount) return crCount > crlfCount ? NEWLINE_CR : NEWLINE_CRLF;
    return lfCount > crlfCount ? NEWLINE_LF : NEWLINE_CRLF;
}

int32_t TextFile::readChar(uint8_t* out) {
    char16_t units[2];
    int32_t n = readUnits(units);
    if (n == 0) return 0;
    unsigned u = units[0];
    if (n == 1 && encoding == ENC_SJIS && rawUnit != 0 && u == rawUnit) {
        // A character whose bytes the unit alone does not give back (one of two codes of a character).
        rawUnit = 0;
        out[0] = raw[0];
        out[1] = raw[1];
        return rawLength;
    }
    rawUnit = 0;
    // ASCII, and EBCDIC's C1 controls, are their own bytes.
    unsigned code = n == 2                                      ? 0
                    : u == 0                                    ? 0x100
                    : u < 0x80 || (u < 0xA0 && encoding == ENC_EBCDIC) ? u
                                                                : cp932::unitCode(static_cast<char16_t>(u));
    if (code == 0) code = '?';
    if (code <= 0x100) {
        out[0] = static_cast<uint8_t>(code);
        return 1;
    }
    out[0] = static_cast<uint8_t>(code >> 8);
    out[1] = static_cast<uint8_t>(code);
    return 2;
}

int32_t TextFile::readRawSjis(uint8_t* out) {
    int b = readByte();
    if (b < 0) return 0;
    out[0] = static_cast<uint8_t>(b);
    if (!cp932::isLead(static_cast<unsigned>(b))) return 1;
    // A byte below 0x40 cannot be a trail byte: the lead byte stands alone and that byte, often a
    // CR or LF, is read as the next character. So does an ASCII byte that makes no character with
    // the lead byte (81 7F, FC 4C), as WHATWG's decoder reads it.
    int t = peekByte();
    if (t < 0x40) return 1;
    if (t < 0x80 && jis::isMendUnit(cp932::pairUnit(static_cast<unsigned>(b), static_cast<unsigned>(t)))) return 1;
    out[1] = static_cast<uint8_t>(t);
    readByte();
    return 2;
}

int32_t TextFile::decodeSjis(char16_t* out) {
    uint8_t bytes[2];
    int32_t n = readRawSjis(bytes);
    if (n == 0) return 0;
    char16_t u = n == 1 ? cp932::singleByte[bytes[0]] : cp932::pairUnit(bytes[0], bytes[1]);
    out[0] = u;
    if (jis::isMendUnit(u)) {
        noteInvalid(false);  // its own unit, written back as the same bytes
    } else if (n == 2) {
        unsigned code = cp932::unitCode(u);
        if (code != (static_cast<unsigned>(bytes[0]) << 8 | bytes[1])) {
            exactRoundTrip = false;
            rawUnit = u;
            raw[0] = bytes[0];
            raw[1] = bytes[1];
            rawLength = 2;
        }
    }
    return 1;
}

int32_t TextFile::decodeEbcdic(char16_t* out) {
    int b = readByte();
    if (b < 0) return 0;
    uint8_t sjis = ebcdicToSjis(static_cast<uint8_t>(b));
    // The two bytes that read as the same character as another one: written back as the other.
    if (b == 0x0A || b == 0x3E) exactRoundTrip = false;
    // The C1 control bytes stand for themselves; the other places without a character get the units
    // of code page 932's bytes that stand alone, which the writer turns back into the same bytes.
    out[0] = sjis >= 0x80 && sjis < 0xA0 ? sjis : cp932::singleByte[sjis];
    return 1;
}
