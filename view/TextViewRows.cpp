// Wrapped lines: the rows of the cell grid, counted for the scroll bar, and the caret, the mouse,
// scrolling, invalidation and painting by rows.
#include "view/TextView.h"

namespace {

// The rows a line counts for while it has not been laid out for the current width.
int32_t counted(const TextLine* line) { return line->rows > 0 ? line->rows : 1; }

// Saturates instead of wrapping, so a row total or pixel distance computed in 64 bits keeps its
// sign and direction in the 32-bit fields and arguments it is handed to.
int32_t clamp32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// Documents up to this many lines are laid out whole whenever the width changes, so that their
// scroll range is exact; larger ones are estimated and laid out as they are shown.
constexpr int32_t exactLineLimit = 4096;

}  // namespace

// Besides returning the layout, this writes the fresh count back to the line and books the
// difference. extraRows holds the sum of counted rows minus one over the lines, and extraAbove the
// same sum for the lines above topLine. So index must be the line's real number, as it decides
// whether extraAbove changes. A line counted as 1 that turns out to have 4 rows adds 3.
const RowStart* TextView::rowsOf(TextLine* line, int32_t index, int32_t& count) {
    const RowStart* rows = layout.rows(line, count);
    if (!wrapping() || (line->rowsGeneration == layout.generation() && line->rows == count)) return rows;
    // The difference is taken against counted(), not line->rows, because a line not laid out yet
    // holds 0 but already stands for one row in the totals.
    const int64_t change = static_cast<int64_t>(count) - counted(line);
    if (change) {
        extraRows += change;
        if (index < scrollLine) extraAbove += change;
        rowBarStale = true;
        rowsChanged = line;
    }
    line->rows = count;
    line->rowsGeneration = layout.generation();
    return rows;
}

// Takes the line's share out of extraRows; a count of 0 or 1 had added nothing. extraAbove is left
// alone, and syncTop recounts it when the top line or its number has changed.
void TextView::forgetRows(const TextLine* line) {
    if (line && line->rows > 1) extraRows -= line->rows - 1;
}

// Rebuilds both totals in one walk over the whole list. With exact set, lines whose layout is out
// of date are laid out; otherwise they get an estimate. With lines set, the same walk also renews
// lineCount, maxWidth and scrollLine.
void TextView::recountRows(bool exact, bool lines) {
    extraRows = 0;
    extraAbove = 0;
    if (!wrapping()) return;
    const int32_t width = layout.width();
    const uint32_t generation = layout.generation();
    int32_t index = 0;
    int32_t widest = 0;
    int32_t topIndex = 0;
    for (TextLine* line = firstLine; line; line = line->next, ++index) {
        // Read before this line's own rows are added below, so extraAbove covers just the lines
        // above the top one.
        if (line == topLine) {
            extraAbove = extraRows;
            topIndex = index;
        }
        if (line->width > widest) widest = line->width;
        if (line->rowsGeneration != generation) {
            if (exact) {
                int32_t count;
                layout.rows(line, count);
                line->rows = count;
                line->rowsGeneration = generation;
            } else {
                // Rounds up: 100 columns at a wrap width of 40 give 139 / 40 = 3 rows.
                // rowsGeneration stays old on purpose, so the number remains an estimate until
                // rowsOf replaces it with the real count.
                line->rows = line->width <= width ? 1 : clamp32((static_cast<int64_t>(line->width) + width - 1) / width);
            }
        }
        extraRows += counted(line) - 1;
    }
    if (lines) {
        lineCount = index;
        maxWidth = widest;
        scrollLine = topIndex;
    }
    // topRow belongs to the line recorded in rowsTop and means nothing for another one. Recording
    // the pair afterwards tells syncTop that extraAbove is already current.
    if (rowsTop != topLine) topRow = 0;
    rowsTop = topLine;
    rowsTopIndex = scrollLine;
}

// Brings topRow and extraAbove in step with topLine and scrollLine before they are relied on. The
// walk from firstLine is costly in a long document, so it runs just when the recorded pair no
// longer matches.
void TextView::syncTop() {
    if (!topLine) return;
    if (rowsTop != topLine || rowsTopIndex != scrollLine) {
        // The edits moved the top row (lines above it came or went): count the rows above it again.
        if (rowsTop != topLine) topRow = 0;
        extraAbove = 0;
        for (TextLine* line = firstLine; line && line != topLine; line = line->next) extraAbove += counted(line) - 1;
        rowsTop = topLine;
        rowsTopIndex = scrollLine;
    }
    int32_t count;
    // Laying out the top line can leave it with fewer rows than before: with topRow 4 and a new
    // count of 3, the view falls back to row 2, the last one.
    rowsOf(topLine, scrollLine, count);
    if (topRow >= count) topRow = count - 1;
    if (topRow < 0) topRow = 0;
}

void TextView::setVerticalBar() {
    rowBarStale = false;
    SCROLLINFO si = {};
    si.cbSize = 28;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    const int32_t page = pageLines();
    // Windows limits the position to nMax - nPage + 1, which comes to totalRows() - 1 here, so the
    // last row can be scrolled to the top. With a page of 20 and 100 rows, nMax is 118 and the
    // highest position 99.
    si.nMax = clamp32(page + totalRows() - 2);
    si.nPage = static_cast<UINT>(page);
    si.nPos = clamp32(scrollRow());
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Width stays 0 when the mode is neither of the two wrapping ones. With recount set, the rows are
// counted again even if the width is the same. A document over exactLineLimit whose width merely
// changed keeps its old counts, and rowsOf corrects them line by line.
void TextView::updateWrapWidth(bool recount) {
    int32_t width = 0;
    if (wrapMode == WRAP_WINDOW) {
        // Two cells stay free at the right edge for a hanging stop and the line-end marker.
        width = pageColumns() - 2;
        if (width < 2) width = 2;
    } else if (wrapMode == WRAP_COLUMN) {
        width = wrapColumn;
    }
    const bool changed = layout.setWidth(width, tabWidth());
    if (!changed && !recount) return;
    if (!wrapping()) {
        topRow = 0;
        extraRows = extraAbove = 0;
    } else if (recount || lineCount <= exactLineLimit) {
        recountRows(lineCount <= exactLineLimit);
    }
    if (!hwnd) return;
    InvalidateRect(hwnd, nullptr, TRUE);
    // The caret's row has moved with the rows.
    if (changed) placeCaret();
}

// An unknown mode becomes WRAP_NONE and the column is forced into its range. The column is stored
// even when nothing else changes, so it is there for a later switch to WRAP_COLUMN; it counts as a
// change just in that mode.
void TextView::setWrap(int32_t mode, int32_t column) {
    if (mode != WRAP_WINDOW && mode != WRAP_COLUMN) mode = WRAP_NONE;
    if (column < minWrapColumn) column = minWrapColumn;
    if (column > maxWrapColumn) column = maxWrapColumn;
    const bool same = mode == wrapMode && (mode != WRAP_COLUMN || column == wrapColumn);
    wrapColumn = column;
    if (same) return;
    wrapMode = mode;
    topRow = 0;
    if (!hwnd) return;
    // The new width has to be in place first: the scroll ranges, the caret position and the
    // scrolling to the caret that follow all depend on the new rows.
    updateWrapWidth(true);
    if (scrollCol) scrollColumns(-scrollCol);
    updateScrollRanges(false);
    placeCaret();
    scrollCaretIntoView();
    SendMessageW(owner, UM_VIEWOPTIONS, 0, 0);
}

// Signed distance in rows from the first visible row, negative above it. With topRow 2 in a top
// line of 5 rows, row 1 of the next line is -2 + 5 + 1 = 4. A line number past either end stops
// the walk at the last or first line.
int64_t TextView::rowsFromTop(int32_t line, int32_t row) {
    if (!topLine) return 0;
    const int64_t near = 4 * static_cast<int64_t>(pageLines()) + 64;
    const int64_t distance = static_cast<int64_t>(line) - scrollLine;
    // Nearby lines are laid out for a true answer; beyond that the stored counts do, so a distant
    // caret doesn't force the layout of everything in between. With a page of 30 lines the limit
    // is 184 lines.
    const bool exact = distance <= near && -distance <= near;
    int64_t n = -static_cast<int64_t>(topRow);
    TextLine* l = topLine;
    int32_t at = scrollLine;
    int32_t count;
    while (at < line && l->next) {
        n += exact ? (rowsOf(l, at, count), count) : counted(l);
        l = l->next;
        ++at;
    }
    while (at > line && l->prev) {
        l = l->prev;
        --at;
        n -= exact ? (rowsOf(l, at, count), count) : counted(l);
    }
    return n + row;
}

// Gives the caret's row within its line, and through rowColumn the column where that row starts. A
// column on a row break is both the end of one row and the start of the next, so caretAtRowEnd
// goes along to settle which is meant.
int32_t TextView::caretRow(int32_t& rowColumn) {
    rowColumn = 0;
    TextLine* line = lineAt(caretPos.line);
    if (!line) return 0;
    int32_t count;
    const RowStart* rows = rowsOf(line, caretPos.line, count);
    const int32_t k = RowLayout::rowOfColumn(rows, count, caretPos.column, caretAtRowEnd);
    rowColumn = rows[k].column;
    return k;
}

// Finds the row offset rows away from the first visible one, stopping at the first or last row of
// the document. The result is null just when there is no top line. With topRow 1, offset 3 and a
// top line of 2 rows, r starts at 4 and becomes row 2 of the next line.
TextLine* TextView::rowAt(int64_t offset, int32_t& index, int32_t& row) {
    TextLine* line = topLine;
    index = scrollLine;
    row = 0;
    if (!line) return nullptr;
    int64_t r = topRow + offset;
    int32_t count;
    if (r >= 0) {
        for (;;) {
            rowsOf(line, index, count);
            if (r < count) break;
            if (!line->next) {
                r = count - 1;
                break;
            }
            r -= count;
            line = line->next;
            ++index;
        }
    } else {
        for (;;) {
            if (!line->prev) {
                r = 0;
                break;
            }
            line = line->prev;
            --index;
            rowsOf(line, index, count);
            // A negative r counts back from this line's end: -1 plus a count of 3 is row 2, its
            // last.
            r += count;
            if (r >= 0) break;
        }
    }
    row = static_cast<int32_t>(r);
    return line;
}

void TextView::scrollRows(int64_t delta) {
    if (delta == 0 || !topLine) return;
    syncTop();
    const int32_t page = pageLines();
    // Short moves lay out the lines they cross; far jumps step over them by their stored counts,
    // which keeps dragging through a large document quick.
    const bool exact = delta <= 4 * static_cast<int64_t>(page) + 64 && -delta <= 4 * static_cast<int64_t>(page) + 64;
    const int64_t before = scrollRow();
    int32_t count;
    if (delta > 0) {
        int64_t left = delta;
        for (;;) {
            const int32_t n = exact ? (rowsOf(topLine, scrollLine, count), count) : counted(topLine);
            const int64_t below = n - 1 - topRow;
            if (left <= below) {
                topRow += static_cast<int32_t>(left);
                break;
            }
            if (!topLine->next) {
                topRow = n - 1;
                break;
            }
            // The extra 1 is the step onto the next line's first row. With 3 rows, topRow 1 and 4
            // rows left to go, one row lies below, so 2 remain after the step.
            left -= below + 1;
            extraAbove += n - 1;
            topLine = topLine->next;
            ++scrollLine;
            topRow = 0;
        }
    } else {
        int64_t left = -delta;
        for (;;) {
            if (left <= topRow) {
                topRow -= static_cast<int32_t>(left);
                break;
            }
            if (!topLine->prev) {
                topRow = 0;
                break;
            }
            left -= topRow + 1;
            TextLine* up = topLine->prev;
            // The index is below scrollLine, so rowsOf first corrects extraAbove for this line;
            // taking off n - 1 afterwards removes exactly the share it held.
            const int32_t n = exact ? (rowsOf(up, scrollLine - 1, count), count) : counted(up);
            extraAbove -= n - 1;
            topLine = up;
            --scrollLine;
            topRow = n - 1;
        }
    }
    rowsTop = topLine;
    rowsTopIndex = scrollLine;
    // A far jump counted lines it did not lay out: the top line is laid out now.
    rowsOf(topLine, scrollLine, count);
    if (topRow >= count) topRow = count - 1;
    const int64_t applied = scrollRow() - before;
    if (applied == 0 && exact) return;
    setVerticalBar();
    if (exact && applied < page && -applied < page) {
        RECT uncovered = {};
        ScrollWindowEx(hwnd, 0, clamp32(-applied * lineHeight()), nullptr, nullptr, nullptr, &uncovered, 0);
        InvalidateRect(hwnd, &uncovered, TRUE);
    } else {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    placeCaret();
}

// Rows count from the first visible one and toRow is exclusive: rows 2 to 5 at a height of 16
// cover pixels 32 to 80. The clipping is done in 64 bits, before the values are narrowed for the
// RECT.
void TextView::invalidateRows(int64_t fromRow, int64_t toRow) {
    const int64_t h = lineHeight();
    int64_t top = fromRow * h;
    int64_t bottom = toRow * h;
    if (top >= clientHeight || bottom <= 0) return;
    if (top < 0) top = 0;
    if (bottom > clientHeight) bottom = clientHeight;
    RECT r = {0, static_cast<LONG>(top), clientWidth, static_cast<LONG>(bottom)};
    InvalidateRect(hwnd, &r, TRUE);
}

// Moves the caret by rows of the grid rather than by lines. False means that the key isn't one of
// these, or that the caret has no line, and nothing has moved.
bool TextView::rowKey(WPARAM key, bool extend) {
    TextLine* line = lineAt(caretPos.line);
    if (!line) return false;
    int32_t count;
    const RowStart* rows = rowsOf(line, caretPos.line, count);
    const int32_t k = RowLayout::rowOfColumn(rows, count, caretPos.column, caretAtRowEnd);
    const int32_t rowEnd = k + 1 < count ? rows[k + 1].column : line->width;
    int64_t step = 0;
    switch (key) {
        case VK_UP: step = -1; break;
        case VK_DOWN: step = 1; break;
        case VK_PRIOR: step = -static_cast<int64_t>(pageLines()); break;
        case VK_NEXT: step = pageLines(); break;
        case VK_HOME: {
            // The start of the row, and from there the start of the line.
            const int32_t target = caretPos.column != rows[k].column ? rows[k].column : 0;
            moveCaret(target - caretPos.column, 0, true, extend);
            return true;
        }
        case VK_END: {
            // The end of the row, and from there the end of the line.
            if (k + 1 < count && !(caretPos.column == rowEnd && caretAtRowEnd)) {
                wantRowEnd = true;
                moveCaret(rowEnd - caretPos.column, 0, false, extend);
            } else {
                moveCaret(33554432, 0, false, extend);
            }
            return true;
        }
        default: return false;
    }
    // The same column of the row `step` rows away, kept to that row.
    const int32_t x = caretPos.column - rows[k].column;
    TextLine* target = line;
    int32_t index = caretPos.line;
    // Counted from the first row of target, so it may fall outside that line until the loops below
    // settle it. From row 2, three rows up gives -1, which becomes row 3 of a previous line with 4
    // rows.
    int64_t row = k + step;
    if (step > 0) {
        for (;;) {
            int32_t n;
            rowsOf(target, index, n);
            if (row < n) break;
            if (!target->next) {
                row = n - 1;
                break;
            }
            row -= n;
            target = target->next;
            ++index;
        }
    } else {
        while (row < 0) {
            if (!target->prev) {
                row = 0;
                break;
            }
            target = target->prev;
            --index;
            int32_t n;
            rowsOf(target, index, n);
            row += n;
        }
    }
    int32_t n;
    const RowStart* to = rowsOf(target, index, n);
    const int32_t r = static_cast<int32_t>(row);
    int32_t column = to[r].column + x;
    // The target row is too short for this offset. With x 25 in a row spanning columns 20 to 40,
    // column 45 is cut to 40, and wantRowEnd keeps the caret at the end of this row instead of the
    // start of the next.
    if (r + 1 < n && column >= to[r + 1].column) {
        column = to[r + 1].column;
        wantRowEnd = true;
    }
    moveCaret(column - caretPos.column, index - caretPos.line, false, extend);
    return true;
}

TextPos TextView::rowCellAt(int32_t x, int32_t y, bool& atRowEnd) {
    atRowEnd = false;
    const int32_t h = lineHeight();
    // Rows above the window count from -1 (the division rounds toward minus infinity here).
    const int64_t offset = y >= 0 ? y / h : -((static_cast<int64_t>(-y) + h - 1) / h);
    int32_t index, row;
    TextLine* line = rowAt(offset, index, row);
    TextPos p = caretPos;
    if (!line) return p;
    int32_t count;
    const RowStart* rows = rowsOf(line, index, count);
    const int32_t cell = cellWidth();
    // Half a cell is added so that the caret goes to the nearer cell edge: in a cell 8 wide, x = 3
    // stays before the character and x = 4 goes after it.
    int64_t column = static_cast<int64_t>(rows[row].column) + (x + cell / 2) / cell + scrollCol;
    if (column < rows[row].column) column = rows[row].column;
    if (row + 1 < count && column >= rows[row + 1].column) {
        column = rows[row + 1].column;
        atRowEnd = true;
    }
    p.column = clamp32(column);
    p.line = index;
    return p;
}

void TextView::mouseToRow(int32_t x, int32_t y, bool extend) {
    bool atRowEnd;
    const TextPos p = rowCellAt(x, y, atRowEnd);
    // Set before the move, as in rowKey, because the column alone can't tell the end of a row from
    // the start of the next. It is also cleared here when the point isn't past a row's end.
    wantRowEnd = atRowEnd;
    moveCaret(p.column - caretPos.column, p.line - caretPos.line, false, extend);
}

void TextView::paintRows(HDC dc, const PAINTSTRUCT& ps) {
    syncTop();
    const int32_t cell = cellWidth();
    const int32_t height = lineHeight();
    TextPos start, end;
    const bool selection = orderedSelection(start, end);
    DrawPos pos;
    pos.y = 0;
    pos.right = ps.rcPaint.right;
    const int32_t bottom = ps.rcPaint.bottom;
    int32_t index = scrollLine;
    int32_t k = topRow;
    // Only the top line starts at topRow; k goes back to 0 for the lines after it.
    for (TextLine* line = topLine; line; line = line->next, ++index, k = 0) {
        int32_t count;
        const RowStart* rows = rowsOf(line, index, count);
        for (; k < count; ++k) {
            const bool last = k + 1 == count;
            const int32_t from = rows[k].index;
            const int32_t to = last ? line->length : rows[k + 1].index;
            if (pos.y + height <= ps.rcPaint.top) {
                pos.y += height;
                continue;
            }
            ++rowsPainted;
            // drawRow places characters by their column in the whole line, so the origin moves
            // left by the row's first column. For a row starting at column 80 with cells 8 wide
            // and no scrolling, it is -640, which puts column 80 at x = 0.
            pos.originX = -(scrollCol + rows[k].column) * cell;
            drawRow(line, from, rows[k].column, to, last, dc, style, pos);
            if (selection && index >= start.line && index <= end.line) {
                // The selected columns of this row; the line-end cell of the last row stands for the
                // selected line break.
                const int64_t rowLeft = rows[k].column;
                const int64_t rowRight = last ? static_cast<int64_t>(line->width) + (line->next ? 1 : 0) : rows[k + 1].column;
                // The selection is cut to this line first and to this row next. Columns 30 to 50
                // selected, in a row spanning 40 to 80, leave 40 to 50, the row's first ten cells.
                // The inversion works on the pixels already there, so it must follow drawRow.
                int64_t left = index == start.line ? start.column : 0;
                int64_t right = index == end.line ? end.column : static_cast<int64_t>(line->width) + (line->next ? 1 : 0);
                if (left < rowLeft) left = rowLeft;
                if (right > rowRight) right = rowRight;
                int64_t l = (left - rowLeft - scrollCol) * cell;
                int64_t r = (right - rowLeft - scrollCol) * cell;
                if (l < 0) l = 0;
                if (r > clientWidth) r = clientWidth;
                if (left < right && r > l) PatBlt(dc, static_cast<int>(l), pos.y, static_cast<int>(r - l), height, DSTINVERT);
            }
            pos.y += height;
            if (pos.y >= bottom) {
                // Both ways out flush the bar, since the rowsOf calls above may have changed the
                // row total and marked it stale.
                flushRowBar();
                return;
            }
        }
    }
    flushRowBar();
}
