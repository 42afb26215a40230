// The converter's input, open in the text layer and read from its start: a named file, or a stream
// (standard input, a pipe, a device) read as it comes; a stream whose encoding is to be detected
// passes through a StreamFeeder, which holds its start for the detection. Nothing of the input is
// held beyond a few blocks, whatever its size.
#pragma once

#include <cstdint>

#include "textfile/TextFile.h"
#include "tools/pennaro-conv/StreamFeeder.h"

// The line ends of a text, as its reader counts them.
struct LineEndCounts {
    int64_t cr = 0;
    int64_t lf = 0;
    int64_t crlf = 0;
    int64_t total() const { return cr + lf + crlf; }
    int64_t of(NewlineKind kind) const { return kind == NEWLINE_CR ? cr : kind == NEWLINE_LF ? lf : crlf; }
    // The most frequent one, CR LF on a tie with it and LF on a tie of LF and CR.
    NewlineKind dominant() const;
};

class InputSource {
public:
    InputSource();
    virtual ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // Opens `name` (null or "-": standard input) and begins reading it in `from` (ENC_DETECT: the
    // detected encoding). On failure writes a message naming the input and returns false.
    bool open(const char* name, Encoding from);
    // True for a regular file, which can be read a second time.
    bool rereadable() const { return !stream; }
    // True, after a message naming the input, when reading the text failed: it is not whole.
    // Called once the text has been read to its end.
    bool readFailed();
    // Stops reading: what the stream still holds is not taken.
    void close();

    TextFile file;
    const char* shown;  // the name messages use: the file's, or "standard input"
    const char* path;   // the file's name; null for standard input

private:
    bool openStream(int fd, Encoding from);
    bool detectFromStart(Encoding* detected);

    bool stream;
    int streamFd;  // a stream opened here, closed here; -1 otherwise
    StreamFeeder feeder;
};

// The name messages use for the input `name` (null or "-" is standard input).
const char* inputDisplayName(const char* name);
