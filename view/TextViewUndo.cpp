// The undo and redo stacks.
#include "view/TextView.h"

void TextView::pushUndo(EditRecord* record) {
    if (!record) return;
    EditRecord::destroyStack(redoHead);
    redoHead = nullptr;
    record->next = undoHead;
    undoHead = record;
}

EditRecord* TextView::applyRecord(EditRecord* record) {
    moveCaret(record->start.column - caretPos.column, record->start.line - caretPos.line, false, false);
    if (record->isDeletion) return insertText(record->text, record->length);
    moveCaret(record->end.column - caretPos.column, record->end.line - caretPos.line, false, true);
    return deleteSelection();
}

void TextView::undo() {
    EditRecord* record = undoHead;
    if (!record) return;
    EditRecord* inverse = applyRecord(record);
    undoHead = record->next;
    delete record;
    if (inverse) {
        inverse->next = redoHead;
        redoHead = inverse;
    }
}

void TextView::redo() {
    EditRecord* record = redoHead;
    if (!record) return;
    EditRecord* inverse = applyRecord(record);
    redoHead = record->next;
    delete record;
    if (inverse) {
        inverse->next = undoHead;
        undoHead = inverse;
    }
}
