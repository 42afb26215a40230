// The cells a character takes on the view's grid. A character that code page 932 has keeps that
// code page's rule (two cells when its form starts with a double-byte lead byte, else one). Any
// other character follows Unicode's East Asian Width: Wide and Fullwidth take two cells, the rest
// (Ambiguous included, as code page 932 has no form for it) one. Combining marks, zero-width
// format characters and Hangul vowel and final jamo take none: they join the character before
// them. An escape unit (U+DC80-U+DCFF alone, an invalid byte kept from the file) takes two cells,
// where the view shows the byte's two hex digits; any other lone surrogate takes one.
#pragma once

#include <cstdint>

namespace cellwidth {
// Per BMP code point: its cells plus one, 0 while not worked out yet.
extern uint8_t bmpCells[0x10000];
int32_t measure(char32_t cp);
}  // namespace cellwidth

inline int32_t cellsOf(char32_t cp) {
    if (cp < 0x80) return 1;
    if (cp < 0x10000) {
        const uint8_t c = cellwidth::bmpCells[cp];
        if (c) return c - 1;
    }
    return cellwidth::measure(cp);
}

// Escape units stand for the bytes 0x80-0xFF the file could not decode.
inline bool isEscapeUnit(char32_t cp) { return cp >= 0xDC80 && cp <= 0xDCFF; }
