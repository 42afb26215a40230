/*
 * Works out a code point's cells by trying escape units, surrogates, code page 932 and Unicode in
 * that order; measure keeps BMP results in bmpCells for the inline lookups.
 */
#include "document/Cells.h"

#include <unicode/uchar.h>

#include "textfile/Cp932Tables.h"

namespace cellwidth {

uint8_t bmpCells[0x10000];

namespace {

int32_t fromUnicode(char32_t cp) {
    const UChar32 c = static_cast<UChar32>(cp);
    // These are format characters too, so the test of the type below would give them 0.
    if (u_hasBinaryProperty(c, UCHAR_PREPENDED_CONCATENATION_MARK) || c == 0x00AD) return 1;
    const int8_t type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR) return 0;
    const int32_t hangul = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
    if (hangul == U_HST_VOWEL_JAMO || hangul == U_HST_TRAILING_JAMO) return 0;
    const int32_t eaw = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

int32_t work(char32_t cp) {
    // Tested first, as escape units lie within the surrogate range below.
    if (isEscapeUnit(cp)) return 2;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 1;
    if (cp < 0x10000) {
        const unsigned code = cp932::unitCode(static_cast<char16_t>(cp));
        if (code != 0) {
            // A code of 0x82A0 has the lead 0x82 and takes two cells; a one-byte code is tested
            // itself.
            const unsigned lead = code > 0x100 ? code >> 8 : code & 0xFF;
            return cp932::isLead(lead) ? 2 : 1;
        }
    }
    return fromUnicode(cp);
}

}  // namespace

int32_t measure(char32_t cp) {
    const int32_t cells = work(cp);
    if (cp < 0x10000) bmpCells[cp] = static_cast<uint8_t>(cells + 1);
    return cells;
}

}  // namespace cellwidth
