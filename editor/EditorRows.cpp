// Lines as shown: the composition inside the caret's line, the rows of each line at the wrap
// width, and the walk between rows and cells.
#include <cmath>

#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorImpl.h"

// Maps between document indexes, shown indexes (which count the composition inserted at the
// caret), and wrapped rows with their cell columns. layOut puts a line's shown text and row starts
// into a cache slot, and the lookups, hit tests and rectangles read that layout. A pointer goes
// from pixels to a row, then to a shown index, then to a document index; the caret's rectangle
// takes the reverse path. Rows are counted from top: with wrapping by walking line layouts,
// without it by plain line arithmetic.
void EditorWidget::Impl::shownText(int64_t line, std::u16string& out) const {
    doc.copyLine(line, out);
    if (!preedit.isEmpty() && line == caret.line)
        out.insert(static_cast<size_t>(caret.index), reinterpret_cast<const char16_t*>(preedit.utf16()),
                   static_cast<size_t>(preedit.size()));
}

// The caret's own index maps to the end of the composition: with the caret at 5 and 3 units
// composed, 4 stays 4 and 5 becomes 8.
int32_t EditorWidget::Impl::shownIndex(int64_t line, int32_t index) const {
    if (preedit.isEmpty() || line != caret.line || index < caret.index) return index;
    return index + static_cast<int32_t>(preedit.size());
}

// Indexes inside the composition collapse to the caret: with the caret at 5 and 3 units composed,
// 6 gives 5 and 9 gives 6.
int32_t EditorWidget::Impl::docIndex(int64_t line, int32_t shown) const {
    if (preedit.isEmpty() || line != caret.line || shown <= caret.index) return shown;
    const int32_t after = shown - static_cast<int32_t>(preedit.size());
    return after < caret.index ? caret.index : after;
}

const LineLayout& EditorWidget::Impl::layOut(int64_t line) const {
    // Lines a multiple of cacheSize apart share a slot, so the returned reference holds only until
    // another of them is laid out.
    CacheEntry& e = cache[static_cast<size_t>(line) % cacheSize];
    e.line = line;
    e.revision = doc.revision();
    e.generation = layoutGeneration;
    LineLayout& l = e.layout;
    shownText(line, l.text);
    const char16_t* text = l.text.data();
    const int32_t length = static_cast<int32_t>(l.text.size());
    l.width = widthOf(l.text, tabWidth);
    const int32_t width = rowWidth();
    l.rows.clear();
    if (width > 0 && l.width > width) {
        breakRows(text, length, tabWidth, width, l.rows);
    } else {
        // Even an empty line gets one row, so rows[0] can be read without a check.
        l.rows.push_back(RowStart{0, 0});
    }
    return l;
}

RowRef EditorWidget::Impl::rowOf(int64_t line, int32_t shown, bool atRowEnd) const {
    const LineLayout& l = layoutOf(line);
    int32_t r = 0;
    while (r + 1 < l.rowCount() && l.rows[r + 1].index <= shown) ++r;
    // A wrap boundary is both the end of one row and the start of the next. With rows starting at
    // 0 and 10, index 10 gives row 1, or row 0 with atRowEnd.
    if (atRowEnd && r > 0 && l.rows[r].index == shown) --r;
    return RowRef{line, r};
}

RowRef EditorWidget::Impl::caretRow() const {
    return rowOf(caret.line, caretShownIndex(), caretAtRowEnd && preedit.isEmpty());
}

RowRef EditorWidget::Impl::rowsFrom(RowRef from, int64_t delta, int64_t* moved) const {
    RowRef r = from;
    int64_t done = 0;
    const int64_t last = doc.lineCount() - 1;
    if (rowWidth() == 0) {
        int64_t to = r.line + delta;
        if (to < 0) to = 0;
        if (to > last) to = last;
        done = to - r.line;
        r = RowRef{to, 0};
    } else {
        while (done < delta) {
            if (r.row + 1 < layoutOf(r.line).rowCount()) {
                ++r.row;
            } else if (r.line < last) {
                r = RowRef{r.line + 1, 0};
            } else {
                break;
            }
            ++done;
        }
        while (done > delta) {
            if (r.row > 0) {
                --r.row;
            } else if (r.line > 0) {
                r.line -= 1;
                // Reads the line already stepped back to, so the walk enters it at its last row.
                r.row = layoutOf(r.line).rowCount() - 1;
            } else {
                break;
            }
            --done;
        }
    }
    if (moved) *moved = done;
    return r;
}

// Signed: negative when b lies above a. With wrapping, the walk gives up once n passes limit, so a
// larger result means only "farther than that".
int64_t EditorWidget::Impl::rowsBetween(RowRef a, RowRef b, int64_t limit) const {
    if (rowWidth() == 0) return b.line - a.line;
    const bool down = a.line < b.line || (a.line == b.line && a.row <= b.row);
    RowRef from = down ? a : b, to = down ? b : a;
    int64_t n = 0;
    while (from.line < to.line && n <= limit) {
        n += layoutOf(from.line).rowCount() - from.row;
        from = RowRef{from.line + 1, 0};
    }
    if (from.line == to.line) n += to.row - from.row;
    return down ? n : -n;
}

int32_t EditorWidget::Impl::indexInRow(const LineLayout& l, int32_t row, qreal column, bool nearest,
                                       bool& atRowEnd) const {
    const char16_t* text = l.text.data();
    const int32_t length = static_cast<int32_t>(l.text.size());
    const int32_t end = l.rowEnd(row);
    int32_t x = l.rows[row].column;
    int32_t i = l.rows[row].index;
    atRowEnd = false;
    while (i < end) {
        int32_t after = x;
        const int32_t next = stepChar(text, length, i, after, tabWidth);
        // For a wide character over cells 4 to 6, column 5.2 is past the middle: nearest moves on,
        // while the other mode returns this character.
        if (nearest ? column < (x + after) / 2.0 : after > column) return i;
        i = next;
        x = after;
    }
    // This index also starts the next row; the flag keeps the position on this one.
    atRowEnd = row + 1 < l.rowCount();
    return end;
}

TextPosition EditorWidget::Impl::positionAt(QPointF p, bool& atRowEnd) const {
    // floor keeps points above the viewport negative: with rows 20 high, y = -5 gives row -1,
    // where a plain cast would give 0.
    const int64_t offset = static_cast<int64_t>(std::floor(p.y() / lineH));
    const RowRef r = rowsFrom(top, offset);
    const LineLayout& l = layoutOf(r.line);
    const qreal column = p.x() / cellW + (rowWidth() == 0 ? scrollCol : 0) + l.rows[r.row].column;
    const int32_t shown = indexInRow(l, r.row, column, true, atRowEnd);
    return TextPosition{r.line, docIndex(r.line, shown)};
}

QRectF EditorWidget::Impl::caretRectF() const {
    return cellRectF(caretRow(), caretShownIndex());
}

QRectF EditorWidget::Impl::cellRectF(TextPosition p, bool atRowEnd) const {
    const int32_t shown = shownIndex(p.line, p.index);
    return cellRectF(rowOf(p.line, shown, atRowEnd), shown);
}

QRectF EditorWidget::Impl::cellRectF(RowRef r, int32_t shown) const {
    const LineLayout& l = layoutOf(r.line);
    const int32_t column = columnOf(l.text, shown, tabWidth) - l.rows[r.row].column;
    const int64_t y = rowsBetween(top, r, pageRows() + 1);
    const qreal x = (column + (rowWidth() == 0 ? l.rows[r.row].column - scrollCol : 0)) * cellW;
    int32_t cellsHere = 1;
    if (shown < static_cast<int32_t>(l.text.size())) {
        int32_t after = 0;
        stepChar(l.text.data(), static_cast<int32_t>(l.text.size()), shown, after, tabWidth);
        // The width is measured from column 0, which would be wrong for a tab, so a tab keeps one
        // cell.
        if (l.text[static_cast<size_t>(shown)] != u'\t') cellsHere = after;
    }
    return QRectF(x, static_cast<qreal>(y) * lineH, cellsHere * cellW, lineH);
}
