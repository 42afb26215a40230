// The widget itself: its parts, the calls of its owner, and the document's changes.
#include "editor/EditorWidget.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <algorithm>

#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorAccessible.h"
#include "editor/EditorImpl.h"
#include "editor/LineGutter.h"

namespace {
// The zoom sizes, all even so that a cell is exactly half the font height.
const int32_t zoomSizes[] = {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72};
constexpr int32_t zoomSizeCount = sizeof zoomSizes / sizeof zoomSizes[0];
}  // namespace

EditorWidget::Impl::Impl(EditorWidget* owner) : q(owner) { doc.addListener(this); }

// Runs before the members are destroyed, so the listener is taken off while this object is still
// whole.
EditorWidget::Impl::~Impl() { doc.removeListener(this); }

// Brings the view's state back in line with the text before anything is repainted: positions are
// reset or clamped first, then the bars, then the dirty rows, and last the accessibility event.
void EditorWidget::Impl::documentChanged(const DocumentChange& change) {
    const int64_t lines = doc.lineCount();
    int64_t first = change.firstLine, last = change.firstLine + change.addedLines;
    if (change.reset) {
        first = 0;
        last = lines - 1;
        maxWidth = 0;
        caret = anchor = TextPosition{};
        caretAtRowEnd = false;
        box = false;
        top = RowRef{};
        scrollCol = 0;
        preedit.clear();
        preeditFormats.clear();
        toldCaret = toldAnchor = TextPosition{-1, -1};  // of another text: everything is painted
    }
    const int32_t widestBefore = maxWidth;
    // The widest line so far and the changed ones (only those the document names, when it does).
    maxWidth = change.lines && !change.reset ? doc.widestLine(*change.lines, tabWidth, maxWidth)
                                             : doc.widestLine(first, last, tabWidth, maxWidth);
    const bool barsChanged = change.reset || change.addedLines != change.removedLines || maxWidth != widestBefore;
    // An edit made by someone else may leave the caret, the selection or the top row off the text.
    caret = doc.clamp(caret);
    anchor = doc.clamp(anchor);
    if (top.line >= lines) top = RowRef{lines - 1, 0};
    // The changed line may now have fewer rows, so a row number kept from before could point past
    // its end.
    if (top.row > 0 && top.line >= first && top.line <= last) top.row = 0;
    if (barsChanged) updateScrollBars();
    // The edited lines; when lines came or went, or rows may have, everything below them too.
    if (change.reset || change.addedLines != change.removedLines) {
        updateLines(first, -1);
    } else if (first == last && updateEditedRow(first)) {
    } else if (rowWidth() != 0) {
        updateLines(first, -1);
    } else {
        updateLines(first, last);
    }
    editFrom = TextPosition{-1, -1};
    if (QAccessible::isActive()) {
        QAccessibleEvent event(q, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&event);
    }
    // Only a reset is announced from here. Commands such as undo and redo select and emit
    // undoStateChanged themselves once the document has changed.
    if (change.reset) {
        notify();
        emit q->undoStateChanged();
    }
}

void EditorWidget::Impl::cleanChanged(bool clean) { emit q->modifiedChanged(!clean); }

EditorWidget::EditorWidget(QWidget* parent) : QAbstractScrollArea(parent), d(std::make_unique<Impl>(this)) {
    installEditorAccessibleFactory();
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // The paint pass fills what it paints: Qt may then move the pixels of a row for an edit.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::NoFrame);
    // Must exist before updateScrollBars below, which gives it its place and visibility.
    d->gutter = new LineGutter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The bar's value is a line, so a move by the user lands on that line's first row.
        // syncingBars is set while the code itself moves the bar, which keeps this from calling
        // scrollTo again.
        if (!d->syncingBars) d->scrollTo(RowRef{std::min<int64_t>(value, d->doc.lineCount() - 1), 0});
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!d->syncingBars) d->setScrollColumn(value);
    });
    d->updateMetrics();
    d->updateScrollBars();
    connect(this, &EditorWidget::caretMoved, this, [this] { d->updateBrackets(); });
}

// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it.
EditorWidget::~EditorWidget() = default;

Document& EditorWidget::document() { return d->doc; }
const Document& EditorWidget::document() const { return d->doc; }

TextPosition EditorWidget::caret() const { return d->caret; }
TextPosition EditorWidget::anchor() const { return d->anchor; }
bool EditorWidget::hasSelection() const {
    if (!d->box) return d->hasSelection();
    const ::Box b = d->currentBox();
    // A box of no width selects nothing, however many rows it spans.
    return b.left != b.right;
}

std::u16string EditorWidget::selectedText() const {
    TextPosition from, to;
    d->ordered(from, to);
    return d->doc.text(from, to);
}

void EditorWidget::setSelection(TextPosition anchor, TextPosition caret) { d->select(anchor, caret); }

void EditorWidget::goToLine(int64_t number) {
    // Numbers outside the text go to the nearest line: 0 gives the first line, and one past the
    // end gives the last.
    const int64_t line = std::clamp<int64_t>(number - 1, 0, d->doc.lineCount() - 1);
    d->moveTo(TextPosition{line, 0}, false);
}

int32_t EditorWidget::caretColumn() const {
    // Measured on the document's text, not the shown text, so a composition in progress does not
    // count.
    const std::u16string text = d->doc.lineText(d->caret.line);
    return columnOf(text, d->caret.index, d->tabWidth);
}

QRect EditorWidget::selectionRect() const {
    if (!d->hasSelection()) return caretRect().translated(viewport()->pos());
    TextPosition from, to;
    d->ordered(from, to);
    // From the first cell of the selection to the last, over every row between (the rows past the
    // viewport's edges count as its edges).
    const QRectF first = d->cellRectF(from), last = d->cellRectF(to, true);
    QRectF r(first.topLeft(), QPointF(last.left(), last.bottom()));
    // A selection over several rows takes the full viewport width, since its middle rows may reach
    // farther than either end.
    if (last.top() > first.top()) r = QRectF(0, first.top(), viewport()->width(), last.bottom() - first.top());
    const QRectF shown(0, 0, viewport()->width(), viewport()->height());
    // One row is kept above and below the viewport, so even a huge selection gives a rectangle at
    // most two rows taller than it.
    r = r.intersected(shown.adjusted(0, -d->lineH, 0, d->lineH));
    return r.toAlignedRect().translated(viewport()->pos());
}

QRect EditorWidget::caretRect() const { return d->caretRectF().toAlignedRect(); }

TextPosition EditorWidget::positionAt(QPoint viewportPoint) const {
    bool atRowEnd = false;
    // The row-end flag is dropped: at a wrap boundary the index alone does not tell which of the
    // two rows was hit.
    return d->positionAt(QPointF(viewportPoint), atRowEnd);
}

QString EditorWidget::preeditText() const { return d->preedit; }

void EditorWidget::undo() {
    TextPosition from, to;
    // When there is nothing to undo, the selection stays as it is and no signal goes out.
    if (!d->doc.undo(from, to)) return;
    d->select(from, to);
    emit undoStateChanged();
}

void EditorWidget::redo() {
    TextPosition from, to;
    if (!d->doc.redo(from, to)) return;
    d->select(from, to);
    emit undoStateChanged();
}

bool EditorWidget::canUndo() const { return d->doc.canUndo(); }
bool EditorWidget::canRedo() const { return d->doc.canRedo(); }

void EditorWidget::cut() {
    if (!hasSelection()) return;
    d->copyTo(QClipboard::Clipboard);
    // The copy comes first, while the selection still exists. When deleteInBox returns false, the
    // ordinary selection is removed instead.
    if (!d->deleteInBox(false)) d->removeSelection();
}

void EditorWidget::copy() { d->copyTo(QClipboard::Clipboard); }
void EditorWidget::paste() { d->pasteFrom(QClipboard::Clipboard); }
void EditorWidget::deleteSelection() {
    if (d->box) {
        if (hasSelection()) d->deleteInBox(false);
        // With a box active the ordinary removal is never reached, even when the box has no width
        // and nothing is deleted.
        return;
    }
    d->removeSelection();
}

void EditorWidget::selectAll() {
    d->endBox();
    // The anchor goes to the end and the caret to the start, so scrolling the caret into view
    // shows the beginning of the text.
    d->anchor = d->doc.end();
    d->caret = TextPosition{};
    d->caretAtRowEnd = false;
    d->doc.breakRun();
    d->scrollCaretIntoView();
    d->notify();
}

void EditorWidget::setWrap(Wrap mode, int32_t column) {
    // Clamped before the comparison, so asking for 2000 when 1000 is already set changes nothing.
    column = std::clamp(column, 8, 1000);
    if (mode == d->wrap && column == d->wrapColumn) return;
    d->wrap = mode;
    d->wrapColumn = column;
    // Row numbers within a line mean nothing at another wrap width; the top line itself is kept.
    d->top.row = 0;
    d->scrollCol = 0;
    d->layoutChanged();
    d->updateScrollBars();
    d->scrollCaretIntoView();
    d->notify();
}

EditorWidget::Wrap EditorWidget::wrapMode() const { return d->wrap; }
int32_t EditorWidget::wrapColumn() const { return d->wrapColumn; }

void EditorWidget::setLineNumbers(bool on) {
    if (on == d->numbers) return;
    d->numbers = on;
    // Comes before layoutChanged because it sets the viewport's left margin for the gutter, and
    // with it the width that window wrapping depends on.
    d->updateScrollBars();
    d->layoutChanged();
}

bool EditorWidget::lineNumbers() const { return d->numbers; }

void EditorWidget::setMarkers(bool tabs, bool lineEnds, bool endOfFile) {
    d->tabMarks = tabs;
    d->lineEndMarks = lineEnds;
    d->eofMark = endOfFile;
    viewport()->update();
}

bool EditorWidget::tabMarkers() const { return d->tabMarks; }
bool EditorWidget::lineEndMarkers() const { return d->lineEndMarks; }
bool EditorWidget::endOfFileMarker() const { return d->eofMark; }

// Affects only how line ends are marked; the document's text is not touched.
void EditorWidget::setNewlineKind(int kind) {
    d->newline = kind;
    viewport()->update();
}

int EditorWidget::newlineKind() const { return d->newline; }

int32_t EditorWidget::fontHeight() const { return d->fontHeight; }

void EditorWidget::setFontHeight(int32_t height) {
    // Clearing the lowest bit rounds down to an even height, so 15 becomes 14. Both limits are
    // even, so the result stays in range.
    height = std::clamp(height, minFontHeight, maxFontHeight) & ~1;
    if (height == d->fontHeight) return;
    d->fontHeight = height;
    // The new cell size has to be in place first: the bars and the scrolling below count in rows
    // and columns.
    d->updateMetrics();
    d->scrollCol = 0;
    d->updateScrollBars();
    d->scrollCaretIntoView();
    d->notify();
    emit fontHeightChanged(height);
}

void EditorWidget::zoom(int32_t steps) {
    const int32_t current = d->fontHeight;
    int32_t at = 0;  // the largest size not above the current one
    while (at + 1 < zoomSizeCount && zoomSizes[at + 1] <= current) ++at;
    // From 20, one step down gives 18. From 22, at is also the index of 20, so one step down must
    // stop at 20 and one step up gives 24.
    int32_t target = at + steps;
    // Between two sizes, the smaller one is the first step down.
    if (steps < 0 && zoomSizes[at] < current) ++target;
    setFontHeight(zoomSizes[std::clamp(target, 0, zoomSizeCount - 1)]);
}

void EditorWidget::setTabWidth(int32_t cells) {
    cells = std::clamp(cells, 1, 32);
    if (cells == d->tabWidth) return;
    d->tabWidth = cells;
    d->layoutChanged();
    d->updateScrollBars();
}

int32_t EditorWidget::tabWidth() const { return d->tabWidth; }

void EditorWidget::setFontFamily(const QString& family) {
    // An empty name is ignored and does not bring back a default.
    if (family.isEmpty() || family == d->fontFamily) return;
    d->fontFamily = family;
    d->updateMetrics();
    d->updateScrollBars();
    d->scrollCaretIntoView();
    d->notify();
}

QString EditorWidget::fontFamily() const { return d->fontFamily; }
qreal EditorWidget::cellWidth() const { return d->cellW; }
qreal EditorWidget::rowHeight() const { return d->lineH; }
int64_t EditorWidget::topLine() const { return d->top.line; }
int32_t EditorWidget::topRowInLine() const { return d->top.row; }
int32_t EditorWidget::firstColumn() const { return d->scrollCol; }

void EditorWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Only window wrapping takes its row width from the viewport; the other modes keep their
    // layouts on a resize.
    if (d->wrap == Wrap::Window) d->layoutChanged();
    d->updateScrollBars();
}

void EditorWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    d->restartBlink();
    viewport()->update();
}

void EditorWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Only the timer stops; caretShown keeps its last value.
    d->blink.stop();
    viewport()->update();
}

void EditorWidget::timerEvent(QTimerEvent* event) {
    // Timers other than the caret's belong to the base class.
    if (event->timerId() != d->blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    d->caretShown = !d->caretShown;
    // Each blink repaints just the caret's cell, with two pixels more on either side.
    viewport()->update(d->caretRectF().toAlignedRect().adjusted(-2, 0, 2, 0));
}

void EditorWidget::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
        // The gutter is a widget of its own, so updating the viewport does not repaint it.
        d->gutter->update();
    }
}

// The bars count lines and columns, not pixels: their moves come to scrollTo and setScrollColumn,
// which repaint what they must.
void EditorWidget::scrollContentsBy(int, int) {}

// Refusing the focus move makes Qt pass Tab and Backtab on as key presses, so they can be used for
// editing.
bool EditorWidget::focusNextPrevChild(bool) { return false; }
