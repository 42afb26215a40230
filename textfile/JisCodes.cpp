/*
 * Finds the JIS code that a UTF-16 unit is written as, and tabulates the reverse direction for the
 * readers. codeOf starts from the unit's code page 932 code, for which sjisCodeOf falls back on
 * bestFit, and turns it into a row and cell; JIS X 0212 is tried only for the extended form.
 * beginsKnownEscape stands apart and looks only at the units after an ESC.
 */
#include "textfile/JisCodes.h"

namespace jis {

const uint16_t (&mainSetTable())[94][94] {
    static uint16_t table[94][94];
    // The initializer of a local static runs once and a concurrent first call waits for it, so no
    // caller sees the table half filled.
    static const bool made = [] {
        for (unsigned row = 1; row <= 94; ++row)
            for (unsigned cell = 1; cell <= 94; ++cell) table[row - 1][cell - 1] = row == 13 ? 0 : mainSetUnit(row, cell);
        return true;
    }();
    (void)made;
    return table;
}

unsigned bestFit(char16_t u) {
    switch (u) {
        case 0x301C: return 0x8160;  // WAVE DASH as FULLWIDTH TILDE
        case 0x2016: return 0x8161;  // DOUBLE VERTICAL LINE as PARALLEL TO
        case 0x2212: return 0x817C;  // MINUS SIGN as FULLWIDTH HYPHEN-MINUS
        case 0x00A2: return 0x8191;  // CENT SIGN
        case 0x00A3: return 0x8192;  // POUND SIGN
        case 0x00AC: return 0x81CA;  // NOT SIGN
        case 0x2014: return 0x815C;  // EM DASH as HORIZONTAL BAR
        default: return 0;
    }
}

bool beginsKnownEscape(const char16_t* units, int32_t count) {
    auto at = [units, count](int32_t i) { return i < count ? static_cast<unsigned>(units[i]) : 0u; };
    auto oneByteFinal = [](unsigned f) { return f == 'B' || f == 'I' || f == 'J'; };
    auto twoByteFinal = [](unsigned f) { return f == '@' || f == 'B' || f == 'D'; };
    auto slot = [](unsigned c) { return c >= '(' && c <= '+'; };
    unsigned c = at(0);
    if (c == '~' || c == 'N' || c == 'O') return true;
    if (slot(c)) return oneByteFinal(at(1));
    if (c != '$') return false;
    // In a three-unit form such as $(D the slot is at 1 and the final at 2. Past the end at()
    // gives 0, which is no final, so a sequence cut short is not known.
    return twoByteFinal(at(1)) || (slot(at(1)) && twoByteFinal(at(2)));
}

uint32_t codeOf(char16_t u, bool extended) {
    if (u < 0x80) return ASCII | u;
    if (isMendUnit(u)) return NONE;
    unsigned code = sjisCodeOf(u);
    if (code == 0 || code == 0x100) {
        if (!extended) return NONE;
        uint32_t rc = jis0212::codeOf(u);
        return rc ? SUPPLEMENT | rc : NONE;
    }
    // Half-width katakana drop to seven bits, 0xB1 to 0x31.
    if (code < 0x100) return code >= 0xA1 && code <= 0xDF ? KATAKANA | (code - 0x80) : NONE;
    unsigned lead = code >> 8;
    if (lead >= 0xF0 && lead <= 0xF9) {
        if (!extended) return NONE;
        unsigned index = u - userFirst;
        uint32_t kind = index < userCount ? MAIN : SUPPLEMENT;
        // U+E3AC has index 940, equal to userCount, so it restarts at 0 in the supplementary set:
        // row 85, cell 1.
        if (index >= userCount) index -= userCount;
        return kind | (85 + index / 94) << 8 | (1 + index % 94);
    }
    uint8_t rc[2];
    sjisToRowCell(static_cast<uint8_t>(lead), static_cast<uint8_t>(code), rc);
    if (rc[0] <= 84) return MAIN | rc[0] << 8 | rc[1];
    // An IBM extension without a JIS X 0208 equivalent.
    if (!extended) return NONE;
    uint32_t supplement = jis0212::codeOf(u);
    return supplement ? SUPPLEMENT | supplement : NONE;
}

}  // namespace jis
