// The undo and redo stacks of a Document: steps of edit records, each step named by a serial so
// that the clean state is the name of the step on top when the text was last saved or loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/TextPosition.h"

// One change: at `from`, the text `removed` gave way to `inserted`. Its inverse swaps the two.
// A replacement of whole lines (replace all) keeps their other texts instead: `lines` (ascending)
// with the texts one after the other in `inserted` and their lengths in `lengths`; applying it
// swaps those texts with the lines' own.
struct UndoRecord {
    TextPosition from;
    std::u16string removed;
    std::u16string inserted;
    std::vector<int64_t> lines;
    std::vector<int32_t> lengths;

    bool isLineSet() const { return !lengths.empty(); }
};

struct UndoStep {
    std::vector<UndoRecord> records;  // in the order they were made
    uint64_t serial = 0;
};

class UndoHistory {
public:
    std::vector<UndoStep> undo;
    std::vector<UndoStep> redo;
    UndoStep open;         // the step beginStep opened
    int32_t depth = 0;     // beginStep nesting
    uint64_t cleanSerial = 0;  // the serial on top of the undo stack when clean (0: the empty stack)
    uint64_t lastSerial = 0;

    uint64_t topSerial() const { return undo.empty() ? 0 : undo.back().serial; }
    bool isClean() const { return topSerial() == cleanSerial; }
    UndoStep* top() { return undo.empty() ? nullptr : &undo.back(); }

    // Adds a record: to the open step, or as a step of its own (which clears the redo stack).
    void push(UndoRecord record);
    // Closes the open step: pushed when it holds a record.
    void close();
    void clear();
};
