// The editing primitives: measuring, copying out and deleting the selection, deleting one
// character either way, and inserting text with line breaks.
#include <cstring>

#include "platform/core/heap.h"
#include "view/TextView.h"

namespace {
constexpr WCHAR CR = 0x000D;
constexpr WCHAR LF = 0x000A;

// Whether removing the text between index si of `first` and index ei of `last` would join the
// character after it to the one before it.
bool wouldJoin(const TextLine* first, int32_t si, const TextLine* last, int32_t ei) {
    return si > 0 && ei < last->length && joinsCharacter(first->text[si - 1], last->text + ei, last->length - ei);
}
}  // namespace

int32_t TextView::selectionLength() const {
    TextPos start, end;
    if (!orderedSelection(start, end)) return 0;
    TextLine* first = lineAt(start.line);
    TextLine* last = lineAt(end.line);
    if (!first || !last) return 0;
    const int32_t tabs = tabWidth();
    const int32_t si = first->columnToIndex(start.column, false, tabs);
    const int32_t ei = last->columnToIndex(end.column, false, tabs);
    if (first == last) return ei - si;
    int64_t n = static_cast<int64_t>(first->length) - si + 2;
    for (TextLine* line = first->next; line && line != last; line = line->next) n += line->length + 2;
    n += ei;
    return n > INT32_MAX - 1 ? -1 : static_cast<int32_t>(n);
}

bool TextView::copySelectionText(WCHAR* buffer) {
    TextPos start, end;
    if (!orderedSelection(start, end) || busy) return false;
    busy = 1;
    TextLine* first = lineAt(start.line);
    TextLine* last = lineAt(end.line);
    if (!first || !last) {
        busy = 0;
        return false;
    }
    const int32_t tabs = tabWidth();
    const int32_t si = first->columnToIndex(start.column, false, tabs);
    const int32_t ei = last->columnToIndex(end.column, false, tabs);
    WCHAR* out = buffer;
    if (first == last) {
        std::memcpy(out, first->text + si, static_cast<size_t>(ei - si) * sizeof(WCHAR));
    } else {
        std::memcpy(out, first->text + si, static_cast<size_t>(first->length - si) * sizeof(WCHAR));
        out += first->length - si;
        for (TextLine* line = first->next; line; line = line->next) {
            *out++ = CR;
            *out++ = LF;
            const int32_t n = line == last ? ei : line->length;
            std::memcpy(out, line->text, static_cast<size_t>(n) * sizeof(WCHAR));
            out += n;
            if (line == last) break;
        }
    }
    busy = 0;
    return true;
}

EditRecord* TextView::deleteSelection() {
    TextPos start, end;
    if (!orderedSelection(start, end) || busy) return nullptr;
    TextLine* first = lineAt(start.line);
    TextLine* last = lineAt(end.line);
    if (!first || !last) return nullptr;
    const int32_t tabs = tabWidth();
    {
        // A character after the selection that would join the one before it (a mark at the start
        // of a line, the low half of a pair around the selection) goes with the selection, so that
        // putting the text back gives back both characters as they were.
        const int32_t si = first->columnToIndex(start.column, false, tabs);
        int32_t ei = last->columnToIndex(end.column, false, tabs);
        if (wouldJoin(first, si, last, ei)) {
            while (ei < last->length && joinsCharacter(first->text[si - 1], last->text + ei, last->length - ei))
                ei = nextCharIndex(last->text, last->length, ei);
            TextPos wider = end;
            wider.column = last->indexToColumn(ei, tabs);
            (caretPos == end ? caretPos : anchorPos) = wider;
            end = wider;
        }
    }
    const int32_t n = selectionLength();
    if (n < 0) return nullptr;
    // Everything that needs memory comes first, so that a shortage changes nothing.
    EditRecord* record = new EditRecord;
    if (!record) return nullptr;
    record->text = static_cast<WCHAR*>(allocFixed(static_cast<size_t>(n) * sizeof(WCHAR)));
    if (!record->text || !copySelectionText(record->text)) {
        delete record;
        return nullptr;
    }
    record->length = n;
    if (first != last) {
        const int32_t si = first->columnToIndex(start.column, false, tabs);
        const int32_t ei = last->columnToIndex(end.column, false, tabs);
        if (!first->reserve(si + last->length - ei)) {
            delete record;
            return nullptr;
        }
    }

    moveCaret(start.column - caretPos.column, start.line - caretPos.line, false, false);
    busy = 1;
    first = lineAt(start.line);
    last = lineAt(end.line);
    const int32_t si = first->columnToIndex(start.column, false, tabs);
    const int32_t ei = last->columnToIndex(end.column, false, tabs);
    if (first == last) {
        const bool recount = first->width == maxWidth;
        first->removeChars(si, ei, tabs);
        updateScrollRanges(recount);
        invalidateToRowEnd(caretPos);
    } else {
        const int32_t oldWidth = first->width;
        first->removeChars(si, first->length, tabs);
        first->insertChars(si, last->text + ei, last->length - ei, tabs);
        bool recount = first->width == maxWidth || first->width < oldWidth;
        TextLine* gone = first->next;
        first->next = last->next;
        if (last->next) last->next->prev = first;
        // The top row keeps its index right when lines above it go, and never stays on a line
        // that is gone (the view may have been scrolled away from the caret).
        if (scrollLine > end.line) {
            scrollLine -= end.line - start.line;
        } else if (scrollLine > start.line) {
            topLine = first;
            scrollLine = start.line;
        }
        while (gone) {
            TextLine* after = gone->next;
            const bool wasLast = gone == last;
            if (gone->width == maxWidth) recount = true;
            forgetRows(gone);
            delete gone;
            --lineCount;
            if (wasLast) break;
            gone = after;
        }
        if (first->width > maxWidth) maxWidth = first->width;
        updateScrollRanges(recount);
        invalidateFromLine(caretPos.line);
    }
    busy = 0;
    notifyModified();
    record->start = caretPos;
    return record;
}

EditRecord* TextView::deleteForward() {
    if (selectionLength() != 0) return deleteSelection();
    if (busy) return nullptr;
    EditRecord* record = new EditRecord;
    if (!record) return nullptr;
    record->start = caretPos;
    busy = 1;
    const int32_t tabs = tabWidth();
    TextLine* line = lineAt(caretPos.line);
    const int32_t index = line ? line->columnToIndex(caretPos.column, true, tabs) : -1;
    if (!line || index < 0 || (index == line->length && !line->next)) {
        busy = 0;
        delete record;
        return nullptr;
    }
    // A character is one or more units (a surrogate pair, marks of no width); a joined line is CR LF.
    const int32_t end = index < line->length ? nextCharIndex(line->text, line->length, index) : index;
    TextLine* after = index < line->length ? line : line->next;
    if (wouldJoin(line, index, after, index < line->length ? end : 0)) {
        // What follows would join the character before the caret: the deletion takes it too.
        busy = 0;
        delete record;
        const int32_t to = index < line->length ? end : 0;
        anchorPos = caretPos;
        caretPos.column = after->indexToColumn(nextCharIndex(after->text, after->length, to), tabs);
        if (after != line) caretPos.line += 1;
        // A step of its own, which a run of deletions does not take in: its text is not one
        // character in front of or behind the caret.
        EditRecord* removed = deleteSelection();
        EditRecord* step = removed ? new EditRecord : nullptr;
        if (!step) return removed;
        step->group = removed;
        step->start = removed->start;
        return step;
    }
    const int32_t units = end - index > 2 ? end - index : 2;
    record->text = static_cast<WCHAR*>(allocFixed(static_cast<size_t>(units) * sizeof(WCHAR)));
    if (!record->text) {
        busy = 0;
        delete record;
        return nullptr;
    }
    if (index == line->length) {
        TextLine* joined = line->next;
        if (!line->insertChars(index, joined->text, joined->length, tabs)) {
            busy = 0;
            delete record;
            return nullptr;
        }
        record->text[0] = CR;
        record->text[1] = LF;
        record->length = 2;
        line->next = joined->next;
        if (joined->next) joined->next->prev = line;
        // The view may have been scrolled away from the caret: the top row keeps its index right
        // and never stays on the line that goes.
        if (joined == topLine) topLine = line;
        if (scrollLine > caretPos.line) scrollLine -= 1;
        forgetRows(joined);
        delete joined;
        --lineCount;
        if (line->width > maxWidth) maxWidth = line->width;
        updateScrollRanges(false);
        invalidateFromLine(caretPos.line);
    } else {
        const bool recount = line->width == maxWidth;
        std::memcpy(record->text, line->text + index, static_cast<size_t>(end - index) * sizeof(WCHAR));
        record->length = end - index;
        line->removeChars(index, end, tabs);
        updateScrollRanges(recount);
        invalidateToRowEnd(caretPos);
    }
    busy = 0;
    notifyModified();
    return record;
}

EditRecord* TextView::deleteBackward() {
    if (selectionLength() != 0) return deleteSelection();
    // The caret stays where it is unless the character before it can go.
    if (busy || (caretPos.line == 0 && caretPos.column == 0)) return nullptr;
    moveCaret(-1, 0, false, false);
    return deleteForward();
}

namespace {

// Index of the first CR or LF at or after `from`, or count.
int32_t nextBreak(const WCHAR* chars, int32_t count, int32_t from) {
    while (from < count && chars[from] != CR && chars[from] != LF) ++from;
    return from;
}

// Index just after the break at j: CR LF is one break.
int32_t afterBreak(const WCHAR* chars, int32_t count, int32_t j) {
    return (chars[j] == CR && j + 1 < count && chars[j + 1] == LF) ? j + 2 : j + 1;
}

}  // namespace

EditRecord* TextView::insertJoined(TextLine* line, int32_t index, int32_t from, int32_t to, const WCHAR* chars,
                                   int32_t count) {
    // The characters the new units join (the one before them, the one after them) are taken out
    // and go back in together with them in one step, whose undo gives back the characters as they
    // were.
    const int32_t before = index - from, behind = to - index;
    if (count > INT32_MAX - before - behind) return nullptr;
    const int32_t n = before + count + behind;
    WCHAR* joined = static_cast<WCHAR*>(allocFixed(static_cast<size_t>(n) * sizeof(WCHAR)));
    EditRecord* step = new EditRecord;
    if (!joined || !step) {
        freeIfNotNull(joined);
        delete step;
        return nullptr;
    }
    std::memcpy(joined, line->text + from, static_cast<size_t>(before) * sizeof(WCHAR));
    std::memcpy(joined + before, chars, static_cast<size_t>(count) * sizeof(WCHAR));
    std::memcpy(joined + before + count, line->text + index, static_cast<size_t>(behind) * sizeof(WCHAR));
    const int32_t tabs = tabWidth();
    const TextPos at = caretPos;
    TextPos start = caretPos, end = caretPos;
    start.column = line->indexToColumn(from, tabs);
    end.column = line->indexToColumn(to, tabs);
    moveCaret(start.column - caretPos.column, 0, false, false);
    moveCaret(end.column - caretPos.column, 0, false, true);
    EditRecord* removed = deleteSelection();
    EditRecord* added = removed ? insertText(joined, n) : nullptr;
    if (!added && removed) {
        // The new text could not go in: the characters go back where they were.
        delete insertText(removed->text, removed->length);
    }
    freeIfNotNull(joined);
    if (!added) {
        if (!removed) moveCaret(at.column - caretPos.column, at.line - caretPos.line, false, false);
        delete removed;
        delete step;
        return nullptr;
    }
    // Newest first: the insertion is undone before the characters go back.
    removed->next = nullptr;
    added->next = removed;
    step->group = added;
    step->isDeletion = 0;
    step->start = added->start;
    step->end = added->end;
    return step;
}

EditRecord* TextView::insertText(const WCHAR* chars, int32_t count) {
    pushUndo(deleteSelection());
    // A selection that could not be removed (memory ran out) stays, and nothing goes in.
    if (caretPos != anchorPos || busy || count < 0 || (count > 0 && !chars)) return nullptr;
    const TextPos startPos = caretPos;
    TextLine* line = lineAt(caretPos.line);
    if (!line) return nullptr;
    const int32_t tabs = tabWidth();
    const int32_t index = line->columnToIndex(caretPos.column, true, tabs);
    if (index < 0) return nullptr;
    joinedNext = false;
    if (count > 0) {
        const bool joinsBefore = index > 0 && joinsCharacter(line->text[index - 1], chars, count);
        const WCHAR lastUnit = chars[count - 1];
        const bool joinsAfter = index < line->length && lastUnit != CR && lastUnit != LF &&
                                joinsCharacter(lastUnit, line->text + index, line->length - index);
        if (joinsBefore || joinsAfter) {
            EditRecord* step = insertJoined(line, index, joinsBefore ? prevCharIndex(line->text, line->length, index) : index,
                                joinsAfter ? nextCharIndex(line->text, line->length, index) : index, chars, count);
            joinedNext = joinsAfter;
            return step;
        }
    }
    const int32_t tailLength = line->length - index;

    // Everything that needs memory comes first, so that a shortage changes nothing: the record,
    // and a chain of the new lines that the breaks make, each with room for what it will hold.
    EditRecord* record = new EditRecord;
    if (!record) return nullptr;
    const int32_t firstSegment = nextBreak(chars, count, 0);
    TextLine* chainFirst = nullptr;
    TextLine* chainLast = nullptr;
    int32_t breaks = 0;
    bool ok = true;
    for (int32_t j = firstSegment; j < count;) {
        const int32_t from = afterBreak(chars, count, j);
        const int32_t to = nextBreak(chars, count, from);
        const int64_t room = static_cast<int64_t>(to - from) + (to == count ? tailLength : 0);
        TextLine* fresh = room <= INT32_MAX ? TextLine::create() : nullptr;
        if (!fresh || !fresh->reserve(static_cast<int32_t>(room))) {
            delete fresh;
            ok = false;
            break;
        }
        if (chainLast) {
            chainLast->linkAfter(fresh);
        } else {
            chainFirst = fresh;
        }
        chainLast = fresh;
        ++breaks;
        j = to;
    }
    const int64_t firstRoom = breaks ? static_cast<int64_t>(index) + firstSegment : static_cast<int64_t>(line->length) + count;
    ok = ok && firstRoom <= INT32_MAX && line->reserve(static_cast<int32_t>(firstRoom));
    if (!ok) {
        TextLine::deleteChain(chainFirst);
        delete record;
        return nullptr;
    }

    busy = 1;
    TextLine* target = line;  // the line that received the last units
    int32_t targetIndex = 0;  // index just after them
    if (breaks == 0) {
        line->insertChars(index, chars, count, tabs);
        targetIndex = index + count;
        if (line->width > maxWidth) maxWidth = line->width;
    } else {
        // The tail of the line goes to the last new line, behind the units after the last break.
        chainLast->insertChars(0, line->text + index, tailLength, tabs);
        line->length = index;
        line->insertChars(index, chars, firstSegment, tabs);
        if (line->width > maxWidth) maxWidth = line->width;
        int32_t from = afterBreak(chars, count, firstSegment);
        for (TextLine* fresh = chainFirst; fresh; fresh = fresh->next) {
            const int32_t to = nextBreak(chars, count, from);
            fresh->insertChars(0, chars + from, to - from, tabs);
            if (fresh->width > maxWidth) maxWidth = fresh->width;
            targetIndex = to - from;
            if (to < count) from = afterBreak(chars, count, to);
        }
        chainLast->next = line->next;
        if (line->next) line->next->prev = chainLast;
        line->next = chainFirst;
        chainFirst->prev = line;
        lineCount += breaks;
        // New lines above the top row (the view scrolled away from the caret) move it down.
        if (scrollLine > startPos.line) scrollLine += breaks;
        target = chainLast;
    }
    updateScrollRanges(false);
    TextPos after;
    after.line = startPos.line + breaks;
    after.column = target->indexToColumn(targetIndex, tabs);
    caretTo(target, after);
    busy = 0;
    if (breaks > 0) {
        invalidateFromLine(startPos.line);
    } else {
        invalidateToRowEnd(startPos);
    }
    notifyModified();
    record->isDeletion = 0;
    record->start = startPos;
    record->end = caretPos;
    return record;
}
