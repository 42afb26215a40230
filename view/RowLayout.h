// The rows of the cell grid that the view's lines are shown in: one row per line without wrapping,
// or the rows that breakRows gives at the wrap width. Rows are worked out per line when asked for
// and kept for the lines asked for last, so nothing here ever walks the document.
#pragma once

#include <cstdint>
#include <vector>

#include "document/LineBreaker.h"
#include "view/TextLine.h"

// How the view wraps its lines.
enum WrapMode : int32_t {
    WRAP_NONE = 0,    // one row per line (the view scrolls sideways)
    WRAP_WINDOW = 1,  // at the width of the window
    WRAP_COLUMN = 2,  // at a given column
};

class RowLayout {
public:
    RowLayout();
    virtual ~RowLayout();
    RowLayout(const RowLayout&) = delete;
    RowLayout& operator=(const RowLayout&) = delete;

    // Cells per row; 0 when lines are not wrapped.
    int32_t width() const { return width_; }
    // Changes with every change of the width or of the tab width; never 0.
    uint32_t generation() const { return generation_; }
    // Sets the row width (0: no wrapping) and the tab width; false when both were already so.
    bool setWidth(int32_t width, int32_t tabWidth);

    // The rows of a line: `count` (at least 1) row starts, the first {0, 0}. Valid until the next call.
    const RowStart* rows(const TextLine* line, int32_t& count);

    // The row of `rows` that shows a caret at `column`: the last row starting at or before it, or the
    // row before when the column is where that row starts and `atRowEnd` asks for the end of a row.
    static int32_t rowOfColumn(const RowStart* rows, int32_t count, int32_t column, bool atRowEnd);

private:
    struct Entry {
        const TextLine* line = nullptr;
        uint64_t revision = 0;
        uint32_t generation = 0;
        std::vector<RowStart> rows;
    };
    static constexpr int32_t entryCount = 512;

    int32_t width_;
    int32_t tabWidth_;
    uint32_t generation_;
    Entry* entries_;
    RowStart single_;
};
