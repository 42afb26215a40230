// Decoding a file on a thread of its own while the caller's thread hands the text already decoded to
// the Document: the two halves of a load overlap, and the file is still read in one pass by one
// TextFile, so the text and every count are those of a plain sequential read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class TextFile;

// Reads the begun `file` to its end on a worker thread, in pieces of whole characters; each piece
// goes, in order and on the calling thread, to `take` with the bytes of the file taken so far.
// Returns false when `take` returned false (the worker then stops at its next piece). The file is
// the caller's again when this returns.
bool decodeAlongside(TextFile& file,
                     const std::function<bool(const char16_t* units, size_t count, int64_t bytes)>& take);

// The same on the calling thread alone.
bool decodeHere(TextFile& file, const std::function<bool(const char16_t* units, size_t count, int64_t bytes)>& take);

// The bytes a TextFile has taken: where its file stands, less what its buffer holds still.
int64_t bytesTaken(const TextFile& file);
