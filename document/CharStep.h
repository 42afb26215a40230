// How the view steps through the UTF-16 units of a line: one character is a surrogate pair or a
// single unit, together with the characters of no width that follow it (combining marks, variation
// selectors, zero-width format characters), so that the caret, a deletion or a selection end never
// falls between a character and what belongs to it. Each character starts where the previous one
// ends; its width in cells is that of its first code point (see CellWidth.h).
#pragma once

#include <cstdint>

#include <cstdint>
#include "document/Cells.h"

inline bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at i (a lone surrogate stands for itself) and the number of its units, 1 or 2.
inline char32_t codePointAt(const char16_t* text, int32_t length, int32_t i, int32_t& units) {
    const char16_t u = text[i];
    if (isHighSurrogate(u) && i + 1 < length && isLowSurrogate(text[i + 1])) {
        units = 2;
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    units = 1;
    return u;
}

// The cells of the code point at i (0 for one of no width) and its number of units.
inline int32_t cellsAt(const char16_t* text, int32_t length, int32_t i, int32_t& units) {
    const char16_t u = text[i];
    units = 1;
    if (u < 0x80) return 1;
    if (u < 0xD800 || u > 0xDFFF) {
        const uint8_t c = cellwidth::bmpCells[u];
        return c ? c - 1 : cellwidth::measure(u);
    }
    return cellsOf(codePointAt(text, length, i, units));
}

// One character: its end index and the column after it, for a character starting at index i and
// column x (i < length). A tab reaches the next multiple of the tab width; a character whose first
// code point has no width (at the start of a line) takes one cell.
inline int32_t stepChar(const char16_t* text, int32_t length, int32_t i, int32_t& x, int32_t tabWidth) {
    const char16_t u = text[i];
    if (u == 0x0009) {
        x = tabWidth * (x / tabWidth + 1);
        ++i;
    } else {
        int32_t units;
        const int32_t cells = cellsAt(text, length, i, units);
        x += cells == 0 ? 1 : cells;
        i += units;
    }
    while (i < length) {
        int32_t units;
        if (text[i] < 0x0300 || cellsAt(text, length, i, units) != 0) break;
        i += units;
    }
    return i;
}

// The index after the character at i (i < length).
inline int32_t nextCharIndex(const char16_t* text, int32_t length, int32_t i) {
    int32_t x = 0;
    return stepChar(text, length, i, x, 1);
}

// The index where the character before index i starts (0 < i <= length).
inline int32_t prevCharIndex(const char16_t* text, int32_t length, int32_t i) {
    for (;;) {
        --i;
        if (i > 0 && isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) --i;
        if (i == 0) return 0;
        int32_t units;
        if (text[i] < 0x0300 || cellsAt(text, length, i, units) != 0) return i;
    }
}

// Whether the units at `at` become part of the character that ends with `before` when they meet
// it: a mark of no width, or a low surrogate after a lone high one.
inline bool joinsCharacter(char16_t before, const char16_t* at, int32_t count) {
    if (isLowSurrogate(at[0])) return isHighSurrogate(before);
    int32_t units;
    return at[0] != 0x0009 && cellsAt(at, count, 0, units) == 0;
}
