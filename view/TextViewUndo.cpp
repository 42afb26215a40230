// The undo and redo stacks, the steps that typing makes, and the clean state.
#include <cstring>

#include "platform/core/heap.h"
#include "document/CharStep.h"
#include "view/TextView.h"
#include "document/WordBreak.h"

namespace {

enum RunKind : uint8_t { NoRun = 0, TypingRun, BackspaceRun, DeleteRun };

// A pause this long between two edits ends the step.
constexpr uint64_t runPause = 1000;

bool isBreak(int32_t c) { return c == 0x000D || c == 0x000A; }

// The first or the last character of a record's text (a pair whole), or -1.
int32_t codePointOf(const EditRecord* r, bool last) {
    if (!r || !r->text || r->length <= 0) return -1;
    int32_t units;
    int32_t at = 0;
    if (last) {
        at = r->length - 1;
        if (at > 0 && isLowSurrogate(r->text[at]) && isHighSurrogate(r->text[at - 1])) --at;
    }
    return static_cast<int32_t>(codePointAt(r->text, r->length, at, units));
}

// Joins the text of `r` to the text of `top`, before or after it. False when memory ran out.
bool joinText(EditRecord* top, const EditRecord* r, bool before) {
    const int64_t n = static_cast<int64_t>(top->length) + r->length;
    if (n > INT32_MAX) return false;
    auto* joined = static_cast<WCHAR*>(allocFixed(static_cast<size_t>(n) * sizeof(WCHAR)));
    if (!joined) return false;
    const EditRecord* first = before ? r : top;
    const EditRecord* second = before ? top : r;
    if (first->length) std::memcpy(joined, first->text, static_cast<size_t>(first->length) * sizeof(WCHAR));
    if (second->length) std::memcpy(joined + first->length, second->text, static_cast<size_t>(second->length) * sizeof(WCHAR));
    freeIfNotNull(top->text);
    top->text = joined;
    top->length = static_cast<int32_t>(n);
    return true;
}

}  // namespace

void TextView::pushUndo(EditRecord* record) {
    if (!record) return;
    if (collecting) {
        record->next = collecting->group;
        collecting->group = record;
        return;
    }
    EditRecord::destroyStack(redoHead);
    redoHead = nullptr;
    if (record->serial == 0) record->serial = ++lastSerial;
    record->next = undoHead;
    undoHead = record;
    runKind = NoRun;
}

void TextView::beginUndoGroup() {
    if (collecting) return;
    collecting = new EditRecord;
    runKind = NoRun;
}

void TextView::endUndoGroup() {
    EditRecord* group = collecting;
    collecting = nullptr;
    if (!group) return;
    EditRecord* only = group->group;
    if (only && !only->next) {
        // One record needs no group around it.
        group->group = nullptr;
        delete group;
        pushUndo(only);
        return;
    }
    if (!only) {
        delete group;
        return;
    }
    pushUndo(group);
}

void TextView::markClean() {
    cleanSerial = undoHead ? undoHead->serial : 0;
    runKind = NoRun;
}

bool TextView::isClean() const { return (undoHead ? undoHead->serial : 0) == cleanSerial; }

bool TextView::runGoesOn(uint8_t kind, int32_t c) const {
    if (runKind != kind || collecting || caretPos != anchorPos || caretMoves != runMoves) return false;
    if (!undoHead || undoHead->group || undoHead->serial == cleanSerial) return false;
    if (clock() - runTime >= runPause) return false;
    return kind != TypingRun || (!undoHead->isDeletion && undoHead->end == caretPos && !isBreak(c));
}

bool TextView::runClassGoesOn(int32_t c) const {
    return !isBreak(c) && !(runClass == static_cast<uint8_t>(wordbreak::CharKind::Word) &&
                            wordbreak::kindOf(c) != wordbreak::CharKind::Word);
}

void TextView::runMade(uint8_t kind, int32_t c) {
    if (isBreak(c) || c < 0) {
        runKind = NoRun;
        return;
    }
    runKind = kind;
    runClass = static_cast<uint8_t>(wordbreak::kindOf(c));
    runTime = clock();
    runMoves = caretMoves;
}

void TextView::typeChars(const WCHAR* units, int32_t count) {
    const int32_t c = count == 2 ? 0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00) : units[0];
    const bool joins = runGoesOn(TypingRun, c) && runClassGoesOn(c);
    // Units that join the character after the caret make a step that takes that character out and
    // puts it back with them: it was there before the run, so the step stays one of its own. One
    // that takes in only the character before the caret, typed in the run, goes into the run.
    EditRecord* record = insertText(units, count);
    if (!record) return;
    if (joins && (!record->group || (!joinedNext && !(record->start < undoHead->start)))) {
        undoHead->end = record->end;
        delete record;
    } else {
        pushUndo(record);
    }
    runMade(TypingRun, c);
}

void TextView::deleteKeyStep(bool backward) {
    const uint8_t kind = backward ? BackspaceRun : DeleteRun;
    const TextPos before = caretPos;
    const bool runs = runGoesOn(kind, 0);
    EditRecord* record = backward ? deleteBackward() : deleteForward();
    if (!record) return;
    // The character that went decides, and a joined line ends the step.
    const bool breakGone = record->length == 2 && record->text[0] == 0x000D;
    const int32_t c = breakGone ? 0x000A : codePointOf(record, backward);
    // Backspace takes the text in front of the step's, Delete the text behind it, both at the caret.
    const bool joins = runs && !record->group && runClassGoesOn(c) && undoHead &&
                       undoHead->start == (backward ? before : record->start);
    if (joins && joinText(undoHead, record, backward)) {
        undoHead->start = record->start;
        delete record;
    } else {
        pushUndo(record);
    }
    runMade(kind, c);
}

void TextView::backspaceKey() { deleteKeyStep(true); }

void TextView::deleteKey() { deleteKeyStep(false); }

void TextView::insertStep(const WCHAR* chars, int32_t count) {
    runKind = NoRun;
    beginUndoGroup();
    pushUndo(insertText(chars, count));
    endUndoGroup();
}

EditRecord* TextView::applyRecord(EditRecord* record, bool& failed) {
    failed = false;
    if (record->group) {
        // The records of a step go back newest first; their inverses, pushed in that order, come
        // out again newest first.
        EditRecord* inverse = new EditRecord;
        if (!inverse) {
            failed = true;
            return nullptr;
        }
        for (EditRecord* r = record->group; r; r = r->next) {
            bool f = false;
            EditRecord* back = applyRecord(r, f);
            if (back) {
                back->next = inverse->group;
                inverse->group = back;
            }
        }
        if (!inverse->group) {
            delete inverse;
            return nullptr;
        }
        return inverse;
    }
    if (record->lines) {
        EditRecord* inverse = replaceLines(*record);
        failed = !inverse;
        return inverse;
    }
    moveCaret(record->start.column - caretPos.column, record->start.line - caretPos.line, false, false);
    EditRecord* inverse;
    if (record->isDeletion) {
        inverse = insertText(record->text, record->length);
    } else {
        moveCaret(record->end.column - caretPos.column, record->end.line - caretPos.line, false, true);
        inverse = deleteSelection();
    }
    // Only an empty insertion has nothing to reverse; anything else without an inverse could not
    // be applied (memory ran out) and left the text as it was.
    failed = !inverse && (record->isDeletion || record->start != record->end);
    return inverse;
}

void TextView::moveRecord(EditRecord*& from, EditRecord*& to) {
    runKind = NoRun;
    EditRecord* record = from;
    if (!record || collecting) return;
    bool failed = false;
    EditRecord* inverse = applyRecord(record, failed);
    // A record that could not be applied stays where it is, so that the records below it still
    // meet the text they were made for.
    if (failed) return;
    from = record->next;
    // The inverse leaves the state the record came from: it keeps the record's name.
    if (inverse) inverse->serial = record->serial;
    delete record;
    if (inverse) {
        inverse->next = to;
        to = inverse;
    }
    if (isClean()) SendMessageW(owner, UM_CLEAN, 0, 0);
}

void TextView::undo() { moveRecord(undoHead, redoHead); }

void TextView::redo() { moveRecord(redoHead, undoHead); }
