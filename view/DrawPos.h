// Where the paint pass draws the current row.
#pragma once

#include <cstdint>

struct DrawPos {
    int32_t originX = 0;  // client x of column 0, the same for every row
    int32_t y = 0;        // top of the row
    int32_t right = 0;    // right edge of the paint rectangle
};
