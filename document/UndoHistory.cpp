/*
 * Gathers edit records into undo steps: while depth is above 0 they collect in the open step,
 * otherwise each becomes its own step at once, and a step reaching the undo stack empties redo.
 */
#include "document/UndoHistory.h"

#include <utility>

void UndoHistory::push(UndoRecord record) {
    if (depth > 0) {
        open.records.push_back(std::move(record));
        return;
    }
    redo.clear();
    UndoStep step;
    step.records.push_back(std::move(record));
    step.serial = ++lastSerial;
    undo.push_back(std::move(step));
}

void UndoHistory::close() {
    UndoStep step = std::move(open);
    open = UndoStep();
    if (step.records.empty()) return;
    redo.clear();
    step.serial = ++lastSerial;
    undo.push_back(std::move(step));
}

void UndoHistory::clear() {
    undo.clear();
    redo.clear();
    open = UndoStep();
    depth = 0;
    cleanSerial = 0;
    // Serials go on from where they were, so no old name comes back.
}
