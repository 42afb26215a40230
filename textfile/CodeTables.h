// Shift-JIS row/cell conversion, the UTF-8 byte classes, base64 of UTF-7 and the EBCDIC tables.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

// JIS row (high byte) and cell (low byte) of the IBM extension codes FA40-FC4F, 192 entries per lead byte.
extern const uint16_t ibmExtRowCell[400];
// Base64 value 0-63 of each byte, or 0xFF.
extern const BYTE base64Values[256];
extern const char base64Alphabet[65];
extern const BYTE ebcdicToSjisTable[256];
extern const BYTE sjisToEbcdicTable[256];

// Stores the JIS X 0208 row and cell of a Shift-JIS pair; bytes outside the code space are pulled into range.
inline void sjisToRowCell(BYTE lead, BYTE trail, BYTE* out) {
    unsigned l = lead, t = trail;
    if (((l == 0xFA || l == 0xFB) && t >= 0x40) || (l == 0xFC && t >= 0x40 && t <= 0x4F)) {
        uint16_t rc = ibmExtRowCell[(l - 0xFA) * 192 + (t - 0x40)];
        out[0] = static_cast<BYTE>(rc >> 8);
        out[1] = static_cast<BYTE>(rc);
        return;
    }
    unsigned row, cell;
    if (t >= 0x9F) {
        row = l >= 0xF0 ? 94 : (l >= 0xE0 && l <= 0xEF) ? 2 * l - 0x180 : l == 0x80 ? 2 : 2 * l - 0x100;
        cell = t <= 0xFC ? t - 0x9E : 94;
    } else {
        row = l >= 0xF0 ? 93 : (l >= 0xE0 && l <= 0xEF) ? 2 * l - 0x181 : l == 0x80 ? 1 : 2 * l - 0x101;
        cell = t >= 0x80 ? t - 0x40 : t >= 0x40 ? t - 0x3F : 1;
    }
    out[0] = static_cast<BYTE>(row);
    out[1] = static_cast<BYTE>(cell);
}

// Stores the Shift-JIS lead and trail byte of a JIS X 0208 row and cell.
constexpr void rowCellToSjis(BYTE row, BYTE cell, BYTE* out) {
    unsigned r = row, c = cell;
    unsigned lead = (r + 1) / 2 + (r < 63 ? 0x80 : 0xC0);
    unsigned trail = (r & 1) ? (c < 64 ? c + 0x3F : c + 0x40) : c + 0x9E;
    out[0] = static_cast<BYTE>(lead);
    out[1] = static_cast<BYTE>(trail);
}

// The bytes of rowCellToSjis for rows and cells 0-94 (those of a pair of bytes 0x20-0x7E less 0x20):
// the lead byte by row, the trail byte by the row's parity and the cell.
struct RowCellSjis {
    BYTE lead[95];
    BYTE trail[2][95];
};

constexpr RowCellSjis makeRowCellSjis() {
    RowCellSjis t{};
    for (unsigned row = 0; row < 95; ++row) {
        for (unsigned cell = 0; cell < 95; ++cell) {
            BYTE pair[2] = {0, 0};
            rowCellToSjis(static_cast<BYTE>(row), static_cast<BYTE>(cell), pair);
            t.lead[row] = pair[0];
            t.trail[row & 1][cell] = pair[1];
        }
    }
    return t;
}

inline constexpr RowCellSjis rowCellSjis = makeRowCellSjis();

// rowCellToSjis for a row and a cell of at most 94, by table.
inline void smallRowCellToSjis(unsigned row, unsigned cell, BYTE* out) {
    out[0] = rowCellSjis.lead[row];
    out[1] = rowCellSjis.trail[row & 1][cell];
}

// 1: single byte; 2: continuation byte; 3-7: lead of a sequence of (class - 1) bytes; 8: 0xFE; 9: 0xFF.
inline int utf8ByteClass(BYTE b) {
    if (b < 0x80) return 1;
    if (b < 0xC0) return 2;
    if (b < 0xE0) return 3;
    if (b < 0xF0) return 4;
    if (b < 0xF8) return 5;
    if (b < 0xFC) return 6;
    if (b < 0xFE) return 7;
    return b == 0xFE ? 8 : 9;
}

inline BYTE base64Value(BYTE b) { return base64Values[b]; }
// The base64 character of the low six bits of `v`.
inline char base64Char(uint32_t v) { return base64Alphabet[v & 0x3F]; }

inline BYTE ebcdicToSjis(BYTE b) { return ebcdicToSjisTable[b]; }
inline BYTE sjisToEbcdic(BYTE b) { return sjisToEbcdicTable[b]; }
