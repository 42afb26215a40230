/*
 * Turns indexes into columns and back by walking the line from its start with stepChar, since tabs
 * and wide characters make a column depend on what precedes it.
 */
#include "document/Columns.h"

#include "document/CharStep.h"

namespace {

int32_t lengthOf(std::u16string_view line) { return static_cast<int32_t>(line.size()); }

}  // namespace

int32_t columnOf(std::u16string_view line, int32_t index, int32_t tabWidth) {
    // stepChar divides by the tab width.
    if (tabWidth < 1) tabWidth = 1;
    const int32_t n = lengthOf(line);
    int32_t x = 0;
    for (int32_t i = 0; i < n;) {
        int32_t after = x;
        const int32_t next = stepChar(line.data(), n, i, after, tabWidth);
        if (index < next) return x;
        x = after;
        i = next;
    }
    return x;
}

int32_t widthOf(std::u16string_view line, int32_t tabWidth) { return columnOf(line, lengthOf(line), tabWidth); }

int32_t indexAtColumn(std::u16string_view line, int32_t column, int32_t tabWidth, bool nearest) {
    if (tabWidth < 1) tabWidth = 1;
    const int32_t n = lengthOf(line);
    int32_t x = 0;
    for (int32_t i = 0; i < n;) {
        int32_t after = x;
        const int32_t next = stepChar(line.data(), n, i, after, tabWidth);
        // A wide character at column 4 ends at 6: with `nearest`, column 5 gives the index after
        // it, column 4 its start.
        if (column < after) return nearest && 2 * (column - x) >= after - x && column > x ? next : i;
        x = after;
        i = next;
    }
    return n;
}
