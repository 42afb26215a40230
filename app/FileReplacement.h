// Replacing a file so that a failed or interrupted save never leaves a damaged or half-written file.
//
// Usually the new contents go to an unnamed file in the same folder (O_TMPFILE), which is given a name
// and put in place of the old file, with its permission bits and owner, only once it is complete;
// where the file system has no unnamed files, a hidden file named after the document and this process
// serves, and such files left by a process that no longer runs are removed at the next save.
//
// A file with several hard links, or one in a folder where no new file can be made, cannot be
// replaced without breaking the links or at all: it is rewritten in place instead, from a complete
// and flushed copy of the new contents, with its blocks reserved first, so that every failure of
// writing the new text (a full disk, a write error) happens before the file is touched.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

class FileReplacement {
public:
    FileReplacement();
    virtual ~FileReplacement();  // removes a temporary file that was not committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // True when `path` names a file that may be written in a folder where no file can be made: its
    // save rewrites it in place, which a crash part way would leave damaged.
    static bool rewritesInPlace(LPCWSTR path);

    // Finds the file that `path` names (through symbolic links) and makes the file for the new
    // contents. False when the path names a folder or anything but a regular file, a file that may
    // not be written or has no write permission at all, or a place where no file can be created;
    // `error` then tells why.
    bool prepare(LPCWSTR path);
    // The name to open for writing the new contents; valid after a successful `prepare`.
    LPCWSTR temporaryPath() const { return tempWide; }
    // Puts the written and flushed contents in place of the old file. False when that failed; the old
    // file is then as it was (but for a rewrite in place that failed part way) and the temporary
    // file is gone.
    bool commit();
    // Removes the temporary file.
    void abandon();
    // Why `prepare` or `commit` failed, as a last-error code.
    DWORD error() const { return failure; }

    // Test hook: false makes every save use a named temporary file, as on a file system without
    // unnamed files.
    static void useUnnamedFiles(bool on);

private:
    bool fail(DWORD code);
    bool makeTemporary(const std::string& folder);
    bool rewriteTarget();
    bool putInPlace();

    std::string target;  // the file to replace, symbolic links resolved
    std::string temp;    // the named file for the new contents; empty for an unnamed one
    WCHAR* tempWide;     // the name to write to in UTF-16, from the local heap
    int tempFd;          // the unnamed file, or -1
    DWORD failure;
    bool targetExists;
    bool inPlace;
    unsigned targetMode;
    unsigned targetUid;
    unsigned targetGid;
};
