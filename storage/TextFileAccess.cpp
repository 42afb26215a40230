#include "storage/TextFileAccess.h"

#include <cerrno>

#include "platform/core/errors.h"
#include "platform/core/nativepath.h"
#include "textfile/TextFile.h"

namespace {

int errnoOf(uint32_t code, int fallback) {
    switch (code) {
        case ERROR_SUCCESS: return fallback;
        case ERROR_FILE_NOT_FOUND: return ENOENT;
        case ERROR_PATH_NOT_FOUND: return ENOTDIR;
        case ERROR_ACCESS_DENIED: return EACCES;
        case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_IO_DEVICE: return EIO;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_INVALID_NAME: return FAILURE_BAD_NAME;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_BAD_FILE_TYPE: return FAILURE_NOT_A_FILE;
        case ERROR_FILE_TOO_LARGE: return EFBIG;
        case ERROR_DIRECTORY: return EISDIR;
        default: return FAILURE_UNKNOWN;
    }
}

}  // namespace

bool openTextFile(TextFile& file, const std::string& path, bool forReading, FileFailure& why) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        why = FileFailure{FAILURE_BAD_NAME};
        return false;
    }
    std::u16string wide = pathFromNative(path);
    if (file.open(wide.c_str(), forReading ? 1 : 0, forReading ? 0 : 1)) return true;
    int e = errnoOf(GetLastError(), FAILURE_UNKNOWN);
    why = FileFailure{e, e == EACCES ? (forReading ? MissingRight::readFile : MissingRight::writeFile)
                                     : MissingRight::none};
    return false;
}

FileFailure textFileFailure(const TextFile& file, int fallback) { return FileFailure{errnoOf(file.failure(), fallback)}; }
