// A position in the view: a cell column and a line index.
#pragma once

#include <cstdint>

struct TextPos {
    int32_t column = 0;  // display cells from the start of the line
    int32_t line = 0;    // index from the first line of the document
};

inline bool operator==(const TextPos& a, const TextPos& b) {
    return a.column == b.column && a.line == b.line;
}
inline bool operator!=(const TextPos& a, const TextPos& b) { return !(a == b); }
// Document order: by line, then by column.
inline bool operator<(const TextPos& a, const TextPos& b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}
