// Where a line of text is broken into rows of the cell grid: ICU's line-break opportunities, with the
// Japanese rules for the start and the end of a row applied on top of them.
#pragma once

#include <cstdint>
#include <vector>

#include <cstdint>

// The first character of a row: its index in the line and its column (cells from the line's start).
struct RowStart {
    int32_t index;
    int32_t column;
};

// Characters that never start a row: closing brackets and quotes, small kana, the prolonged sound
// mark, iteration marks, the Japanese and Latin stops, commas, colons, question and exclamation
// marks, the middle dot, leaders and hyphens (the line-start prohibitions of JIS X 4051).
bool cannotStartRow(char32_t ch);
// Characters that never end a row: opening brackets and quotes.
bool cannotEndRow(char32_t ch);
// The stops and commas that may hang past the wrap column instead of moving to the next row.
bool mayHang(char32_t ch);

// Whether a line may break before index `index` (0 < index < length), for the common pairs of
// characters whose answer is known without ICU: 1 yes, 0 no, -1 not known (ICU decides). Between
// letters and digits never; between kana, kanji, letters and digits otherwise, and after the Japanese
// stops, closing brackets and the ideographic space; after spaces that follow one of those; never
// before the ideographic space. The answers are ICU's own.
int knownLineBreak(const char16_t* text, int32_t length, int32_t index);

// Fills `rows` with the starts of the rows of a line of `length` units when rows are `width` cells
// wide (at least 1), tabs `tabWidth` cells apart from the line's start. The first row starts at
// {0, 0}; every row holds at least one character. A row breaks where ICU allows a line break and the
// rules above agree, as late as the width allows; a word longer than a row is broken at the last
// character that fits; a hanging stop or comma, and spaces, stand past the wrap column; a surrogate
// pair is never split.
void breakRows(const char16_t* text, int32_t length, int32_t tabWidth, int32_t width, std::vector<RowStart>& rows);
