// The input method: the composition laid out inside the caret's line, commits as one undo step
// each (with the replacement range applied, so that an input method can take back what it
// committed), and the answers about the text around the caret that reconversion needs.
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <algorithm>

#include "editor/EditorImpl.h"

namespace {

std::u16string_view unitsOf(const QString& s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

QString lineString(const Document& doc, int64_t line) {
    const std::u16string text = doc.lineText(line);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void EditorWidget::inputMethodEvent(QInputMethodEvent* e) {
    const QString commit = e->commitString();
    const bool replacing = e->replacementLength() > 0;
    const bool input = !commit.isEmpty() || replacing || e->preeditString() != d->preedit;
    if (input && (d->hasSelection() || !commit.isEmpty() || replacing)) {
        // As Qt's own editors do: any input takes the selection away, then the replacement range
        // (units from the caret, within its line) goes and the commit comes in its place, all
        // in one undo step.
        d->doc.beginStep();
        TextPosition at = d->caret;
        if (d->hasSelection()) {
            TextPosition from, to;
            d->ordered(from, to);
            at = d->doc.remove(from, to);
        }
        if (replacing) {
            const int32_t length = d->doc.lineLength(at.line);
            const int32_t from = std::clamp<int32_t>(at.index + e->replacementStart(), 0, length);
            const int32_t to = std::clamp<int32_t>(from + e->replacementLength(), from, length);
            at = d->doc.remove(TextPosition{at.line, from}, TextPosition{at.line, to});
        } else if (e->replacementStart() != 0 && commit.isEmpty()) {
            at.index = std::clamp<int32_t>(at.index + e->replacementStart(), 0, d->doc.lineLength(at.line));
        }
        if (!commit.isEmpty()) at = d->doc.insert(at, unitsOf(commit));
        d->doc.endStep();
        d->doc.breakRun();
        d->caret = d->anchor = d->doc.clamp(at);
        d->caretAtRowEnd = false;
        emit undoStateChanged();
    }
    d->preedit = e->preeditString();
    d->preeditFormats.clear();
    d->preeditCursor = static_cast<int32_t>(d->preedit.size());
    d->preeditCursorShown = true;
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::TextFormat) {
            d->preeditFormats.append(a);
        } else if (a.type == QInputMethodEvent::Cursor) {
            d->preeditCursor = std::clamp<int32_t>(a.start, 0, static_cast<int32_t>(d->preedit.size()));
            d->preeditCursorShown = a.length != 0;
        }
    }
    d->layoutChanged();
    d->scrollCaretIntoView();
    d->notify();
    e->accept();
}

QVariant EditorWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    const Document& doc = d->doc;
    const TextPosition c = d->caret;
    switch (query) {
        case Qt::ImEnabled: return true;
        case Qt::ImCursorRectangle: return d->caretRectF().translated(viewport()->pos());
        case Qt::ImAnchorRectangle:
            if (!d->hasSelection() || !d->preedit.isEmpty()) return d->caretRectF().translated(viewport()->pos());
            return d->cellRectF(d->anchor).translated(viewport()->pos());
        case Qt::ImFont: return d->font;
        case Qt::ImSurroundingText: return lineString(doc, c.line);
        case Qt::ImCursorPosition: return c.index;
        case Qt::ImAnchorPosition: {
            // The anchor in the caret's line: on another line, that line's start or end.
            const TextPosition a = d->anchor;
            if (a.line == c.line) return a.index;
            return a.line < c.line ? 0 : doc.lineLength(c.line);
        }
        case Qt::ImCurrentSelection: return QString::fromStdU16String(selectedText());
        case Qt::ImTextBeforeCursor: return lineString(doc, c.line).left(c.index);
        case Qt::ImTextAfterCursor: return lineString(doc, c.line).mid(c.index);
        case Qt::ImMaximumTextLength: return QVariant();
        case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
        case Qt::ImReadOnly: return false;
        case Qt::ImAbsolutePosition: return c.index;
        default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}
