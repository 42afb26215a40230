// A box (rectangular) selection: the cells [left, right) of the lines [firstLine, lastLine], as the
// grid shows them (tabs reaching the next tab stop, double-width characters taking two cells). A
// character is in the box when any of its cells is, so a box edge through a double-width character
// or a tab takes the whole character. A box of no width (left == right) selects nothing and marks
// where typed text goes on each of its lines.
//
// The edits of a box are one undo step each and return the box that results, for the caret (a box
// of no width after the text) or the selection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Document;

// A corner of the box: a line and a cell column (the boundary before that cell).
struct BoxCorner {
    int64_t line = 0;
    int32_t column = 0;
};

struct Box {
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    int32_t left = 0;
    int32_t right = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The box between two corners, given in any order.
Box boxBetween(BoxCorner anchor, BoxCorner caret);

// The units [from, to) of one line that lie in the box; for a box of no width (and for a line that
// ends before the box) from == to, the place where text typed into the box goes: the first
// character boundary at or after the column, or the line's end.
struct BoxRow {
    int64_t line = 0;
    int32_t from = 0;
    int32_t to = 0;
};
BoxRow rowOfBox(std::u16string_view line, int32_t left, int32_t right, int32_t tabWidth);
// The rows of every line of the box, in order (lines past the document's end are left out).
std::vector<BoxRow> boxRows(const Document& document, const Box& box, int32_t tabWidth);

// The text of the box: its rows joined by LF, with no padding of short ones.
std::u16string copyBox(const Document& document, const Box& box, int32_t tabWidth);

// Removes the box from each of its lines; returns the box of no width at its left edge.
Box deleteBox(Document& document, const Box& box, int32_t tabWidth);

// Replaces the box on each line by `text` (no LF), a line shorter than the box's left edge first
// padded with spaces to it; returns the box of no width after the text (the caret's column on the
// first line).
Box typeInBox(Document& document, const Box& box, std::u16string_view text, int32_t tabWidth);

// Inserts the rows of `block` (joined by LF, a last LF ending the last row) at `at`'s column on
// successive lines from `at`'s line: lines shorter than the column are padded with spaces, and lines
// are added at the end of the document when the block reaches past it. Returns the box the block
// takes (its widest row for the width).
Box pasteBlock(Document& document, BoxCorner at, std::u16string_view block, int32_t tabWidth);
