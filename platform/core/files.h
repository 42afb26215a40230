// Files over POSIX, with the calls, rights and dispositions the editor uses.
// Paths are zero-terminated UTF-16 here and UTF-8 on disk.
#pragma once

#include "platform/core/errors.h"
#include "platform/core/wintypes.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};

// The share mode is accepted and not enforced: POSIX has no mandatory sharing. Only regular files
// open (a directory fails with ERROR_ACCESS_DENIED, a device or FIFO with ERROR_BAD_FILE_TYPE,
// without waiting on a FIFO).
// CREATE_NEW on an existing file fails with ERROR_FILE_EXISTS; CREATE_ALWAYS and OPEN_ALWAYS on an
// existing file succeed with last error ERROR_ALREADY_EXISTS; TRUNCATE_EXISTING needs GENERIC_WRITE.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, OVERLAPPED* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
// Closes a file handle or a process handle; FALSE (ERROR_INVALID_HANDLE) for any other value, a handle
// closed before among them.
BOOL CloseHandle(HANDLE object);
// FILE_ATTRIBUTE_DIRECTORY and FILE_ATTRIBUTE_READONLY (no write permission bit, or no write access
// for this process), or FILE_ATTRIBUTE_NORMAL when neither applies.
DWORD GetFileAttributesW(LPCWSTR path);
// Finds the one file that `path` names (no wildcards are expanded); INVALID_HANDLE_VALUE when there is none.
HANDLE FindFirstFileW(LPCWSTR path, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);
BOOL DeleteFileW(LPCWSTR path);

// The last-error code that stands for the errno value `e`.
DWORD errorFromErrno(int e);

// The POSIX descriptor behind a file handle, or -1.
int fileDescriptor(HANDLE file);
// Test hook: the next `count` WriteFile calls after `skip` successful ones fail as on a full disk.
void setWriteFailure(int skip, int count);
// Test hook: the next `count` ReadFile calls after `skip` successful ones fail as on a damaged disk.
void setReadFailure(int skip, int count);
