// Finding the next occurrence of a pattern after the selection.
#include <utility>

#include "view/TextView.h"

int TextView::findNext(FindPattern& find) {
    const int32_t n = find.patternLength();
    if (n == 0) return 0;
    const TextPos from = (caretPos < anchorPos) ? anchorPos : caretPos;
    TextLine* line = lineAt(from.line);
    if (!line) return 0;
    const int32_t tabs = tabWidth();
    int32_t lineIndex = from.line;
    int32_t index = line->columnToIndex(from.column, false, tabs);
    if (index < 0) index = 0;
    int32_t match = find.search(line->text + index, line->length - index);
    if (match >= 0) {
        match += index;
    } else {
        for (line = line->next, ++lineIndex; line; line = line->next, ++lineIndex) {
            match = find.search(line->text, line->length);
            if (match >= 0) break;
        }
        if (!line) return 0;
    }
    moveCaret(line->indexToColumn(match, tabs) - caretPos.column, lineIndex - caretPos.line, false, false);
    moveCaret(line->indexToColumn(match + n, tabs) - caretPos.column, lineIndex - caretPos.line, false, true);
    return 1;
}

namespace {

// A match found by a search over the lines.
struct LineMatch {
    TextLine* line = nullptr;
    int32_t index = 0;
    int32_t start = -1;
    int32_t end = -1;
};

}  // namespace

TextView::FindResult TextView::find(FindPattern& pattern, bool backward, bool wrap) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? FindNone : FindFailed;
    TextPos from = caretPos, other = anchorPos;
    if (from < other) std::swap(from, other);
    if (backward) from = other;  // the earlier end
    TextLine* first = lineAt(from.line);
    if (!first) return FindNone;
    const int32_t tabs = tabWidth();
    int32_t fromIndex = first->columnToIndex(from.column, false, tabs);
    if (fromIndex < 0) fromIndex = 0;

    LineMatch m;
    bool failed = false;
    // Looks in one line, up to or from `at`; true when the search is over (found or failed).
    auto look = [&](TextLine* line, int32_t index, int32_t at) {
        int32_t end = -1;
        const int32_t start = pattern.findIn(line->text, line->length, at, backward, end);
        if (start == -2) failed = true;
        if (start >= 0) m = LineMatch{line, index, start, end};
        return failed || start >= 0;
    };
    // The line of the selection from its end on (backward: up to its start), the lines after it
    // (before it), and once round, the lines from the other end up to the line of the selection.
    bool wrapped = false;
    bool over = look(first, from.line, fromIndex);
    TextLine* line = first;
    int32_t index = from.line;
    while (!over) {
        line = backward ? line->prev : line->next;
        index += backward ? -1 : 1;
        if (!line) {
            if (!wrap || wrapped) break;
            wrapped = true;
            if (backward) {
                line = first;
                index = from.line;
                while (line->next) {
                    line = line->next;
                    ++index;
                }
            } else {
                line = firstLine;
                index = 0;
            }
        }
        over = look(line, index, backward ? line->length : 0);
        if (wrapped && line == first) break;
    }
    if (failed) return FindFailed;
    if (!m.line) return FindNone;
    moveCaret(m.line->indexToColumn(m.start, tabs) - caretPos.column, m.index - caretPos.line, false, false);
    moveCaret(m.line->indexToColumn(m.end, tabs) - caretPos.column, m.index - caretPos.line, false, true);
    return wrapped ? FindWrapped : FindFound;
}

TextView::FindResult TextView::replaceAndFind(FindPattern& pattern, const WCHAR* replacement, bool wrap) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? FindNone : FindFailed;
    TextPos start, end;
    if (orderedSelection(start, end) && start.line == end.line) {
        TextLine* line = lineAt(start.line);
        const int32_t tabs = tabWidth();
        const int32_t si = line ? line->columnToIndex(start.column, false, tabs) : -1;
        const int32_t ei = line ? line->columnToIndex(end.column, false, tabs) : -1;
        if (line && pattern.matchesAt(line->text, line->length, si, ei)) {
            icu::UnicodeString with;
            if (!pattern.replacementFor(line->text, line->length, si, ei, replacement, with)) return FindFailed;
            beginUndoGroup();
            pushUndo(insertText(reinterpret_cast<const WCHAR*>(with.getBuffer()), with.length()));
            endUndoGroup();
        } else if (pattern.status() != FindPattern::Ok) {
            return FindFailed;
        }
    }
    return find(pattern, false, wrap);
}

int64_t TextView::replaceAll(FindPattern& pattern, const WCHAR* replacement, bool inSelection) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? 0 : -1;
    TextPos start, end;
    if (!inSelection || !orderedSelection(start, end)) {
        start = TextPos{0, 0};
        const TextLine* last = lineAt(lineCount - 1);
        end = TextPos{last ? last->width : 0, lineCount - 1};
    }
    const int32_t tabs = tabWidth();
    TextLine* line = lineAt(start.line);
    if (!line) return 0;
    // The new text runs from the first line that changes to the last one; the lines in between
    // that keep their text go into it as they are.
    icu::UnicodeString text;
    int64_t count = 0;
    int32_t firstChanged = -1, lastChanged = -1;
    int32_t firstFrom = 0, lastTo = 0;   // unit indexes of the span on those lines
    int32_t keptLength = 0;              // length of the text up to the end of the last changed line
    for (int32_t index = start.line; line && index <= end.line; line = line->next, ++index) {
        const int32_t from = index == start.line ? line->columnToIndex(start.column, false, tabs) : 0;
        const int32_t to = index == end.line ? line->columnToIndex(end.column, false, tabs) : line->length;
        if (from < 0 || to < from) continue;
        if (firstChanged >= 0) text.append(u"\r\n", 2);
        const int32_t before = text.length();
        const int64_t n = pattern.replaceInLine(line->text + from, to - from, 0, replacement, text);
        if (n < 0) return -1;
        if (n == 0 && firstChanged < 0) {
            text.truncate(0);
            continue;
        }
        if (firstChanged < 0) {
            firstChanged = index;
            firstFrom = from;
            (void)before;
        }
        if (n > 0) {
            lastChanged = index;
            lastTo = to;
            keptLength = text.length();
        }
        count += n;
    }
    if (count == 0) return 0;
    text.truncate(keptLength);
    TextLine* head = lineAt(firstChanged);
    TextLine* tail = lineAt(lastChanged);
    const TextPos spanStart{head->indexToColumn(firstFrom, tabs), firstChanged};
    const TextPos spanEnd{tail->indexToColumn(lastTo, tabs), lastChanged};
    moveCaret(spanStart.column - caretPos.column, spanStart.line - caretPos.line, false, false);
    moveCaret(spanEnd.column - caretPos.column, spanEnd.line - caretPos.line, false, true);
    beginUndoGroup();
    pushUndo(insertText(reinterpret_cast<const WCHAR*>(text.getBuffer()), text.length()));
    endUndoGroup();
    if (inSelection) {
        // The selection stays round the text it held.
        const TextPos after = caretPos;
        moveCaret(spanStart.column - caretPos.column, spanStart.line - caretPos.line, false, false);
        moveCaret(after.column - caretPos.column, after.line - caretPos.line, false, true);
    }
    return count;
}

void TextView::goToLine(int64_t number) {
    if (number < 1) number = 1;
    if (number > lineCount) number = lineCount;
    const int32_t line = static_cast<int32_t>(number - 1);
    moveCaret(-1073741824, line - caretPos.line, true, false);
}
