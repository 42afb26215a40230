// Where converted text goes, so that no half-written output is ever left behind where it can be
// helped.
//
// A regular file, new or existing (the input itself included), is written as a temporary file in
// its folder under a name nobody can guess, and put in place only after every byte was written and
// flushed to the disk: renamed over the target or, when the target has more than one hard link,
// copied into it in place so that every link keeps the new text. Standard output that is an empty
// regular file, at its start and not appended to, is written directly: on failure it is emptied
// again, on success its offset is left at the end of the text. Pipes, terminals and devices get
// the text as it is converted, unless the conversion must be complete before any of it goes out
// (`holdBack`, as --strict asks): then they receive it from a
// private temporary file once it is complete, as do standard outputs that are other regular files.
#pragma once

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
    bool open(TextFile& file, const char* name, bool holdBack);
    // True when the output can be started again: it goes to a file, not straight into a stream.
    bool restartable() const { return !streaming; }
    // Drops what `file` wrote and opens it again on the emptied output, when restartable. On
    // failure writes a message naming the output and returns false.
    bool restart(TextFile& file);
    // Finishes `file` (after its endWrite) and puts the text in place. On failure writes a message
    // naming the output, leaves the target as it was where it can and returns false.
    bool commit(TextFile& file);
    // The name messages use for the output.
    const char* shown() const { return displayName; }

private:
    bool openReplacing(TextFile& file);
    bool openSpooled(TextFile& file, int targetFd);
    bool openStreamDirectly(TextFile& file, int fd);
    bool openStandardOutputDirectly(TextFile& file);
    bool commitDirect(TextFile& file);
    bool commitReplacing(TextFile& file);
    bool copyToStream();

    const char* displayName;
    char* target;    // the regular file to replace; null for a stream
    int streamFd;    // the stream that receives the spooled text; -1 otherwise
    bool ownStream;  // streamFd was opened here and is closed here
    bool direct;     // the text goes straight into standard output, which is emptied unless committed
    bool streaming;  // the text goes straight into a stream as it is converted
    TempFile temp;
};
