// Caret movement and selection: by characters, rows, lines, words and pages.
#include <QAccessible>
#include <algorithm>
#include <QGuiApplication>
#include <QStyleHints>

#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorAccessible.h"
#include "editor/EditorImpl.h"
#include "editor/LineGutter.h"
#include "document/CaretSteps.h"
#include "document/Words.h"

// With nothing selected, caret and anchor are equal, so both results are that one position and the
// range is empty.
void EditorWidget::Impl::ordered(TextPosition& from, TextPosition& to) const {
    from = caret < anchor ? caret : anchor;
    to = caret < anchor ? anchor : caret;
}

// Each step leans on the one before: the box ends first, the position is clamped before it is
// stored, and scrolling comes before notify(), which records the caret's rectangle in viewport
// coordinates. Breaking the run makes typing after a move an undo step of its own.
void EditorWidget::Impl::moveTo(TextPosition p, bool extend, bool atRowEnd) {
    endBox();
    p = doc.clamp(p);
    caret = p;
    if (!extend) anchor = p;
    // Without wrapping there is no row boundary inside a line, so the flag is dropped.
    caretAtRowEnd = atRowEnd && rowWidth() != 0;
    doc.breakRun();
    scrollCaretIntoView();
    notify();
}

// The caret goes to `c` even when that lies before `a`; ordered() sorts the two for callers that
// need a range.
void EditorWidget::Impl::select(TextPosition a, TextPosition c) {
    endBox();
    anchor = doc.clamp(a);
    caret = doc.clamp(c);
    caretAtRowEnd = false;
    doc.breakRun();
    scrollCaretIntoView();
    notify();
}

void EditorWidget::Impl::moveHorizontally(bool forward, bool extend) {
    moveTo(forward ? nextCaretStop(doc, caret) : previousCaretStop(doc, caret), extend);
}

void EditorWidget::Impl::moveVertically(int64_t rows, bool extend) {
    const RowRef from = caretRow();
    const LineLayout& here = layoutOf(from.line);
    const int32_t column = columnOf(here.text, caretShownIndex(), tabWidth) -
                           here.rows[from.row].column;
    int64_t moved = 0;
    const RowRef to = rowsFrom(from, rows, &moved);
    if (moved == 0) {
        // Already at the first or the last row.
        moveTo(caret, extend, caretAtRowEnd);
        return;
    }
    const LineLayout& there = layoutOf(to.line);
    bool atRowEnd = false;
    const int32_t shown = indexInRow(there, to.row, there.rows[to.row].column + column, false, atRowEnd);
    // The shown index may count composition text, so it is turned back into a document index
    // first.
    moveTo(TextPosition{to.line, docIndex(to.line, shown)}, extend, atRowEnd);
}

void EditorWidget::Impl::moveHome(bool extend) {
    const RowRef r = caretRow();
    const LineLayout& l = layoutOf(r.line);
    const int32_t rowStart = l.rows[r.row].index;
    // With wrapping: the start of the row first, then of the line.
    if (rowWidth() != 0 && r.row > 0 && caret.index != rowStart) {
        // The row-end flag stays false, so the index counts as this row's start and not the end of
        // the row above. With rows starting at 0 and 80, Home from 95 goes to 80, and the next one
        // to 0.
        moveTo(TextPosition{caret.line, rowStart}, extend);
        return;
    }
    moveTo(TextPosition{caret.line, 0}, extend);
}

void EditorWidget::Impl::moveEnd(bool extend) {
    const RowRef r = caretRow();
    const LineLayout& l = layoutOf(r.line);
    if (rowWidth() != 0 && r.row + 1 < l.rowCount()) {
        const int32_t rowEnd = l.rowEnd(r.row);
        // A row's end has the same index as the next row's start, so the flag has to agree as
        // well. Once the caret stands there, another End goes on to the end of the line.
        if (!(caret.index == rowEnd && caretAtRowEnd)) {
            moveTo(TextPosition{caret.line, rowEnd}, extend, true);
            return;
        }
    }
    moveTo(TextPosition{caret.line, doc.lineLength(caret.line)}, extend);
}

TextPosition EditorWidget::Impl::wordStop(TextPosition from, bool forward) const {
    // The leading :: is needed: inside this member the plain name would find the member itself.
    return ::wordStop(doc, from, forward);
}

void EditorWidget::Impl::wordSpanAt(TextPosition p, TextPosition& start, TextPosition& end) const {
    const TextSpan span = ::wordSpanAt(doc, p);
    start = span.from;
    end = span.to;
}

void EditorWidget::Impl::lineSpanAt(int64_t line, TextPosition& start, TextPosition& end) const {
    const TextSpan span = ::lineSpanAt(doc, line);
    start = span.from;
    end = span.to;
}

void EditorWidget::Impl::selectLines(int64_t from, int64_t to) {
    const int64_t last = doc.lineCount() - 1;
    from = std::clamp<int64_t>(from, 0, last);
    to = std::clamp<int64_t>(to, 0, last);
    TextPosition s, e, s2, e2;
    lineSpanAt(std::min(from, to), s, e);
    lineSpanAt(std::max(from, to), s2, e2);
    if (to < from) {
        select(e2, s);
    } else {
        select(s, e2);
    }
}

void EditorWidget::Impl::restartBlink() {
    caretShown = true;
    // The flash time covers a full cycle, shown and hidden, so the timer runs at half of it. At
    // zero or below the caret stays steadily shown.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && q->hasFocus()) {
        blink.start(flash / 2, q);
    } else {
        blink.stop();
    }
}

void EditorWidget::Impl::updateLines(int64_t from, int64_t to) {
    // Lines that an edit took away are beyond the text now: what is left of them is its end.
    const int64_t last = doc.lineCount() - 1;
    from = std::clamp<int64_t>(from, 0, last);
    if (to >= 0) to = std::clamp<int64_t>(to, from, last);
    const int32_t page = pageRows();
    const int64_t first = rowsBetween(top, RowRef{from, 0}, page + 1);
    if (first > page) return;
    int64_t lastRow = page;
    if (to >= 0) {
        const RowRef end{to, layoutOf(to).rowCount() - 1};
        lastRow = rowsBetween(top, end, page + 1);
        if (lastRow < 0) return;
    }
    const qreal y0 = std::max<int64_t>(first, 0) * lineH;
    const qreal y1 = (std::min<int64_t>(lastRow, page) + 1) * lineH;
    q->viewport()->update(QRectF(0, y0, q->viewport()->width(), y1 - y0).toAlignedRect());
    if (gutter) gutter->update(QRectF(0, y0, gutter->width(), y1 - y0).toAlignedRect());
}

void EditorWidget::Impl::notify() {
    restartBlink();
    q->updateMicroFocus();
    const bool moved = caret != toldCaret || anchor != toldAnchor;
    const bool selection = hasSelection();
    // The old and the new caret within a line; else the rows of the old and the new caret, and of
    // whatever the selection covered or covers.
    const QRectF caretNow = caretRectF();
    // With no selection before or now, only the caret's own pixels differ, so its old and new
    // rectangles are enough.
    if (toldCaret.line == caret.line && !selection && !toldSelection && preedit.isEmpty()) {
        if (moved) q->viewport()->update(toldCaretRect.united(caretNow).adjusted(-2, 0, 2, 0).toAlignedRect());
    } else if (toldCaret.line < 0) {
        q->viewport()->update();
    } else {
        int64_t from = std::min(caret.line, toldCaret.line), to = std::max(caret.line, toldCaret.line);
        if (toldSelection) {
            from = std::min({from, toldAnchor.line});
            to = std::max({to, toldAnchor.line});
        }
        if (selection) {
            from = std::min(from, anchor.line);
            to = std::max(to, anchor.line);
        }
        if (from == to || selection || toldSelection) {
            updateLines(from, to);
        } else {
            updateLines(caret.line, caret.line);
            updateLines(toldCaret.line, toldCaret.line);
        }
    }
    // Worked out here because toldSelection is overwritten below. The told positions are stored
    // before signals go out, so a slot that moves the caret again is compared with this position.
    const bool selectionMoved = moved && (selection || toldSelection);
    toldCaret = caret;
    toldAnchor = anchor;
    toldCaretRect = caretNow;
    if (moved) {
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(q, accessibleOffset(*q, caret));
            QAccessible::updateAccessibility(&event);
            // A selection that has just vanished is reported too, as an empty range.
            if (selection || toldSelection) {
                TextPosition from, to;
                ordered(from, to);
                QAccessibleTextSelectionEvent changed(q, accessibleOffset(*q, from), accessibleOffset(*q, to));
                changed.setCursorPosition(accessibleOffset(*q, caret));
                QAccessible::updateAccessibility(&changed);
            }
        }
        emit q->caretMoved();
    }
    if (selection != toldSelection) {
        toldSelection = selection;
        emit q->selectionChanged(selection);
    }
    if (selectionMoved && selection) schedulePrimary();
}
