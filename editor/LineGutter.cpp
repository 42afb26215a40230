/*
 * Paints line numbers beside the editor and turns mouse presses into whole-line selections. It
 * keeps no scroll or selection state of its own: painting and hit testing both start from the
 * editor's top row, and a drag lives in the editor's gutterAnchor and gutterDrag from press to
 * release.
 */
#include "editor/LineGutter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "editor/EditorImpl.h"

LineGutter::LineGutter(EditorWidget* editor) : QWidget(editor), editor_(editor) {
    setCursor(Qt::ArrowCursor);
    hide();
}

// Floor, unlike truncation, keeps points above the widget apart: with lineH 20, y = 45 gives row 2
// and y = -5 gives row -1.
int64_t LineGutter::lineAt(qreal y) const {
    const EditorWidget::Impl& d = *editor_->d;
    return d.rowsFrom(d.top, static_cast<int64_t>(std::floor(y / d.lineH))).line;
}

void LineGutter::paintEvent(QPaintEvent* event) {
    EditorWidget::Impl& d = *editor_->d;
    d.ensureMetrics();
    QPainter p(this);
    const QPalette& pal = editor_->palette();
    const EditorColors colors = d.colors();
    p.fillRect(rect(), colors.gutter);
    const QColor text = colors.text;
    const QColor dim = colors.lineNumber;
    QColor band = pal.color(QPalette::Highlight);
    band.setAlpha(48);
    p.setFont(d.font);
    const qreal right = width() - d.cellW / 2;
    RowRef r = d.top;
    for (qreal y = 0; y < height(); y += d.lineH) {
        const bool caretLine = r.line == d.caret.line;
        if (caretLine) p.fillRect(QRectF(0, y, width(), d.lineH), band);
        if (r.row == 0) {
            p.setPen(caretLine ? text : dim);
            p.drawText(QRectF(0, y, right, d.lineH), Qt::AlignRight | Qt::AlignTop, QString::number(r.line + 1));
        }
        // No movement means the last row has been painted; without the break its number would
        // repeat down to the bottom.
        int64_t moved = 0;
        r = d.rowsFrom(r, 1, &moved);
        if (moved == 0) break;
    }
}

void LineGutter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    EditorWidget::Impl& d = *editor_->d;
    editor_->setFocus(Qt::MouseFocusReason);
    const int64_t line = lineAt(event->position().y());
    // Shift keeps the existing selection's anchor line, so the press extends it.
    d.gutterAnchor = (event->modifiers() & Qt::ShiftModifier) ? d.anchor.line : line;
    d.gutterDrag = true;
    d.selectLines(d.gutterAnchor, line);
}

void LineGutter::mouseMoveEvent(QMouseEvent* event) {
    EditorWidget::Impl& d = *editor_->d;
    if (!d.gutterDrag) return;
    d.selectLines(d.gutterAnchor, lineAt(event->position().y()));
}

void LineGutter::mouseReleaseEvent(QMouseEvent* event) {
    EditorWidget::Impl& d = *editor_->d;
    if (!d.gutterDrag) return;
    d.gutterDrag = false;
    // Published once at the end of the drag, not at each move.
    d.publishPrimary();
}

void LineGutter::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(editor_->viewport(), event); }
