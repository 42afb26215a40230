// Cell columns within a line: where each character starts on the grid, tabs reaching the next tab
// stop and double-width characters taking two cells (CharStep.h steps the characters).
#pragma once

#include <cstdint>
#include <string_view>

// The column where the character at `index` starts (the line's width for index >= its length);
// an index inside a character counts as the start of that character.
int32_t columnOf(std::u16string_view line, int32_t index, int32_t tabWidth);
// The width of the line in cells.
int32_t widthOf(std::u16string_view line, int32_t tabWidth);
// The index of the character that covers `column` (its start), or the line's length for a column
// at or past its end. With `nearest`, the character boundary nearest to the column instead, the
// later one when the column lies in the right half of a character.
int32_t indexAtColumn(std::u16string_view line, int32_t column, int32_t tabWidth, bool nearest = false);
