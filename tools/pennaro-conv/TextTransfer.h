// Moving text from a reader to a writer block by block: the line ends as asked, the byte units
// settled between two different encodings, and the writer begun only once there is text, so that
// an empty text gives an empty file.
#pragma once

#include "textfile/ByteUnits.h"
#include "textfile/TextFile.h"
#include "tools/pennaro-conv/InputSource.h"

// The newline settings besides the NewlineKinds: the input's most frequent line end (`keep`), and
// every line end as the input has it (`asis`).
constexpr NewlineKind NEWLINE_KEEP = -1;
constexpr NewlineKind NEWLINE_ASIS = -2;

struct TransferPlan {
    Encoding to;
    bool signature;       // the writer starts with its signature
    NewlineKind newline;  // a NewlineKind, NEWLINE_KEEP or NEWLINE_ASIS
    bool settle;          // byte units become U+FFFD (see ByteUnits.h)
};

struct TransferResult {
    NewlineKind written = NEWLINE_LF;  // the line end written for every line end (not with asis)
    bool begun = false;                // the writer was begun: there was text
    bool stopped = false;              // a write failed and the rest of the text was not read
    TextLoss settled{0, 0, 0};         // byte units replaced
    LineEndCounts lineEnds;            // as the reader counted them
};

// Reads every character of `in`, after its beginRead, and writes it through `out`, which it begins
// itself before the first character (an empty text writes nothing). With `keep` every line end is
// `keptNewline` when `known`, else the most frequent one of the first block of text (or the first
// line end, when the block has none). Stops early when a write fails.
void transferText(TextFile& in, TextFile& out, const TransferPlan& plan, bool known, NewlineKind keptNewline,
                  TransferResult* result);

// Reads every character of `file`, after its beginRead, keeping nothing but the line end counts.
// Both take the reader's line end counts as they go (TextFile's counts are left at 0).
void skipAllText(TextFile& file, LineEndCounts* counts);
