// The mouse: a press places the caret, a drag extends the selection (by words after a double
// click, by lines after a triple click), the middle button pastes the primary selection at the
// pointer, the wheel scrolls (with Ctrl it zooms), files dropped are handed to the owner.
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include "editor/EditorImpl.h"

namespace {

constexpr int tripleClickSlop = 4;  // pixels the third press may lie from the double click

TextPosition pointed(EditorWidget::Impl& d, QPointF p, bool& atRowEnd) { return d.positionAt(p, atRowEnd); }

void spanAt(EditorWidget::Impl& d, TextPosition p, TextPosition& start, TextPosition& end) {
    if (d.dragUnit == EditorWidget::Impl::DragUnit::Word) {
        d.wordSpanAt(p, start, end);
    } else {
        d.lineSpanAt(p.line, start, end);
    }
}

void dragByUnits(EditorWidget::Impl& d, QPointF point) {
    bool atRowEnd = false;
    TextPosition start, end;
    spanAt(d, pointed(d, point, atRowEnd), start, end);
    if (start < d.originStart) {
        d.select(d.originEnd, start);
    } else {
        d.select(d.originStart, d.originEnd < end ? end : d.originEnd);
    }
}

void startUnitDrag(EditorWidget::Impl& d, EditorWidget::Impl::DragUnit unit, QPointF point) {
    bool atRowEnd = false;
    d.dragUnit = unit;
    spanAt(d, pointed(d, point, atRowEnd), d.originStart, d.originEnd);
    d.select(d.originStart, d.originEnd);
    d.dragging = true;
}

}  // namespace

void EditorWidget::mousePressEvent(QMouseEvent* e) {
    // A press ends the composition first: the input method commits what it has.
    if (!d->preedit.isEmpty()) QGuiApplication::inputMethod()->commit();
    const QPointF p = e->position();
    if (e->button() == Qt::MiddleButton) {
        if (d->dragging) return;
        bool atRowEnd = false;
        d->moveTo(pointed(*d, p, atRowEnd), false, atRowEnd);
        d->pasteFrom(QClipboard::Selection);
        return;
    }
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool third = d->doubleClickSeen && d->doubleClickTime.isValid() &&
                       d->doubleClickTime.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                       (e->position().toPoint() - d->doubleClickPoint).manhattanLength() <= tripleClickSlop && !shift;
    d->doubleClickSeen = false;
    if (third) {
        startUnitDrag(*d, Impl::DragUnit::Line, p);
        return;
    }
    d->dragUnit = Impl::DragUnit::Cell;
    bool atRowEnd = false;
    d->moveTo(pointed(*d, p, atRowEnd), shift, atRowEnd);
    d->dragging = true;
}

void EditorWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    // The word under the pointer, whole; a third press soon after takes the line.
    d->doubleClickSeen = true;
    d->doubleClickTime.start();
    d->doubleClickPoint = e->position().toPoint();
    startUnitDrag(*d, Impl::DragUnit::Word, e->position());
}

void EditorWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!d->dragging || !(e->buttons() & Qt::LeftButton)) return;
    if (d->dragUnit == Impl::DragUnit::Cell) {
        bool atRowEnd = false;
        d->moveTo(pointed(*d, e->position(), atRowEnd), true, atRowEnd);
    } else {
        dragByUnits(*d, e->position());
    }
}

void EditorWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !d->dragging) return;
    d->dragging = false;
    d->publishPrimary();
}

void EditorWidget::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::ControlModifier) {
        // One zoom step per notch, away from the user larger; part notches add up.
        d->wheelZoomRest += e->angleDelta().y();
        const int notches = d->wheelZoomRest / 120;
        d->wheelZoomRest -= notches * 120;
        if (notches) zoom(notches);
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void EditorWidget::contextMenuEvent(QContextMenuEvent* e) {
    QPoint at = e->globalPos();
    if (e->reason() == QContextMenuEvent::Keyboard) at = viewport()->mapToGlobal(caretRect().bottomLeft());
    emit contextMenuRequested(at);
}

namespace {

QStringList localFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    return paths;
}

}  // namespace

void EditorWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!localFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void EditorWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!localFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void EditorWidget::dropEvent(QDropEvent* e) {
    const QStringList paths = localFiles(e->mimeData());
    if (paths.isEmpty()) return;
    e->acceptProposedAction();
    emit filesDropped(paths);
}
