// The characters of the JIS code sets that EUC-JP and ISO-2022-JP carry, by row and cell (1-94):
// JIS X 0208 as code page 932 holds it (with NEC row 13), the user-defined rows 85-94 (U+E000-U+E3AB
// in the first set, U+E3AC-U+E757 in the supplementary one, as the user-defined area F040-F9FC of
// code page 932 and the eucJP-ms convention place them) and JIS X 0212.
#pragma once

#include <cstdint>

#include "textfile/Cp932Tables.h"
#include "textfile/CodeTables.h"
#include "textfile/Jis0212Tables.h"

namespace jis {

constexpr char16_t userFirst = 0xE000;
constexpr int userRows = 10;  // rows 85-94
constexpr int userCount = userRows * 94;

// ISO-2022-JP: the ESC byte of an escape sequence its reader does not know, which its writer writes
// back as that byte; the first unit after code page 932's own byte units.
constexpr char16_t escapeUnit = cp932::mendLast + 1;

inline bool isMendUnit(uint32_t u) { return u - cp932::mendFirst <= static_cast<uint32_t>(cp932::mendLast - cp932::mendFirst); }

// The character at `row` and `cell` (1-94) of JIS X 0208, 0 when there is none.
inline char16_t mainSetUnit(unsigned row, unsigned cell) {
    if (row >= 85) return static_cast<char16_t>(userFirst + (row - 85) * 94 + cell - 1);
    uint8_t sjis[2];
    smallRowCellToSjis(row, cell, sjis);
    char16_t u = cp932::pairUnit(sjis[0], sjis[1]);
    return isMendUnit(u) ? 0 : u;
}

// The character at `row` and `cell` (1-94) of JIS X 0212, 0 when there is none.
inline char16_t supplementUnit(unsigned row, unsigned cell) {
    if (row >= 85) return static_cast<char16_t>(userFirst + userCount + (row - 85) * 94 + cell - 1);
    return jis0212::toUnit[row - 1][cell - 1];
}

// The characters of JIS X 0208 by row and cell less one, for the readers' inline paths; 0 for the
// places without a character and for row 13, whose characters may have a second code.
const uint16_t (&mainSetTable())[94][94];

// Whether the `count` units after an ESC begin an escape sequence that the ISO-2022-JP reader knows
// (a designation, a shift): the writer then cannot write a kept ESC before them as that byte. An
// escape sequence ends at a line end, so a call that holds the rest of the line tells it.
bool beginsKnownEscape(const char16_t* units, int32_t count);

// What a character becomes in EUC-JP or ISO-2022-JP.
constexpr uint32_t NONE = 0;
constexpr uint32_t ASCII = 1u << 16;       // | the byte
constexpr uint32_t KATAKANA = 2u << 16;    // | the JIS X 0201 byte 0x21-0x5F
constexpr uint32_t MAIN = 3u << 16;        // | row << 8 | cell, JIS X 0208
constexpr uint32_t SUPPLEMENT = 4u << 16;  // | row << 8 | cell, JIS X 0212
inline uint32_t kindOf(uint32_t code) { return code & 0xFFFF0000u; }

// The code page 932 code of `u` for the encoders, with the best fits that code page 932 lacks and
// Japanese text from other systems is full of (the same as glibc's CP932); 0 when there is none.
unsigned bestFit(char16_t u);
inline unsigned sjisCodeOf(char16_t u) {
    unsigned code = cp932::unitCode(u);
    return code != 0 ? code : bestFit(u);
}

// The form of `u` (not a surrogate) in EUC-JP (`extended`: also the user-defined rows and JIS X
// 0212) or ISO-2022-JP (JIS X 0208 rows 1-84 only); NONE when it has none.
uint32_t codeOf(char16_t u, bool extended);

}  // namespace jis
