// Editing at the caret: typed characters, line breaks, BackSpace and Delete by characters and by
// words, and text put in place of the selection. Typing and the runs of BackSpace and Delete go
// through the document's runs, so that they make the undo steps a person expects.
#include <algorithm>
#include <cmath>

#include "document/AutoIndent.h"
#include "document/CaretSteps.h"
#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorImpl.h"
#include "editor/LineGutter.h"

void EditorWidget::Impl::afterEdit(TextPosition at) {
    editFrom = TextPosition{-1, -1};
    caret = anchor = at;  // where the document says the edit ends
    caretAtRowEnd = false;
    scrollCaretIntoView();
    notify();
    emit q->undoStateChanged();
}

void EditorWidget::Impl::startEdit(TextPosition from, int32_t removed) {
    editFrom = from;
    editRemoved = removed;
    const LineLayout& l = layoutOf(from.line);
    editWidth = l.width;
    editRows = l.rowCount();
    editLength = static_cast<int32_t>(l.text.size());
    editStarts = l.rows;
}

void EditorWidget::Impl::updateEditedRows(int64_t line, const LineLayout& l) {
    const int32_t rows = l.rowCount();
    // Matches may reach over a row's end, the composition shifts the indexes: the whole line then.
    if (highlight || !preedit.isEmpty() || static_cast<int32_t>(editStarts.size()) != rows) {
        updateLines(line, line);
        return;
    }
    const int32_t at = editFrom.index, removedEnd = editFrom.index + editRemoved;
    const int32_t delta = static_cast<int32_t>(l.text.size()) - editLength;
    int32_t first = rows, last = -1;
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t oldStart = editStarts[k].index;
        const int32_t oldEnd = k + 1 < rows ? editStarts[k + 1].index : editLength;
        const int32_t newStart = l.rows[k].index, newEnd = l.rowEnd(k);
        const bool before = oldEnd <= at && newStart == oldStart && newEnd == oldEnd;
        // The same characters moved along, from a column where the tabs among them end alike.
        const bool after = oldStart >= removedEnd && newStart == oldStart + delta && newEnd == oldEnd + delta &&
                           (l.rows[k].column - editStarts[k].column) % std::max(1, tabWidth) == 0;
        if (before || after) continue;
        first = std::min(first, k);
        last = k;
    }
    if (last < 0) return;
    const int32_t page = pageRows();
    const int64_t y0 = rowsBetween(top, RowRef{line, first}, page + 1);
    const int64_t y1 = rowsBetween(top, RowRef{line, last}, page + 1);
    if (y1 < 0 || y0 > page) return;
    const qreal from = static_cast<qreal>(std::max<int64_t>(y0, 0)) * lineH;
    const qreal to = static_cast<qreal>(std::min<int64_t>(y1, page) + 1) * lineH;
    q->viewport()->update(QRectF(0, from, q->viewport()->width(), to - from).toAlignedRect());
    if (gutter) gutter->update(QRectF(0, from, gutter->width(), to - from).toAlignedRect());
}

bool EditorWidget::Impl::updateEditedRow(int64_t line) {
    if (editFrom.line != line) return false;
    if (rowWidth() != 0) {
        // Wrapped: the line's rows, as long as it keeps their number; else everything below too.
        const LineLayout& l = layoutOf(line);
        if (l.rowCount() != editRows) return false;
        updateEditedRows(line, l);
        return true;
    }
    if (top.line > line || line - top.line >= pageRows()) return false;
    const LineLayout& l = layoutOf(line);
    const std::u16string_view text = l.text;
    const qreal x = (columnOf(text, editFrom.index, tabWidth) - scrollCol) * cellW;
    const qreal y = static_cast<qreal>(line - top.line) * lineH;
    const int32_t right = q->viewport()->width();
    const qreal dx = (l.width - editWidth) * cellW;
    // The text after the edit moves by the cells it gained or lost: its pixels are moved, and the
    // cells the edit made are painted. Not where a tab after it may take the change up, nor where
    // the move is no whole number of pixels.
    const bool shifts = dx != 0 && x >= 0 && dx == std::round(dx) && std::abs(dx) * 2 < right - x &&
                        text.find(u'\t', static_cast<size_t>(editFrom.index)) == std::u16string_view::npos;
    if (!shifts) {
        q->viewport()->update(QRectF(x - 1, y, right - x + 1, lineH).toAlignedRect());
        return true;
    }
    // What moves: the rest of the row up to its marker's end ([EOF] is the widest, five cells).
    const qreal tailEnd = (std::max(l.width, editWidth) + 5 - scrollCol) * cellW;
    const int32_t end = std::min(right, static_cast<int32_t>(std::ceil(tailEnd)));
    const int32_t left = static_cast<int32_t>(x), top = static_cast<int32_t>(y), height = static_cast<int32_t>(lineH);
    q->viewport()->scroll(static_cast<int32_t>(dx), 0, QRect(left, top, end - left, height));
    // The cells the edit made, and the caret's, whose pixels the move took along or away.
    q->viewport()->update(QRect(left - 2, top, static_cast<int32_t>(std::max<qreal>(dx, 0)) + 4, height));
    return true;
}

bool EditorWidget::Impl::removeSelection() {
    if (!hasSelection()) return false;
    TextPosition from, to;
    ordered(from, to);
    afterEdit(doc.remove(from, to));
    return true;
}

void EditorWidget::Impl::typeText(const QString& text) {
    if (typeIntoBox(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()))))
        return;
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
                if (from.line == to.line) startEdit(from, to.index - from.index);
                afterEdit(doc.replace(from, to, ch));
            } else {
                startEdit(caret);
                afterEdit(doc.insertRun(caret, ch, Document::Run::Typing));
            }
        }
        i += n;
    }
}

void EditorWidget::Impl::insertText(std::u16string_view text) {
    endBox();
    TextPosition from, to;
    ordered(from, to);
    if (from != to) {
        afterEdit(doc.replace(from, to, text));
    } else if (!text.empty()) {
        afterEdit(doc.insert(caret, text));
    }
    doc.breakRun();
}

void EditorWidget::Impl::newLine() {
    if (!autoIndent) {
        insertText(u"\n");
        return;
    }
    endBox();
    // The selection goes and the line breaks with its indentation in one step.
    TextPosition from, to;
    ordered(from, to);
    doc.beginStep();
    if (from != to) doc.remove(from, to);
    const TextPosition at = breakLineWithIndent(doc, from);
    doc.endStep();
    afterEdit(at);
    doc.breakRun();
}

void EditorWidget::Impl::deleteCharacter(bool backward) {
    if (deleteInBox(backward)) return;
    if (removeSelection()) return;
    // A removal that has to take marks or a partner along is no part of a run.
    bool widened = false;
    const TextSpan span = deletionAt(doc, caret, backward, &widened);
    if (span.empty()) return;
    if (span.from.line == span.to.line) startEdit(span.from, span.to.index - span.from.index);
    if (widened) {
        afterEdit(doc.remove(span.from, span.to));
        doc.breakRun();
    } else {
        afterEdit(doc.removeRun(span.from, span.to, backward ? Document::Run::Backspace : Document::Run::Delete));
    }
}

void EditorWidget::Impl::deleteWord(bool forward) {
    endBox();
    if (removeSelection()) return;
    const TextPosition stop = wordStop(caret, forward);
    if (stop == caret) return;
    afterEdit(forward ? doc.remove(caret, stop) : doc.remove(stop, caret));
    doc.breakRun();
}
