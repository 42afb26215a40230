// Settling byte units (textfile/ByteUnits.h) in text about to be written, counted as a SaveLoss.
#pragma once

#include <cstddef>
#include <cstdint>

#include "storage/DocumentSaver.h"
#include "textfile/Encoding.h"

// Whether text whose byte units come from `from` has them settled when written in `to`.
bool byteUnitsSettled(Encoding from, Encoding to);

// Where a pass over the text stands, carried from one piece to the next.
struct SettlingPass {
    int64_t line = 1;    // from 1
    int64_t column = 0;  // characters of the line passed
    char16_t last = 0;   // the last unit passed
};

// Replaces each byte unit of units[0..count) by `replacement`, counts them in `settled` (whose line and
// column are those of the first) and moves `pass` past the units (an LF starts a new line).
void settleUnits(char16_t* units, size_t count, char16_t replacement, SettlingPass& pass, SaveLoss& settled);
