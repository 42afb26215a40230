// Opening the converter's input: a named file, or standard input, a pipe or a device copied to a
// private file first, since detecting the encoding reads the start of the text twice. An input of
// more than 4 GB is refused.
#pragma once

#include "textfile/TextFile.h"

// The name messages use for `name` (null or "-" is standard input).
const char* inputDisplayName(const char* name);

// Opens `name` in `file` for reading. On failure writes a message naming the input and returns false.
bool openInput(TextFile& file, const char* name);
// True, after writing a message naming the input, when a read of `file` failed: its text is not whole.
bool inputReadFailed(TextFile& file, const char* name);
