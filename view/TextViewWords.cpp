// Word-wise caret movement, deletion and selection.
#include "view/TextView.h"
#include "document/WordBreak.h"

// Finds word stops and spans by turning a cell column into a text index, asking wordbreak for the
// boundary, and turning that index back into a column. The caret methods pass moveCaret the
// distance from caretPos, not a target, and select by moving with extend set.
TextPos TextView::wordStop(TextPos from, bool forward) const {
    const TextLine* line = lineAt(from.line);
    if (!line) return from;
    const int32_t tabs = tabWidth();
    int32_t index = line->columnToIndex(from.column, false, tabs);
    if (index < 0) index = 0;
    TextPos to = from;
    if (forward) {
        if (index >= line->length) {
            // The line break is a stop of its own.
            if (!line->next) return TextPos{line->width, from.line};
            return TextPos{0, from.line + 1};
        }
        to.column = line->indexToColumn(wordbreak::nextStop(line->text, line->length, index), tabs);
    } else {
        if (index == 0) {
            if (!line->prev) return TextPos{0, from.line};
            // Back from {0, 5} gives {12, 4} when the line above is 12 cells wide.
            return TextPos{line->prev->width, from.line - 1};
        }
        to.column = line->indexToColumn(wordbreak::previousStop(line->text, line->length, index), tabs);
    }
    return to;
}

void TextView::moveByWord(bool forward, bool extend) {
    const TextPos to = wordStop(caretPos, forward);
    moveCaret(to.column - caretPos.column, to.line - caretPos.line, false, extend);
}

void TextView::deleteWord(bool forward) {
    if (caretPos == anchorPos) {
        const TextPos to = wordStop(caretPos, forward);
        // At the start or end of the document the stop is the caret itself, so no undo step is
        // pushed.
        if (to == caretPos) return;
        moveCaret(to.column - caretPos.column, to.line - caretPos.line, false, true);
    }
    pushUndo(deleteSelection());
}

void TextView::wordSpanAt(TextPos pos, TextPos& start, TextPos& end) const {
    // If the line doesn't exist, the span stays empty at pos.
    start = end = pos;
    const TextLine* line = lineAt(pos.line);
    if (!line) return;
    const int32_t tabs = tabWidth();
    int32_t index = line->columnToIndex(pos.column, false, tabs);
    if (index < 0) index = 0;
    int32_t from, to;
    wordbreak::segmentAt(line->text, line->length, index, from, to);
    start.column = line->indexToColumn(from, tabs);
    end.column = line->indexToColumn(to, tabs);
}

void TextView::selectWordAt(TextPos pos) {
    TextPos start, end;
    wordSpanAt(pos, start, end);
    moveCaret(start.column - caretPos.column, start.line - caretPos.line, false, false);
    // The first move changed caretPos, so the distance is worked out afresh.
    moveCaret(end.column - caretPos.column, end.line - caretPos.line, false, true);
}

void TextView::selectLine(int32_t index) {
    const TextLine* line = lineAt(index);
    if (!line) return;
    moveCaret(-caretPos.column, index - caretPos.line, false, false);
    // Ending at column 0 of the next line takes in the line break; the last line has none.
    if (line->next) {
        moveCaret(-caretPos.column, 1, false, true);
    } else {
        moveCaret(line->width - caretPos.column, 0, false, true);
    }
}
