// Commands on the text of the selection: the conversions of width, kana and case, and the line
// operations (sorting, removing repeated lines); and the display options that go with writing
// (the full-width space marker, auto-indent, the caret's line band).
#include "editor/EditorImpl.h"

void EditorWidget::convertSelection(TextConversion conversion) {
    d->endBox();
    if (!d->hasSelection()) {
        const TextPosition caret = d->caret;
        convertLine(d->doc, caret.line, conversion);
        d->afterEdit(caret);
        return;
    }
    const bool forward = d->anchor < d->caret;
    TextPosition from, to;
    d->ordered(from, to);
    const TextSpan span = convertSpan(d->doc, from, to, conversion);
    forward ? d->select(span.from, span.to) : d->select(span.to, span.from);
    emit undoStateChanged();
}

namespace {

// The lines a command takes: the selected ones, or every line.
LineRange commandLines(const EditorWidget& w) {
    if (!w.hasSelection() || w.hasBoxSelection()) return allLines(w.document());
    return selectedLines(std::min(w.anchor(), w.caret()), std::max(w.anchor(), w.caret()));
}

}  // namespace

void EditorWidget::sortLines(SortOrder order) {
    const bool selected = hasSelection() && !d->box;
    const LineRange range = ::sortLines(d->doc, commandLines(*this), order);
    d->endBox();
    if (selected) {
        d->select(TextPosition{range.first, 0}, TextPosition{range.last, d->doc.lineLength(range.last)});
    } else {
        d->select(d->caret, d->caret);
    }
    emit undoStateChanged();
}

void EditorWidget::removeRepeatedLines() {
    const bool selected = hasSelection() && !d->box;
    const LineRange range = ::removeRepeatedLines(d->doc, commandLines(*this));
    d->endBox();
    if (selected) {
        d->select(TextPosition{range.first, 0}, TextPosition{range.last, d->doc.lineLength(range.last)});
    } else {
        d->select(d->caret, d->caret);
    }
    emit undoStateChanged();
}

void EditorWidget::setFullwidthSpaceMarker(bool on) {
    d->fullwidthSpaceMarks = on;
    viewport()->update();
}

bool EditorWidget::fullwidthSpaceMarker() const { return d->fullwidthSpaceMarks; }
void EditorWidget::setAutoIndent(bool on) { d->autoIndent = on; }
bool EditorWidget::autoIndent() const { return d->autoIndent; }

void EditorWidget::setCaretLineHighlight(bool on) {
    d->caretLineBand = on;
    viewport()->update();
}

bool EditorWidget::caretLineHighlight() const { return d->caretLineBand; }
