// Scroll bars, scrolling by columns and lines, and the invalidation of changed cells.
#include "view/TextView.h"

namespace {
// Keeps the top of the view, scrollLine with topLine vertically and scrollCol horizontally, in
// step with the scroll bars and the pixels in the window. Scrolling by columns or lines limits the
// move, stores the new position, shifts the pixels already drawn and invalidates the strip that
// comes free. Following the caret turns a caret outside the page into such moves. The invalidation
// methods map document positions to client pixels through the same top position. With wrapping on,
// vertical work is counted in rows instead of lines.
int32_t counted(const TextLine* line) { return line->rows > 0 ? line->rows : 1; }
}  // namespace

void TextView::updateScrollRanges(bool recount) {
    if (recount && wrapping()) {
        // The same walk counts the rows.
        recountRows(lineCount <= 4096, true);
    } else if (recount) {
        // One walk gives the line count, the widest line and the index of topLine. Taking
        // scrollLine from the pointer keeps the two in agreement when lines were added or removed
        // above the top.
        int32_t count = 0;
        int32_t widest = 0;
        int32_t topIndex = 0;
        for (TextLine* line = firstLine; line; line = line->next) {
            if (line == topLine) topIndex = count;
            if (line->width > widest) widest = line->width;
            ++count;
        }
        lineCount = count;
        maxWidth = widest;
        scrollLine = topIndex;
    }
    if (wrapping()) {
        syncTop();
        setVerticalBar();
    }
    if (gutter) syncGutter();
    SCROLLINFO si = {};
    si.cbSize = 28;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    const int32_t pageHeight = pageLines();
    // The largest position a scroll bar reaches is nMax - nPage + 1, here lineCount - 1, so the
    // last line can be scrolled up to the top. With 10 lines and a page of 4, nMax is 12 and the
    // last position 9.
    si.nMax = pageHeight + lineCount - 2;
    si.nPage = static_cast<UINT>(pageHeight);
    si.nPos = scrollLine;
    // With wrapping on, setVerticalBar has already set this bar in rows, and line numbers must not
    // overwrite it.
    if (!wrapping()) SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    // Rows are at most a cell wider than the wrap width (a hanging stop, the line-end marker).
    si.nMax = wrapping() && maxWidth > layout.width() + 1 ? layout.width() + 1 : maxWidth;
    si.nPage = static_cast<UINT>(pageColumns());
    si.nPos = scrollCol;
    SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
}

void TextView::scrollColumns(int32_t delta) {
    if (delta == 0) return;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(hwnd, SB_HORZ, &si);
    // Limits come from the bar itself, so updateScrollRanges must have run after the last change
    // of width. With nMax 100 and a page of 80, the last column is 21. The sums are 64-bit because
    // scrollCol plus a large delta could overflow 32 bits.
    const int64_t last = static_cast<int64_t>(si.nMax) - static_cast<int64_t>(si.nPage) + 1;
    int64_t pos = static_cast<int64_t>(scrollCol) + delta;
    // The upper bound first, then the lower: a page wider than every line keeps column 0.
    if (pos > last) pos = last;
    if (pos < 0) pos = 0;
    const int32_t applied = static_cast<int32_t>(pos) - scrollCol;
    if (applied == 0) return;
    scrollCol = static_cast<int32_t>(pos);
    SetScrollPos(hwnd, SB_HORZ, scrollCol, TRUE);
    RECT uncovered = {};
    // The content moves against the scroll direction, hence the minus sign. With no flags the call
    // only reports the uncovered area, which is invalidated below.
    ScrollWindowEx(hwnd, -applied * cellWidth(), 0, nullptr, nullptr, nullptr, &uncovered, 0);
    // The caret's pixel position is derived from scrollCol, so this has to follow its update.
    placeCaret();
    InvalidateRect(hwnd, &uncovered, TRUE);
}

void TextView::scrollLines(int32_t delta) {
    if (wrapping()) {
        scrollRows(delta);
        return;
    }
    if (delta == 0 || !topLine) return;
    int32_t applied = 0;
    if (delta > 0) {
        // The list is walked one node at a time and stops at either end of the document, so
        // applied can be smaller than delta. Only applied goes into scrollLine, which keeps it the
        // index of topLine.
        while (applied < delta && topLine->next) {
            topLine = topLine->next;
            ++applied;
        }
    } else {
        while (applied > delta && topLine->prev) {
            topLine = topLine->prev;
            --applied;
        }
    }
    if (applied == 0) return;
    scrollLine += applied;
    SetScrollPos(hwnd, SB_VERT, scrollLine, TRUE);
    RECT uncovered = {};
    ScrollWindowEx(hwnd, 0, -applied * lineHeight(), nullptr, nullptr, nullptr, &uncovered, 0);
    placeCaret();
    InvalidateRect(hwnd, &uncovered, TRUE);
}

// Jumps straight to a distant line instead of walking to it from topLine; `line` must be the node
// at `index`. Targets from two pages above the top to three pages below it are left alone.
void TextView::scrollFarTo(TextLine* line, int32_t index) {
    if (!line) return;
    const int32_t page = pageLines() > 0 ? pageLines() : 1;
    if (index >= static_cast<int64_t>(scrollLine) - 2 * page && index <= static_cast<int64_t>(scrollLine) + 3 * page) return;
    // A target above becomes the top row, one below the last row of the page. With a page of 20,
    // scrollLine 0 and index 500, top is 481 and the walk back takes 19 steps.
    int32_t top = index < scrollLine ? index : index - page + 1;
    if (top < 0) top = 0;
    TextLine* t = line;
    for (int32_t i = index; i > top && t->prev; --i) t = t->prev;
    topLine = t;
    scrollLine = top;
    SetScrollPos(hwnd, SB_VERT, scrollLine, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void TextView::scrollCaretIntoView() {
    const int32_t pageWidth = pageColumns();
    if (wrapping()) {
        int32_t rowColumn;
        const int32_t row = caretRow(rowColumn);
        // Within a wrapped row the caret's horizontal place is its column less the column where
        // the row starts.
        const int32_t x = caretPos.column - rowColumn;
        if (x < scrollCol) {
            scrollColumns(x - scrollCol);
        } else if (x > scrollCol + pageWidth) {
            // With scrollCol 0 and a page of 80, a caret at 81 scrolls by 2 and lands on cell 79
            // of the page. A caret at exactly 80 does not scroll.
            scrollColumns(x - pageWidth - scrollCol + 1);
        }
        const int64_t offset = rowsFromTop(caretPos.line, row);
        const int32_t pageHeight = pageLines();
        if (offset < 0) {
            scrollRows(offset);
        } else if (offset > pageHeight - 1) {
            scrollRows(offset - pageHeight + 1);
        }
        flushRowBar();
        return;
    }
    if (caretPos.column < scrollCol) {
        scrollColumns(caretPos.column - scrollCol);
    } else if (caretPos.column > scrollCol + pageWidth) {
        scrollColumns(caretPos.column - pageWidth - scrollCol + 1);
    }
    const int32_t pageHeight = pageLines();
    if (caretPos.line < scrollLine) {
        scrollLines(caretPos.line - scrollLine);
    } else if (caretPos.line > scrollLine + pageHeight - 1) {
        scrollLines(caretPos.line - pageHeight - scrollLine + 1);
    }
}

namespace {

// Invalidates the rectangle, clipped to the client area, unless it starts beyond it.
void invalidateClipped(HWND hwnd, int64_t left, int64_t top, int64_t right, int64_t bottom,
                       int32_t clientWidth, int32_t clientHeight) {
    // The edges come in as 64-bit values because lines far from the top give products beyond 32
    // bits. They are narrowed only after clipping.
    if (top >= clientHeight || left >= clientWidth) return;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > clientWidth) right = clientWidth;
    if (bottom > clientHeight) bottom = clientHeight;
    RECT r = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    InvalidateRect(hwnd, &r, TRUE);
}

}  // namespace

void TextView::invalidateFromLine(int32_t line) {
    if (wrapping()) {
        // A change in this line can shift all rows below it, so there is no lower limit.
        invalidateRows(rowsFromTop(line, 0), INT32_MAX);
        setVerticalBar();
        return;
    }
    const int64_t left = -static_cast<int64_t>(scrollCol) * cellWidth();
    const int64_t top = (static_cast<int64_t>(line) - scrollLine) * lineHeight();
    invalidateClipped(hwnd, left, top, clientWidth, clientHeight, clientWidth, clientHeight);
}

void TextView::invalidateToRowEnd(TextPos pos) {
    if (wrapping()) {
        // A change inside one line: its rows from the changed one down, and every row below when the
        // line now has another number of rows.
        TextLine* line = lineAt(pos.line);
        if (!line) return;
        // Read before rowsOf, so that the row count from before the change can be compared with
        // the current one. A line with no rows counted yet stands for one row.
        const int32_t before = counted(line);
        int32_t count;
        const RowStart* rows = rowsOf(line, pos.line, count);
        const bool moved = count != before || rowsChanged == line;
        // Cleared once used, otherwise the next change in this line would again repaint everything
        // below.
        rowsChanged = nullptr;
        const int32_t k = RowLayout::rowOfColumn(rows, count, pos.column, false);
        // From the row before the change: a row's end can move back when the next one changes.
        const int64_t lineTop = rowsFromTop(pos.line, 0);
        // With lineTop 10, k 3 and 5 rows, the range is 12 to 15 if the row count stayed the same.
        invalidateRows(lineTop + (k > 0 ? k - 1 : 0), moved ? INT32_MAX : lineTop + count);
        flushRowBar();
        return;
    }
    const int64_t left = (static_cast<int64_t>(pos.column) - scrollCol) * cellWidth();
    const int64_t top = (static_cast<int64_t>(pos.line) - scrollLine) * lineHeight();
    invalidateClipped(hwnd, left, top, clientWidth, top + lineHeight(), clientWidth, clientHeight);
}

void TextView::invalidateSpan(TextPos a, TextPos b) {
    if (wrapping()) {
        const TextPos& upper = a.line < b.line ? a : b;
        const TextPos& lower = a.line < b.line ? b : a;
        TextLine* line = lineAt(lower.line);
        int32_t count = 1;
        // Only the count is wanted: the span must reach past the last row of the lower line.
        if (line) rowsOf(line, lower.line, count);
        invalidateRows(rowsFromTop(upper.line, 0), rowsFromTop(lower.line, 0) + count);
        flushRowBar();
        return;
    }
    int64_t left, right, top, bottom;
    if (a.line == b.line) {
        left = a.column < b.column ? a.column : b.column;
        right = a.column < b.column ? b.column : a.column;
        top = a.line;
        bottom = a.line + 1;
    } else {
        // A span over several lines takes their full width, from column 0 to past the widest line,
        // whatever the two columns are.
        left = 0;
        right = static_cast<int64_t>(maxWidth) + 5;
        top = a.line < b.line ? a.line : b.line;
        bottom = (a.line < b.line ? b.line : a.line) + 1;
    }
    left = (left - scrollCol) * cellWidth();
    right = (right - scrollCol) * cellWidth();
    top = (top - scrollLine) * lineHeight();
    bottom = (bottom - scrollLine) * lineHeight();
    invalidateClipped(hwnd, left, top, right, bottom, clientWidth, clientHeight);
}
