// A first pass over a file that counts its line ends, for choosing the most frequent one before the
// text is converted: the bytes CR and LF of the encodings that keep ASCII as it is, the units CR and
// LF of UTF-16 and UTF-32, and for EBCDIC the characters its reader gives.
#pragma once

#include <thread>

#include "textfile/Encoding.h"
#include "tools/pennaro-conv/InputSource.h"

// Counts the line ends of the file `path` read in `encoding`. False, with errno set, when it cannot
// be read.
bool scanLineEnds(const char* path, Encoding encoding, LineEndCounts* counts);

// scanLineEnds on a thread of its own, beside the conversion.
class LineEndPass {
public:
    LineEndPass() = default;
    virtual ~LineEndPass();
    LineEndPass(const LineEndPass&) = delete;
    LineEndPass& operator=(const LineEndPass&) = delete;

    // Starts counting the line ends of `path` (kept, not copied) in `encoding`; without a thread,
    // counts them now.
    void start(const char* path, Encoding encoding);
    // Waits for the count. False, with errno set, when the file could not be read.
    bool result(LineEndCounts* out);

private:
    void run(const char* path, Encoding encoding);

    std::thread worker;
    LineEndCounts counts;
    bool counted = false;
    int error = 0;
};
