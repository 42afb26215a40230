// A first pass over a file that counts its line ends, for choosing the most frequent one before the
// text is converted: the bytes CR and LF of the encodings that keep ASCII as it is, the units CR and
// LF of UTF-16 and UTF-32, and for EBCDIC the characters its reader gives.
#pragma once

#include "textfile/Encoding.h"
#include "tools/pennaro-conv/InputSource.h"

// Counts the line ends of the file `path` read in `encoding`. False, with errno set, when it cannot
// be read.
bool scanLineEnds(const char* path, Encoding encoding, LineEndCounts* counts);
