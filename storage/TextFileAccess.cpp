/*
 * Opens text files and turns errno or the text layer's own code into a FileFailure.
 */
#include "storage/TextFileAccess.h"

#include <cerrno>

#include "textfile/TextFile.h"

bool openTextFile(TextFile& file, const std::string& path, bool forReading, FileFailure& why) {
    // A NUL inside the name would cut it short as a C string, naming another file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        why = FileFailure{FAILURE_BAD_NAME};
        return false;
    }
    if (file.open(path, forReading ? 1 : 0, forReading ? 0 : 1)) return true;
    int e = errno ? errno : FAILURE_UNKNOWN;
    why = FileFailure{
        e, e == EACCES ? (forReading ? MissingRight::readFile : MissingRight::writeFile) : MissingRight::none};
    return false;
}

FileFailure textFileFailure(const TextFile& file, int fallback) {
    return FileFailure{file.failure() ? file.failure() : fallback};
}
