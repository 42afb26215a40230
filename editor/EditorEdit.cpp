// Editing at the caret: typed characters, line breaks, BackSpace and Delete by characters and by
// words, and text put in place of the selection. Typing and the runs of BackSpace and Delete go
// through the document's runs, so that they make the undo steps a person expects.
#include "document/CaretSteps.h"
#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorImpl.h"

void EditorWidget::Impl::afterEdit(TextPosition at) {
    caret = anchor = doc.clamp(at);
    caretAtRowEnd = false;
    scrollCaretIntoView();
    notify();
    emit q->undoStateChanged();
}

bool EditorWidget::Impl::removeSelection() {
    if (!hasSelection()) return false;
    TextPosition from, to;
    ordered(from, to);
    afterEdit(doc.remove(from, to));
    return true;
}

void EditorWidget::Impl::typeText(const QString& text) {
    // One character at a time (a surrogate pair together), each joining the typing run.
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        int32_t n = 1;
        if (isHighSurrogate(units[i]) && i + 1 < length && isLowSurrogate(units[i + 1])) n = 2;
        const char16_t u = units[i];
        if ((u >= 0x20 && u != 0x7F) || u == u'\t') {
            const std::u16string_view ch(units + i, static_cast<size_t>(n));
            if (hasSelection()) {
                TextPosition from, to;
                ordered(from, to);
                afterEdit(doc.replace(from, to, ch));
            } else {
                afterEdit(doc.insertRun(caret, ch, Document::Run::Typing));
            }
        }
        i += n;
    }
}

void EditorWidget::Impl::insertText(std::u16string_view text) {
    TextPosition from, to;
    ordered(from, to);
    if (from != to) {
        afterEdit(doc.replace(from, to, text));
    } else if (!text.empty()) {
        afterEdit(doc.insert(caret, text));
    }
    doc.breakRun();
}

void EditorWidget::Impl::newLine() { insertText(u"\n"); }

void EditorWidget::Impl::deleteCharacter(bool backward) {
    if (removeSelection()) return;
    // A removal that has to take marks or a partner along is no part of a run.
    bool widened = false;
    const TextSpan span = deletionAt(doc, caret, backward, &widened);
    if (span.empty()) return;
    if (widened) {
        afterEdit(doc.remove(span.from, span.to));
        doc.breakRun();
    } else {
        afterEdit(doc.removeRun(span.from, span.to, backward ? Document::Run::Backspace : Document::Run::Delete));
    }
}

void EditorWidget::Impl::deleteWord(bool forward) {
    if (removeSelection()) return;
    const TextPosition stop = wordStop(caret, forward);
    if (stop == caret) return;
    afterEdit(forward ? doc.remove(caret, stop) : doc.remove(stop, caret));
    doc.breakRun();
}
