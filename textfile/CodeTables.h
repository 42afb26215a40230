// Shift-JIS row/cell conversion, the UTF-8 byte classes, base64 of UTF-7 and the EBCDIC tables.
#pragma once

#include <cstdint>


// JIS row (high byte) and cell (low byte) of the IBM extension codes FA40-FC4F, 192 entries per lead byte.
extern const uint16_t ibmExtRowCell[400];
// Base64 value 0-63 of each byte, or 0xFF.
extern const uint8_t base64Values[256];
extern const char base64Alphabet[65];
extern const uint8_t ebcdicToSjisTable[256];
extern const uint8_t sjisToEbcdicTable[256];

// Stores the JIS X 0208 row and cell of a Shift-JIS pair; bytes outside the code space are pulled into range.
inline void sjisToRowCell(uint8_t lead, uint8_t trail, uint8_t* out) {
    unsigned l = lead, t = trail;
    if (((l == 0xFA || l == 0xFB) && t >= 0x40) || (l == 0xFC && t >= 0x40 && t <= 0x4F)) {
        uint16_t rc = ibmExtRowCell[(l - 0xFA) * 192 + (t - 0x40)];
        out[0] = static_cast<uint8_t>(rc >> 8);
        out[1] = static_cast<uint8_t>(rc);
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
    out[0] = static_cast<uint8_t>(row);
    out[1] = static_cast<uint8_t>(cell);
}

// Stores the Shift-JIS lead and trail byte of a JIS X 0208 row and cell.
constexpr void rowCellToSjis(uint8_t row, uint8_t cell, uint8_t* out) {
    unsigned r = row, c = cell;
    unsigned lead = (r + 1) / 2 + (r < 63 ? 0x80 : 0xC0);
    unsigned trail = (r & 1) ? (c < 64 ? c + 0x3F : c + 0x40) : c + 0x9E;
    out[0] = static_cast<uint8_t>(lead);
    out[1] = static_cast<uint8_t>(trail);
}

// The bytes of rowCellToSjis for rows and cells 0-94 (those of a pair of bytes 0x20-0x7E less 0x20):
// the lead byte by row, the trail byte by the row's parity and the cell.
struct RowCellSjis {
    uint8_t lead[95];
    uint8_t trail[2][95];
};

constexpr RowCellSjis makeRowCellSjis() {
    RowCellSjis t{};
    for (unsigned row = 0; row < 95; ++row) {
        for (unsigned cell = 0; cell < 95; ++cell) {
            uint8_t pair[2] = {0, 0};
            rowCellToSjis(static_cast<uint8_t>(row), static_cast<uint8_t>(cell), pair);
            t.lead[row] = pair[0];
            t.trail[row & 1][cell] = pair[1];
        }
    }
    return t;
}

inline constexpr RowCellSjis rowCellSjis = makeRowCellSjis();

// rowCellToSjis for a row and a cell of at most 94, by table.
inline void smallRowCellToSjis(unsigned row, unsigned cell, uint8_t* out) {
    out[0] = rowCellSjis.lead[row];
    out[1] = rowCellSjis.trail[row & 1][cell];
}

// 1: single byte; 2: continuation byte; 3-7: lead of a sequence of (class - 1) bytes; 8: 0xFE; 9: 0xFF.
inline int utf8ByteClass(uint8_t b) {
    if (b < 0x80) return 1;
    if (b < 0xC0) return 2;
    if (b < 0xE0) return 3;
    if (b < 0xF0) return 4;
    if (b < 0xF8) return 5;
    if (b < 0xFC) return 6;
    if (b < 0xFE) return 7;
    return b == 0xFE ? 8 : 9;
}

inline uint8_t base64Value(uint8_t b) { return base64Values[b]; }
// The base64 character of the low six bits of `v`.
inline char base64Char(uint32_t v) { return base64Alphabet[v & 0x3F]; }

// The characters UTF-7 writes as themselves (RFC 2152): Set D, space, TAB, CR, LF and Set O but
// '\' and '~', which some readers take for other characters and iconv refuses. '+' opens a run.
constexpr bool directInUtf7(unsigned u) {
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
    for (const char* p = "'(),-./:? \t\r\n!\"#$%&*;<=>@[]^_`{|}"; *p; ++p)
        if (u == static_cast<unsigned char>(*p)) return true;
    return false;
}

struct Utf7DirectSet {
    bool direct[128];
};

constexpr Utf7DirectSet makeUtf7DirectSet() {
    Utf7DirectSet set{};
    for (unsigned u = 0; u < 128; ++u) set.direct[u] = directInUtf7(u);
    return set;
}

inline constexpr Utf7DirectSet utf7DirectSet = makeUtf7DirectSet();

inline bool utf7Direct(uint32_t u) { return u < 128 && utf7DirectSet.direct[u]; }

inline uint8_t ebcdicToSjis(uint8_t b) { return ebcdicToSjisTable[b]; }
inline uint8_t sjisToEbcdic(uint8_t b) { return sjisToEbcdicTable[b]; }
