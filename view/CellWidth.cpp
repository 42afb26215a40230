/*
 * Works out how many cells a code point takes: 0, 1 or 2. Escape units and surrogates are settled
 * first; then the CP932 lead byte decides for the BMP characters which that code page can hold,
 * and Unicode properties decide for the rest. Each BMP result is also kept in the shared table
 * bmpCells.
 */
#include "view/CellWidth.h"

#include <unicode/uchar.h>

#include "platform/core/wintypes.h"
#include "textfile/Cp932.h"

namespace cellwidth {

uint8_t bmpCells[0x10000];

namespace {

int32_t fromUnicode(char32_t cp) {
    const UChar32 c = static_cast<UChar32>(cp);
    // These are format characters too, so the test below would give them 0 cells if it came first.
    if (u_hasBinaryProperty(c, UCHAR_PREPENDED_CONCATENATION_MARK) || c == 0x00AD) return 1;
    const int8_t type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR) return 0;
    const int32_t hangul = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
    if (hangul == U_HST_VOWEL_JAMO || hangul == U_HST_TRAILING_JAMO) return 0;
    const int32_t eaw = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

int32_t work(char32_t cp) {
    if (isEscapeUnit(cp)) return 2;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 1;
    if (cp < 0x10000) {
        const WCHAR unit = static_cast<WCHAR>(cp);
        char bytes[2] = {0, 0};
        bool replaced = false;
        const int n = cp932::fromUtf16(&unit, 1, bytes, 2, nullptr, &replaced);
        if (n > 0 && !replaced) {
            const BYTE lead = static_cast<BYTE>(bytes[0]);
            return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
        }
    }
    return fromUnicode(cp);
}

}  // namespace

int32_t measure(char32_t cp) {
    const int32_t cells = work(cp);
    // Stored plus one: a width of 0 becomes 1 and differs from the 0 of an entry not yet filled.
    if (cp < 0x10000) bmpCells[cp] = static_cast<uint8_t>(cells + 1);
    return cells;
}

}  // namespace cellwidth
