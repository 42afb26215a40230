// Replacing a file in one step: the new contents go to a fresh file in the same folder, which then takes
// the old file's name, permission bits and owner. Until `commit` the old file is untouched.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

class FileReplacement {
public:
    FileReplacement();
    virtual ~FileReplacement();  // removes a temporary file that was not committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Finds the file that `path` names (through symbolic links) and creates an empty file under an
    // unused name beside it for the new contents. False when the path names a folder, a file that may not be written or has
    // no write permission at all, or a place where no file can be created.
    bool prepare(LPCWSTR path);
    // The name to write the new contents to; valid after a successful `prepare`.
    LPCWSTR temporaryPath() const { return tempWide; }
    // Puts the written file in place of the old one. False when that failed; the old file is then as
    // it was and the temporary file is gone.
    bool commit();
    // Removes the temporary file.
    void abandon();

private:
    std::string target;  // the file to replace, symbolic links resolved
    std::string temp;    // the file that receives the new contents
    WCHAR* tempWide;     // the same in UTF-16, from the local heap
    bool targetExists;
    unsigned targetMode;
    unsigned targetUid;
    unsigned targetGid;
};
