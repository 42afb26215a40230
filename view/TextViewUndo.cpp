// The undo and redo stacks.
#include "view/TextView.h"

void TextView::pushUndo(EditRecord* record) {
    if (!record) return;
    EditRecord::destroyStack(redoHead);
    redoHead = nullptr;
    record->next = undoHead;
    undoHead = record;
}

EditRecord* TextView::applyRecord(EditRecord* record, bool& failed) {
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
    EditRecord* record = from;
    if (!record) return;
    bool failed = false;
    EditRecord* inverse = applyRecord(record, failed);
    // A record that could not be applied stays where it is, so that the records below it still
    // meet the text they were made for.
    if (failed) return;
    from = record->next;
    delete record;
    if (inverse) {
        inverse->next = to;
        to = inverse;
    }
}

void TextView::undo() { moveRecord(undoHead, redoHead); }

void TextView::redo() { moveRecord(redoHead, undoHead); }
