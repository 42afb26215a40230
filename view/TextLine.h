// One line of the document: an owned UTF-16 buffer without line break, linked to its neighbours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/wintypes.h"
#include "document/CharStep.h"

// True when the character's code page 932 form starts with a double-byte lead byte
// (0x81-0x9F or 0xE0-0xFC): such a character takes two cells, every other one cell.
bool isDoubleWidth(WCHAR ch);

// A number not handed out before, for TextLine::revision.
uint64_t nextRevision();

class TextLine {
public:
    WCHAR* text;        // the characters, no terminator
    int32_t length;     // units in use
    TextLine* prev;     // previous line, null for the first line of a chain
    TextLine* next;     // next line, null for the last line of a chain
    int32_t capacity;   // units allocated for text
    int32_t width;      // display width in cells
    // For the view's rows: `revision` changes with every change of the text (unique among all lines);
    // `rows` is the number of rows the view counts for the line (0: not counted, one row), exact
    // for the view's layout `rowsGeneration` (0 after a change of the text).
    uint64_t revision;
    int32_t rows;
    uint32_t rowsGeneration;

    static constexpr int32_t initialCapacity = 10;

    // An empty line with room for ten units, or null when memory runs out.
    static TextLine* create();
    // Deletes `first` and every line after it (nothing for null).
    static void deleteChain(TextLine* first);

    TextLine();
    virtual ~TextLine();
    // Owns its buffer: never copied.
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* p) noexcept;

    // Makes the capacity at least n (exactly n when it grows); false when memory runs out,
    // in which case the line is unchanged.
    bool reserve(int32_t n);
    // Shrinks the buffer to exactly `length` units; false (and unchanged) when memory runs out.
    bool compact();

    // Places `line` between this line and its old next; returns this line.
    TextLine* linkAfter(TextLine* line);
    // Places `line` between this line's old prev and this line; returns this line.
    TextLine* linkBefore(TextLine* line);

    // Appends one character given as code page 932 bytes (trail 0 for a single byte).
    // False (and unchanged) when the buffer cannot grow.
    bool appendMbChar(BYTE lead, BYTE trail, int32_t tabWidth);
    // Appends one character of `count` units (1, or 2 for a surrogate pair), growing the buffer as
    // appendMbChar does and the width by the character's cells. False (and unchanged) when the
    // buffer cannot grow.
    bool appendUnits(const WCHAR* units, int32_t count, int32_t tabWidth);
    // Inserts `count` units before the character at `index`; false (and unchanged) when
    // the buffer cannot grow.
    bool insertChars(int32_t index, const WCHAR* chars, int32_t count, int32_t tabWidth);
    // Removes the units from `from` up to but not including `to`. The capacity is kept.
    void removeChars(int32_t from, int32_t to, int32_t tabWidth);
    void recomputeWidth(int32_t tabWidth);

    // Columns and indices count characters as CharStep.h steps them: a surrogate pair, or a
    // character with the marks of no width after it, is one character.
    // Start column of the character at `index` (the width for index == length).
    int32_t indexToColumn(int32_t index, int32_t tabWidth) const;
    // Character index for a cell column, or -1 when the column lies off this line in the
    // direction asked: before its start (backward) or past its end with a line after it (forward).
    int32_t columnToIndex(int32_t column, bool forward, int32_t tabWidth) const;
};
