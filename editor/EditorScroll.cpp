// Scrolling: the top row and the first column shown, the scroll bars, and keeping the caret and
// the composition in view.
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorImpl.h"
#include "editor/LineGutter.h"

void EditorWidget::Impl::updateScrollBars() {
    syncingBars = true;
    const int64_t lines = doc.lineCount();
    QScrollBar* v = q->verticalScrollBar();
    // Without wrapping the bar counts rows, with wrapping lines (the rows of lines not shown are
    // never counted): its value is the top line either way.
    const int64_t vmax = rowWidth() == 0 ? std::max<int64_t>(0, lines - pageRows()) : lines - 1;
    v->setRange(0, static_cast<int>(std::min<int64_t>(vmax, INT32_MAX)));
    v->setPageStep(pageRows());
    v->setSingleStep(1);
    v->setValue(static_cast<int>(std::min<int64_t>(top.line, INT32_MAX)));
    QScrollBar* h = q->horizontalScrollBar();
    if (rowWidth() == 0) {
        h->setRange(0, std::max(0, maxWidth + 1 - pageColumns()));
        h->setPageStep(pageColumns());
        h->setSingleStep(1);
        h->setValue(scrollCol);
    } else {
        h->setRange(0, 0);
    }
    syncingBars = false;
    const int32_t margin = gutterWidth();
    if (q->viewportMargins().left() != margin) q->setViewportMargins(margin, 0, 0, 0);
    if (gutter) {
        const QRect vr = q->viewport()->geometry();
        gutter->setGeometry(vr.left() - margin, vr.top(), margin, vr.height());
        gutter->setVisible(numbers);
    }
}

void EditorWidget::Impl::scrollTo(RowRef row) {
    if (row == top) return;
    // A move by less than a page moves the pixels of the rows that stay in view, and only the rows
    // that come in are painted (where a row is a whole number of pixels high).
    const int32_t page = pageRows();
    const int64_t delta = rowsBetween(top, row, page + 1);
    top = row;
    if (delta != 0 && std::abs(delta) < page && lineH == std::round(lineH)) {
        const int32_t dy = static_cast<int32_t>(-delta * lineH);
        q->viewport()->scroll(0, dy, q->viewport()->rect());
        if (gutter && gutter->isVisible()) gutter->scroll(0, dy, gutter->rect());
        if (!syncingBars) {
            syncingBars = true;
            q->verticalScrollBar()->setValue(static_cast<int>(std::min<int64_t>(top.line, INT32_MAX)));
            syncingBars = false;
        }
        q->updateMicroFocus();
        return;
    }
    if (!syncingBars) {
        syncingBars = true;
        q->verticalScrollBar()->setValue(static_cast<int>(std::min<int64_t>(top.line, INT32_MAX)));
        syncingBars = false;
    }
    q->viewport()->update();
    if (gutter) gutter->update();
    q->updateMicroFocus();
}

void EditorWidget::Impl::scrollRows(int64_t delta) { scrollTo(rowsFrom(top, delta)); }

void EditorWidget::Impl::setScrollColumn(int32_t column) {
    if (column < 0) column = 0;
    if (column == scrollCol) return;
    scrollCol = column;
    if (!syncingBars) {
        syncingBars = true;
        QScrollBar* h = q->horizontalScrollBar();
        if (column > h->maximum()) h->setMaximum(column);
        h->setValue(column);
        syncingBars = false;
    }
    q->viewport()->update();
    q->updateMicroFocus();
}

void EditorWidget::Impl::scrollCaretIntoView() {
    const int32_t page = pageRows();
    // The caret, and with a composition its end too, so that the whole composition is seen.
    auto bringIn = [&](RowRef r) {
        const int64_t offset = rowsBetween(top, r, page + 1);
        if (offset < 0) {
            scrollTo(r);
        } else if (offset > page - 1) {
            scrollTo(rowsFrom(r, -(page - 1)));
        }
    };
    const int32_t end = static_cast<int32_t>(caret.index + preedit.size());
    if (!preedit.isEmpty()) bringIn(rowOf(caret.line, end, false));
    bringIn(caretRow());
    if (rowWidth() != 0) {
        setScrollColumn(0);
        return;
    }
    const LineLayout& l = layoutOf(caret.line);
    const int32_t columns = pageColumns();
    auto columnIn = [&](int32_t column) {
        if (column < scrollCol) {
            setScrollColumn(column);
        } else if (column > scrollCol + columns - 1) {
            setScrollColumn(column - columns + 1);
        }
    };
    if (!preedit.isEmpty()) columnIn(columnOf(l.text, end, tabWidth) + 1);
    columnIn(columnOf(l.text, caretShownIndex(), tabWidth));
}
