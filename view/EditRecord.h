// One undoable change: a deletion record (text to put back) or an insertion record (a span to remove).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/wintypes.h"
#include "view/TextPos.h"

class EditRecord {
public:
    uint8_t isDeletion = 1;      // true: text was removed and goes back at start; false: start..end was inserted
    WCHAR* text = nullptr;       // deletion: the removed text, line breaks as CR LF; owned
    int32_t length = 0;          // units in text
    TextPos start;               // where the text was removed, or where the insertion begins
    TextPos end;                 // insertion: just after the inserted text
    EditRecord* next = nullptr;  // the record below this one on its stack
    uint64_t serial = 0;         // names the text as it is while this record is on top of the undo stack; 0 until pushed
    EditRecord* group = nullptr; // a step of several records: owned, newest first, applied in that order
    // A line replacement record: the lines named here get these texts (text holds them one after
    // the other); pairs of line index (ascending) and length, owned. Null for the other kinds.
    int32_t* lines = nullptr;
    int32_t lineCount = 0;

    EditRecord() = default;
    virtual ~EditRecord();
    // Owns its buffer: never copied.
    EditRecord(const EditRecord&) = delete;
    EditRecord& operator=(const EditRecord&) = delete;

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* p) noexcept;

    // Destroys a whole stack from `top` down.
    static void destroyStack(EditRecord* top);
};
