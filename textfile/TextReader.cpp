// Reading set-up, the character reader with its newline handling, and the Shift-JIS and EBCDIC paths.
#include "platform/core/codepage.h"
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {
constexpr BYTE CR = 0x0D;
constexpr BYTE LF = 0x0A;

inline bool isLeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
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
      g3(SET_KANJI),
      utf7State(-1),
      utf7Bits(0),
      ended(0) {}

void TextFile::beginRead(Encoding e) {
    encoding = e;
    if (e == ENC_DETECT) encoding = detectEncoding();
    rewind();
    pendingLength = -1;
    inLookahead = 0;
    crlfCount = 0;
    lfCount = 0;
    crCount = 0;
    ended = 0;
    switch (encoding) {
        case ENC_EUCJP:
            gl = &g0;
            gr = &g1;
            g1 = SET_KANJI;
            g2 = SET_KATAKANA;
            g0 = SET_ASCII;
            // Single shift 3 introduces two-byte characters (JIS X 0212); read as JIS X 0208 pairs
            // they at least keep the text after them in step.
            g3 = SET_KANJI;
            break;
        case ENC_JIS:
            gl = &g0;
            gr = &g1;
            g1 = SET_KATAKANA;
            g0 = SET_ASCII;
            // Single shifts before any designation of G2 or G3: the same sets as in EUC-JP.
            g2 = SET_KATAKANA;
            g3 = SET_KANJI;
            break;
        case ENC_UTF7:
            utf7State = -1;
            utf7Bits = 0;
            break;
        default:
            break;
    }
}

int32_t TextFile::readSjisChar(BYTE* out) {
    int b = readByte();
    if (b < 0) return 0;
    out[0] = static_cast<BYTE>(b);
    if (!isLeadByte(b)) return 1;
    // A byte below 0x40 cannot be a trail byte: the lead byte stands alone and that byte, often a
    // CR or LF, is read as the next character.
    int t = peekByte();
    if (t < 0x40) return 1;
    out[1] = static_cast<BYTE>(t);
    readByte();
    return 2;
}

int32_t TextFile::readUnicodeChar(BYTE* out) {
    int32_t unit = readUnicodeUnit();
    if (unit < 0) return 0;
    if (unit < 0x80) {  // the same byte in the system code page
        out[0] = static_cast<BYTE>(unit);
        return 1;
    }
    WCHAR w = static_cast<WCHAR>(unit);
    int n = WideCharToMultiByte(CP_ACP, 0, &w, 1, reinterpret_cast<LPSTR>(out), 2, nullptr, nullptr);
    return n > 0 ? n : 0;
}

int32_t TextFile::readEbcdicChar(BYTE* out) {
    int b = readByte();
    if (b < 0) return 0;
    out[0] = ebcdicToSjis(static_cast<BYTE>(b));
    return 1;
}

int32_t TextFile::readCharSlow(BYTE* out) {
    if (ended) return 0;
    int32_t result;
    if (pendingLength != -1) {
        out[0] = pending[0];
        out[1] = pending[1];
        result = pendingLength;
        pendingLength = -1;
    } else {
        result = decodeChar(out);
    }
    return finishChar(out, result);
}

int32_t TextFile::finishChar(BYTE* out, int32_t result) {
    if (result == 0) {
        if (!inLookahead) ended = 1;
        return 0;
    }
    if (result != 1 || inLookahead) return result;
    if (out[0] == LF) {
        ++lfCount;
        return 1;
    }
    if (out[0] == CR) {
        inLookahead = 1;
        pendingLength = readChar(pending);
        inLookahead = 0;
        if (pendingLength == 1 && pending[0] == LF) {
            pendingLength = -1;
            ++crlfCount;
        } else {
            ++crCount;
        }
        out[0] = LF;
        return 1;
    }
    return 1;
}

NewlineKind TextFile::dominantNewline() const {
    if (crCount > lfCount) return crCount > crlfCount ? NEWLINE_CR : NEWLINE_CRLF;
    return lfCount > crlfCount ? NEWLINE_LF : NEWLINE_CRLF;
}
