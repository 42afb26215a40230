// EUC-JP: ASCII and control bytes as they are, JIS X 0208 (with NEC row 13 and the user-defined
// rows 85-94) in two bytes 0xA1-0xFE, half-width katakana after 0x8E, JIS X 0212 after 0x8F.
#include "textfile/JisCodes.h"
#include "textfile/TextFile.h"

namespace {
constexpr char16_t REPLACEMENT = 0xFFFD;
inline bool isGraphic(int b) { return b >= 0xA1 && b <= 0xFE; }
}  // namespace

int32_t TextFile::jisPair(char16_t* out, bool supplement, unsigned row, unsigned cell) {
    char16_t u = supplement ? jis::supplementUnit(row, cell) : jis::mainSetUnit(row, cell);
    if (u == 0) {
        noteInvalid(true);
        out[0] = REPLACEMENT;
        return 1;
    }
    // A character with a code elsewhere too is written with the code the writer prefers.
    uint32_t code = (supplement ? jis::SUPPLEMENT : jis::MAIN) | row << 8 | cell;
    if (jis::codeOf(u, encoding == ENC_EUCJP) != code) exactRoundTrip = false;
    out[0] = u;
    return 1;
}

int32_t TextFile::decodeEucJp(char16_t* out) {
    int b = readByte();
    if (b < 0) return 0;
    if (b < 0x80) {
        out[0] = static_cast<char16_t>(b);
        return 1;
    }
    int t = peekByte();
    if (b == 0x8E && t >= 0xA1 && t <= 0xDF) {
        readByte();
        out[0] = static_cast<char16_t>(0xFF61 + t - 0xA1);
        return 1;
    }
    if (b == 0x8F && isGraphic(t)) {
        readByte();
        int d = peekByte();
        if (isGraphic(d)) {
            readByte();
            return jisPair(out, true, static_cast<unsigned>(t - 0xA0), static_cast<unsigned>(d - 0xA0));
        }
    } else if (isGraphic(b) && isGraphic(t)) {
        readByte();
        return jisPair(out, false, static_cast<unsigned>(b - 0xA0), static_cast<unsigned>(t - 0xA0));
    }
    // Anything else is not EUC-JP; the byte after it begins the next character.
    noteInvalid(true);
    out[0] = REPLACEMENT;
    return 1;
}
