// Where converted text goes, so that no half-written output is ever left behind.
//
// A regular file, new or existing (the input itself included), is written as a temporary file in
// its folder and renamed over the target only after every byte was written and flushed to the disk.
// Standard output and other files that cannot be replaced (devices, pipes) receive the text from a
// private temporary file once it is complete. Standard output that is an empty regular file, at its
// start and not appended to, is written directly instead: on failure it is emptied again, on
// success its offset is left at the end of the text.
#pragma once

#include "platform/core/wintypes.h"
#include "textfile/TextFile.h"
#include "tools/pennaro-conv/TempFile.h"

class OutputFile {
public:
    OutputFile();
    virtual ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Prepares the output `name` (null or "-": standard output) and opens `file` for writing into it.
    // On failure writes a message naming the output and returns false.
    bool open(TextFile& file, const char* name);
    // Finishes `file` (after its endWrite) and puts the text in place. On failure writes a message
    // naming the output, leaves the target as it was and returns false.
    bool commit(TextFile& file);

private:
    bool openReplacing(TextFile& file);
    bool openStream(TextFile& file, int targetFd);
    bool openStandardOutputDirectly(TextFile& file);
    bool commitDirect(TextFile& file);
    bool copyToStream();

    const char* displayName;
    char* target;    // the regular file to replace; null for a stream
    int streamFd;    // the stream that receives the text; -1 for a regular file
    bool ownStream;  // streamFd was opened here and is closed here
    bool direct;     // the text goes straight into standard output, which is emptied unless committed
    TempFile temp;
};
