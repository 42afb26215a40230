// Caret movement and the selection, and finding a line by its index.
#include "view/TextView.h"

TextLine* TextView::lineAt(int32_t index) const {
    TextLine* line = topLine;
    int32_t at = scrollLine;
    while (line && at > index) {
        line = line->prev;
        --at;
    }
    while (line && at < index) {
        line = line->next;
        ++at;
    }
    return line;
}

bool TextView::orderedSelection(TextPos& start, TextPos& end) const {
    if (caretPos == anchorPos) return false;
    if (caretPos < anchorPos) {
        start = caretPos;
        end = anchorPos;
    } else {
        start = anchorPos;
        end = caretPos;
    }
    return true;
}

void TextView::startCaretMove(bool extend) {
    ++caretMoves;
    // Which of two rows a caret on their boundary stands in: the lower one unless asked otherwise.
    caretAtRowEnd = wantRowEnd;
    wantRowEnd = false;
    if (!extend && caretPos != anchorPos) invalidateSpan(caretPos, anchorPos);
}

void TextView::finishCaretMove() {
    placeCaret();
    scrollCaretIntoView();
    SendMessageW(owner, UM_CARETMOVED, reinterpret_cast<WPARAM>(&caretPos), reinterpret_cast<LPARAM>(&anchorPos));
    if (caretPos.column != anchorPos.column || caretPos.line != anchorPos.line) schedulePrimary();
}

void TextView::caretTo(TextLine* line, TextPos pos) {
    startCaretMove(false);
    caretPos = anchorPos = pos;
    if (!wrapping()) scrollFarTo(line, pos.line);
    finishCaretMove();
}

void TextView::moveCaret(int32_t columnDelta, int32_t lineDelta, bool forward, bool extend) {
    startCaretMove(extend);
    TextLine* hint = targetHint;
    targetHint = nullptr;
    const int64_t reach = static_cast<int64_t>(caretPos.line) + lineDelta;
    const int32_t hinted = reach < 0 ? 0 : (reach >= lineCount ? lineCount - 1 : static_cast<int32_t>(reach));
    const bool hintTaken = hint && targetHintIndex == hinted;
    TextLine* line = hintTaken ? hint : lineAt(caretPos.line);
    if (!line) return;
    int32_t moved = hintTaken ? hinted - caretPos.line : 0;
    if (hintTaken) {
        // The caller's line stands for the walk.
    } else if (lineDelta < 0) {
        while (moved > lineDelta && line->prev) {
            line = line->prev;
            --moved;
        }
    } else {
        while (moved < lineDelta && line->next) {
            line = line->next;
            ++moved;
        }
    }
    const int32_t tabs = tabWidth();
    const int64_t wanted = static_cast<int64_t>(caretPos.column) + columnDelta;
    const int32_t column = wanted > INT32_MAX ? INT32_MAX : (wanted < INT32_MIN ? INT32_MIN : static_cast<int32_t>(wanted));
    const int32_t index = line->columnToIndex(column, forward, tabs);
    TextPos pos;
    pos.line = caretPos.line + moved;
    if (index != -1) {
        pos.column = line->indexToColumn(index, tabs);
    } else if (columnDelta > 0) {
        if (line->next) {
            pos.column = 0;
            pos.line += 1;
        } else {
            pos.column = line->width;
        }
    } else if (line->prev) {
        pos.column = line->prev->width;
        pos.line -= 1;
    } else {
        pos.column = 0;
    }
    if (extend) invalidateSpan(caretPos, pos);
    caretPos = pos;
    if (!extend) anchorPos = caretPos;
    // A caret far from the rows shown takes the top row with it from its own line, instead of the
    // walk from the top row that scrolling by lines would make.
    if (index != -1 && !wrapping()) scrollFarTo(line, pos.line);
    finishCaretMove();
}
