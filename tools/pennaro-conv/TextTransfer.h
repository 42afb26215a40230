// Moving text between a TextFile and a HeldText: the whole input in, then out with chosen line ends.
#pragma once

#include "textfile/TextFile.h"
#include "tools/pennaro-conv/HeldText.h"

// Reads every character of `file`, after its beginRead, into `text`. False only when memory runs out.
bool readAllText(TextFile& file, HeldText& text);

// Reads every character of `file`, after its beginRead, keeping nothing: the newline counts only.
void skipAllText(TextFile& file);

// Writes `text` through `file`, after its beginWrite, with every line end (a LF unit) as `newline`.
// False when memory runs out.
bool writeAllText(TextFile& file, const HeldText& text, NewlineKind newline);
