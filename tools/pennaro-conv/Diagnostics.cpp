/*
 * Writes the converter's messages to standard error, and turns the platform layer's error codes
 * into errno values so that strerror can word them for reportFileError.
 */
#include "tools/pennaro-conv/Diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/files.h"

void reportFileError(const char* action, const char* name, int error) {
    std::fprintf(stderr, "pennaro-conv: cannot %s '%s': %s\n", action, name, std::strerror(error));
}

void reportError(const char* message) { std::fprintf(stderr, "pennaro-conv: %s\n", message); }

int errnoFromError(unsigned error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_ACCESS_DENIED: return EACCES;
        case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
        case ERROR_FILE_TOO_LARGE: return EFBIG;
        case ERROR_WRITE_PROTECT: return EROFS;
        // A code without a case of its own is reported as a plain I/O error.
        default: return EIO;
    }
}
