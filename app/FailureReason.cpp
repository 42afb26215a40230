/*
 * Maps a last-error code to a string resource through one switch, in which related codes share a
 * reason and codes without a case get IDS_REASON_UNKNOWN, so the caller has a string to show for
 * any error.
 */
#include "app/FailureReason.h"

#include "platform/core/files.h"
#include "res/resource.h"

UINT failureReasonString(DWORD error, bool writing) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return IDS_REASON_DISK_FULL;
        // The one code whose words depend on `writing`; the others give the same reason for a read
        // and a write.
        case ERROR_ACCESS_DENIED: return writing ? IDS_REASON_NO_WRITE_RIGHT : IDS_REASON_NO_READ_RIGHT;
        case ERROR_FILE_NOT_FOUND: return IDS_REASON_NOT_FOUND;
        case ERROR_PATH_NOT_FOUND: return IDS_REASON_NO_FOLDER;
        case ERROR_FILENAME_EXCED_RANGE: return IDS_REASON_PATH_TOO_LONG;
        case ERROR_WRITE_PROTECT: return IDS_REASON_READ_ONLY_DISK;
        case ERROR_IO_DEVICE:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT: return IDS_REASON_DEVICE_ERROR;
        case ERROR_NOT_ENOUGH_MEMORY: return IDS_REASON_NO_MEMORY;
        case ERROR_DIRECTORY: return IDS_REASON_FOLDER;
        case ERROR_BAD_FILE_TYPE: return IDS_REASON_NOT_A_FILE;
        case ERROR_FILE_TOO_LARGE: return IDS_REASON_TOO_LARGE;
        case ERROR_INVALID_NAME: return IDS_REASON_BAD_NAME;
        default: return IDS_REASON_UNKNOWN;
    }
}
