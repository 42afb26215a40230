// Finding the next occurrence of a pattern after the selection.
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/heap.h"

#include "view/TextView.h"

// Finds matches line by line and shows each as the selection, or replaces them with an undo
// record. Searches start from an end of the current selection and follow the linked list of lines,
// so a match never crosses a line end. Text indexes and caret columns differ where there are tabs,
// so positions are converted both ways with the tab width. Replacing everything first collects the
// new text of the changed lines, then hands it to replaceLines, which swaps the texts and returns
// the inverse record for undo.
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
    // Only the rest of the line is passed, so the result counts from index and has it added back
    // below.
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
    // moveCaret takes distances from the current caret, which the call before has just moved, so
    // caretPos must be read afresh here. The first call sets the start of the selection, the
    // second extends it to the end of the match.
    moveCaret(line->indexToColumn(match + n, tabs) - caretPos.column, lineIndex - caretPos.line, false, true);
    return 1;
}

namespace {

// A match found by a search over the lines.
struct LineMatch {
    // Null means that nothing was found.
    TextLine* line = nullptr;
    int32_t index = 0;
    // Start and end are indexes into the line's text, not columns.
    int32_t start = -1;
    int32_t end = -1;
};

}  // namespace

TextView::FindResult TextView::find(FindPattern& pattern, bool backward, bool wrap) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? FindNone : FindFailed;
    TextPos from = caretPos, other = anchorPos;
    // A forward search starts at the later end of the selection and a backward one at the earlier,
    // so the match selected by the last call is not found again.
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
        // -2 reports a failed search, as opposed to no match in this line. It ends the loop and
        // becomes FindFailed.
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
            // Running off the end a second time ends the search, as does the first time without
            // wrap.
            if (!wrap || wrapped) break;
            wrapped = true;
            if (backward) {
                line = first;
                index = from.line;
                // The list has no tail pointer here, so the last line is reached by walking from
                // the starting line, counting its index on the way.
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
        // After the turn the starting line is searched again, this time whole, because a match may
        // lie on the side skipped at first. In a document of one line this is the only step after
        // the wrap.
        if (wrapped && line == first) break;
    }
    if (failed) return FindFailed;
    if (!m.line) return FindNone;
    // The hint is a node and its index, set together before the caret moves; both must name the
    // same line.
    targetHint = m.line;
    targetHintIndex = m.index;
    moveCaret(m.line->indexToColumn(m.start, tabs) - caretPos.column, m.index - caretPos.line, false, false);
    moveCaret(m.line->indexToColumn(m.end, tabs) - caretPos.column, m.index - caretPos.line, false, true);
    return wrapped ? FindWrapped : FindFound;
}

// Replaces the selection only if it lies in one line and is itself a match, then selects the next
// match. With any other selection the first call just finds, and the next one replaces.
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
            // The replacement is built in full before the text is touched, so a failure here
            // changes nothing.
            if (!pattern.replacementFor(line->text, line->length, si, ei, replacement, with)) return FindFailed;
            beginUndoGroup();
            // insertText puts the new text in place of the selection. If it gives no record,
            // pushUndo ignores the null and the group ends empty.
            pushUndo(insertText(reinterpret_cast<const WCHAR*>(with.getBuffer()), with.length()));
            endUndoGroup();
        } else if (pattern.status() != FindPattern::Ok) {
            return FindFailed;
        }
    }
    return find(pattern, false, wrap);
}

// Returns the number of replacements, 0 when there is no pattern or no match, and -1 on failure.
// Up to the call of replaceLines the document is only read, so the earlier failures leave it as it
// was.
int64_t TextView::replaceAll(FindPattern& pattern, const WCHAR* replacement, bool inSelection) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? 0 : -1;
    TextPos start, end;
    const bool selected = orderedSelection(start, end);
    if (!inSelection || !selected) {
        start = TextPos{0, 0};
        end = TextPos{INT32_MAX, lineCount - 1};
    }
    const int32_t tabs = tabWidth();
    TextLine* line = lineAt(start.line);
    if (!line) return 0;
    // Only the lines with a match change: each gets its new text whole, and the step is one line
    // replacement record.
    icu::UnicodeString texts;
    icu::UnicodeString one;
    std::vector<int32_t> changed;  // pairs of line index and new length
    std::vector<TextLine*> lines;  // those lines
    int64_t count = 0;
    int32_t endLength = 0, endIndex = 0;  // the end line's old length and the selection's end index on it
    for (int32_t index = start.line; line && index <= end.line; line = line->next, ++index) {
        const int32_t from = index == start.line ? line->columnToIndex(start.column, false, tabs) : 0;
        int32_t to = index == end.line ? line->columnToIndex(end.column, false, tabs) : line->length;
        // A negative index means the end column lies past the text, so the range runs to the end
        // of the line.
        if (to < 0) to = line->length;
        if (index == end.line) {
            endLength = line->length;
            endIndex = to;
        }
        if (from < 0 || to < from) continue;
        one.truncate(0);
        const int64_t n = pattern.replaceInLine(line->text + from, to - from, 0, replacement, one);
        if (n < 0) return -1;
        if (n == 0) continue;
        const int32_t before = texts.length();
        // The new line is the untouched head, the replaced middle and the untouched tail. For "foo
        // bar foo" with from 4 and to 11, replacing foo by x adds "foo " and "bar x", and the
        // length recorded is 9.
        texts.append(reinterpret_cast<const UChar*>(line->text), 0, from);
        texts.append(one);
        texts.append(reinterpret_cast<const UChar*>(line->text), to, line->length - to);
        if (texts.isBogus()) return -1;
        changed.push_back(index);
        changed.push_back(texts.length() - before);
        lines.push_back(line);
        count += n;
    }
    if (count == 0) return 0;
    EditRecord record;
    record.lineCount = static_cast<int32_t>(changed.size() / 2);
    // The record only borrows the buffers of the vector and the string. Its pointers are cleared
    // right after the call, before the record goes out of scope.
    record.lines = changed.data();
    record.text = const_cast<WCHAR*>(reinterpret_cast<const WCHAR*>(texts.getBuffer()));
    record.length = texts.length();
    EditRecord* inverse = replaceLines(record, lines.data());
    record.lines = nullptr;
    record.text = nullptr;
    if (!inverse) return -1;
    pushUndo(inverse);
    if (inSelection && selected) {
        // The selection stays round the text it held: its end moved with the end line's change.
        const TextLine* last = lineAt(end.line);
        // The text after the selection keeps its length, so the end shifts by the line's growth:
        // index 12 in a line grown from 20 to 26 becomes 18.
        const int32_t newEnd = endIndex + (last ? last->length - endLength : 0);
        moveCaret(start.column - caretPos.column, start.line - caretPos.line, false, false);
        if (last) moveCaret(last->indexToColumn(newEnd, tabs) - caretPos.column, end.line - caretPos.line, false, true);
    }
    return count;
}

// Gives each listed line a new text and returns a record of the same form holding the old ones, so
// one method serves replacing, undo and redo. record.lines holds pairs of line index and new
// length, and record.text the new texts one after another. Null means that no line's text was
// changed.
EditRecord* TextView::replaceLines(const EditRecord& record, TextLine* const* known) {
    if (busy || record.lineCount <= 0) return nullptr;
    const int32_t tabs = tabWidth();
    // Everything that needs memory comes first: the lines, the old texts and room for the new ones.
    std::vector<TextLine*> targets(static_cast<size_t>(record.lineCount));
    int64_t oldTotal = 0;
    TextLine* line = known ? nullptr : lineAt(record.lines[0]);
    int32_t at = record.lines[0];
    for (int32_t k = 0; k < record.lineCount; ++k) {
        if (known) {
            line = known[k];
        } else {
            while (line && at < record.lines[2 * k]) {
                line = line->next;
                ++at;
            }
            if (!line || at != record.lines[2 * k]) return nullptr;
        }
        targets[k] = line;
        oldTotal += line->length;
    }
    if (oldTotal > INT32_MAX) return nullptr;
    EditRecord* inverse = new EditRecord;
    if (!inverse) return nullptr;
    inverse->lines = static_cast<int32_t*>(allocFixed(sizeof(int32_t) * 2 * static_cast<size_t>(record.lineCount)));
    // At least one unit is requested, so a record of empty lines does not ask for zero bytes.
    inverse->text = static_cast<WCHAR*>(allocFixed(sizeof(WCHAR) * static_cast<size_t>(oldTotal > 0 ? oldTotal : 1)));
    bool ok = inverse->lines && inverse->text;
    // Room for every new text is reserved before the first line changes, so a shortage of memory
    // cannot leave half of them replaced.
    for (int32_t k = 0; ok && k < record.lineCount; ++k) ok = targets[k]->reserve(record.lines[2 * k + 1]);
    if (!ok) {
        delete inverse;
        return nullptr;
    }
    inverse->lineCount = record.lineCount;
    inverse->length = static_cast<int32_t>(oldTotal);
    inverse->isDeletion = 0;

    // An end of the selection on a changed line goes to the line's start first.
    auto changes = [&](int32_t index) {
        for (int32_t k = 0; k < record.lineCount; ++k)
            if (record.lines[2 * k] == index) return true;
        return false;
    };
    // Both tests are made before moveCaret changes the positions they read.
    const bool caretMoves = changes(caretPos.line), anchorMoves = changes(anchorPos.line);
    if (caretMoves || anchorMoves) {
        const TextPos anchor = anchorMoves ? TextPos{0, anchorPos.line} : anchorPos;
        const TextPos caretTo = caretMoves ? TextPos{0, caretPos.line} : caretPos;
        // The anchor is set first and the caret extended from it, which keeps the direction of the
        // selection. The old columns may not exist in the new text.
        moveCaret(anchor.column - caretPos.column, anchor.line - caretPos.line, false, false);
        if (caretTo != anchor) moveCaret(caretTo.column - caretPos.column, caretTo.line - caretPos.line, false, true);
    }
    busy = 1;
    int64_t oldAt = 0, newAt = 0;
    bool mayNarrow = false;  // a line as wide as the widest changed: only a recount can tell
    for (int32_t k = 0; k < record.lineCount; ++k) {
        TextLine* target = targets[k];
        // If the widest line was 80 and shrinks to 20, another may still be 80 wide. Growth needs
        // no recount, as maxWidth is raised directly.
        if (target->width == maxWidth) mayNarrow = true;
        const int32_t n = record.lines[2 * k + 1];
        std::memcpy(inverse->text + oldAt, target->text, sizeof(WCHAR) * static_cast<size_t>(target->length));
        inverse->lines[2 * k] = record.lines[2 * k];
        inverse->lines[2 * k + 1] = target->length;
        oldAt += target->length;
        target->removeChars(0, target->length, tabs);
        target->insertChars(0, record.text + newAt, n, tabs);
        if (target->width > maxWidth) maxWidth = target->width;
        newAt += n;
    }
    // Wrapped rows follow the new widths only through a recount.
    updateScrollRanges(mayNarrow || wrapping());
    busy = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyModified();
    return inverse;
}

void TextView::goToLine(int64_t number) {
    if (number < 1) number = 1;
    if (number > lineCount) number = lineCount;
    const int32_t line = static_cast<int32_t>(number - 1);
    // The line is found from the nearer of the top row and the ends of the document.
    TextLine* target = nullptr;
    const int32_t fromTop = line > scrollLine ? line - scrollLine : scrollLine - line;
    if (line < fromTop) {
        target = firstLine;
        for (int32_t i = 0; target && i < line; ++i) target = target->next;
    } else {
        target = lineAt(line);
    }
    targetHint = target;
    targetHintIndex = line;
    moveCaret(-1073741824, line - caretPos.line, true, false);
}
