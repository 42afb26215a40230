// Box selection in the widget: the corners moved by Shift+Alt+arrows and by Alt+drag (or
// Ctrl+Alt+drag), and typing, Delete and BackSpace on every row of the box.
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorImpl.h"

namespace {

// The column of the character boundary after (`forward`) or before `column` in `line`; past the
// line's end the columns go on one cell at a time.
int32_t nextBoundary(std::u16string_view line, int32_t column, bool forward, int32_t tabWidth) {
    const int32_t length = static_cast<int32_t>(line.size());
    int32_t x = 0, before = 0;
    for (int32_t i = 0; i < length;) {
        int32_t after = x;
        i = stepChar(line.data(), length, i, after, tabWidth);
        if (forward && after > column) return after;
        if (!forward && x < column) before = x;
        x = after;
    }
    if (forward) return column + 1;
    return column > x ? column - 1 : before;
}

}  // namespace

void EditorWidget::Impl::setBox(BoxCorner anchorCorner, BoxCorner caretCorner) {
    const int64_t last = doc.lineCount() - 1;
    anchorCorner.line = std::clamp<int64_t>(anchorCorner.line, 0, last);
    caretCorner.line = std::clamp<int64_t>(caretCorner.line, 0, last);
    anchorCorner.column = std::max(0, anchorCorner.column);
    caretCorner.column = std::max(0, caretCorner.column);
    const bool had = q->hasSelection();
    box = true;
    boxAnchor = anchorCorner;
    boxCaret = caretCorner;
    std::u16string scratch;
    const BoxRow at = rowOfBox(doc.lineView(caretCorner.line, scratch), caretCorner.column, caretCorner.column, tabWidth);
    caret = anchor = TextPosition{caretCorner.line, at.from};
    caretAtRowEnd = false;
    doc.breakRun();
    scrollCaretIntoView();
    // The box may change where the caret stays: everything is painted again and the owner told.
    toldCaret = TextPosition{-1, -1};
    notify();
    if (q->hasSelection() != had) emit q->selectionChanged(q->hasSelection());
}

void EditorWidget::Impl::endBox() {
    if (!box) return;
    const bool had = q->hasSelection();
    box = false;
    q->viewport()->update();
    if (had && !q->hasSelection()) emit q->selectionChanged(false);
}

BoxCorner EditorWidget::Impl::cornerAt(QPointF p) const {
    bool atRowEnd = false;
    const TextPosition at = positionAt(p, atRowEnd);
    if (rowWidth() != 0) return BoxCorner{at.line, columnOf(layoutOf(at.line).text, shownIndex(at.line, at.index), tabWidth)};
    // Without wrapping the box reaches past the ends of lines: the cell boundary nearest the point.
    const int32_t column = static_cast<int32_t>(std::lround(p.x() / cellW)) + scrollCol;
    return BoxCorner{at.line, std::max(0, column)};
}

bool EditorWidget::Impl::boxKey(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (box && e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        endBox();
        return true;
    }
    if (mods != (Qt::ShiftModifier | Qt::AltModifier)) return false;
    const int k = e->key();
    if (k != Qt::Key_Left && k != Qt::Key_Right && k != Qt::Key_Up && k != Qt::Key_Down) return false;
    BoxCorner from = boxAnchor, to = boxCaret;
    if (!box) {
        from = to = BoxCorner{caret.line, columnOf(doc.lineText(caret.line), caret.index, tabWidth)};
    }
    if (k == Qt::Key_Up) {
        to.line = std::max<int64_t>(0, to.line - 1);
    } else if (k == Qt::Key_Down) {
        to.line = std::min(doc.lineCount() - 1, to.line + 1);
    } else {
        std::u16string scratch;
        to.column = nextBoundary(doc.lineView(to.line, scratch), to.column, k == Qt::Key_Right, tabWidth);
    }
    setBox(from, to);
    return true;
}

bool EditorWidget::Impl::boxSpanOf(int64_t line, int32_t& from, int32_t& to) const {
    if (!box) return false;
    const ::Box b = currentBox();
    if (line < b.firstLine || line > b.lastLine) return false;
    std::u16string scratch;
    const BoxRow row = rowOfBox(doc.lineView(line, scratch), b.left, b.right, tabWidth);
    from = shownIndex(line, row.from);
    to = shownIndex(line, row.to);
    return true;
}

void EditorWidget::Impl::afterBoxEdit(const ::Box& result) {
    // The box keeps its lines (and which corner is the caret's), no wider than the edit left it.
    const bool caretBelow = boxCaret.line >= boxAnchor.line;
    const BoxCorner top{result.firstLine, result.left}, bottom{result.lastLine, result.left};
    setBox(caretBelow ? top : bottom, caretBelow ? bottom : top);
    doc.breakRun();
    emit q->undoStateChanged();
}

bool EditorWidget::Impl::typeIntoBox(std::u16string_view text) {
    if (!box) return false;
    std::u16string typed;
    for (const char16_t u : text)
        if ((u >= 0x20 && u != 0x7F) || u == u'\t') typed.push_back(u);
    if (typed.empty()) return true;
    afterBoxEdit(typeInBox(doc, currentBox(), typed, tabWidth));
    return true;
}

bool EditorWidget::Impl::deleteInBox(bool backward) {
    if (!box) return false;
    ::Box b = currentBox();
    // A box of no width takes the character before (BackSpace) or after (Delete) it on each row.
    if (b.left == b.right) {
        if (backward && b.left == 0) return true;
        backward ? --b.left : ++b.right;
    }
    afterBoxEdit(deleteBox(doc, b, tabWidth));
    return true;
}

bool EditorWidget::hasBoxSelection() const { return d->box; }
::Box EditorWidget::boxSelection() const { return d->currentBox(); }
void EditorWidget::setBoxSelection(BoxCorner anchor, BoxCorner caret) { d->setBox(anchor, caret); }
