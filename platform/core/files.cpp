/*
 * Implements Windows-style file calls on top of POSIX descriptors. Paths are converted from UTF-16
 * to native bytes, and an opened file becomes a KernelObject in a handle table, where the later
 * calls look it up before touching its descriptor. Failures are reported through the thread's last
 * error, mostly translated from errno. File and find handles live in separate tables and have
 * separate closing calls. Reads and writes also consult two shared countdowns that can make them
 * fail on request.
 */
#include "platform/core/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/handle_table.h"
#include "platform/core/heap.h"
#include "textfile/NativePath.h"
#include "platform/core/process.h"
#include "textfile/Utf8.h"

namespace {

// Deleting this object does not close fd; CloseHandle has to do both.
struct KernelObject {
    int fd;  // -1 for a find handle
};

// Open files and finds by handle.
HandleTable<KernelObject>& objects(HandleKind kind) {
    // Allocated once and never deleted, so the tables stay usable by code that runs while static
    // objects are being destroyed at exit.
    static auto* files = new HandleTable<KernelObject>(HandleKind::file);
    static auto* finds = new HandleTable<KernelObject>(HandleKind::find);
    return kind == HandleKind::file ? *files : *finds;
}

// A new object of that kind and its handle; INVALID_HANDLE_VALUE (ERROR_NOT_ENOUGH_MEMORY) when there is
// no room for either.
HANDLE newObject(HandleKind kind, int fd) {
    auto* o = new (std::nothrow) KernelObject{fd};
    HANDLE handle = o ? objects(kind).add(o) : nullptr;
    if (!handle) {
        // The descriptor is not closed here: on failure it still belongs to the caller, which is
        // why CreateFileW closes it itself.
        delete o;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

// These countdowns are shared by all file handles, not kept per file.
FailureCountdown writeFailure;
FailureCountdown readFailure;

KernelObject* asObject(HANDLE h, HandleKind kind) { return objects(kind).find(h); }

// A path as the operating system takes it; false when the UTF-16 path is empty or names no bytes.
bool nativePath(LPCWSTR path, std::string& out) {
    // Left empty on every failure, because callers test native.empty() to tell a bad name from a
    // failed system call whose errno is worth reading.
    out.clear();
    if (path && path[0] && nativeFromPath(path, out)) return true;
    out.clear();
    return false;
}

DWORD attributesOf(const std::string& native, const struct stat& st) {
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // The permission bits, as the file's own property, and the access check, as this process sees it
    // (the superuser passes the check even on a file nobody may write).
    if ((st.st_mode & 0222) == 0 || ::access(native.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is given when no other attribute applies, and is not combined with the
    // others.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

// Several errno values share one code, for instance ENOSPC and EDQUOT both mean a full disk.
// Values without a case, such as EMFILE, come out as ERROR_INVALID_PARAMETER.
DWORD errorFromErrno(int e) {
    switch (e) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR: return ERROR_ACCESS_DENIED;
        case EROFS: return ERROR_WRITE_PROTECT;
        case ENOSPC:
        case EDQUOT: return ERROR_DISK_FULL;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EIO: return ERROR_IO_DEVICE;
        case EFBIG: return ERROR_FILE_TOO_LARGE;
        case EILSEQ: return ERROR_INVALID_NAME;  // a name that stands for no bytes
        case ENXIO: return ERROR_BAD_FILE_TYPE;  // a device, socket or FIFO
        default: return ERROR_INVALID_PARAMETER;
    }
}

// Opens regular files only. The share mode, security attributes, flags and template handle have no
// effect. On success the last error is set too, so a caller can learn whether CREATE_ALWAYS or
// OPEN_ALWAYS met an existing file.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD /*share*/, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD,
                   HANDLE) {
    std::string native;
    if (!nativePath(path, native)) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    // O_NONBLOCK keeps open from waiting for the other end of a FIFO; it is cleared again below.
    int flags = O_CLOEXEC | O_NONBLOCK;
    bool r = access & GENERIC_READ, w = access & GENERIC_WRITE;
    // Access with neither the read nor the write bit still opens the file, read-only.
    flags |= (r && w) ? O_RDWR : w ? O_WRONLY : O_RDONLY;
    // For CREATE_ALWAYS and OPEN_ALWAYS the first attempt creates exclusively, so that an existing
    // file can be told apart; the second opens it (truncating for CREATE_ALWAYS).
    int first = flags, second = -1;
    switch (disposition) {
        case CREATE_NEW: first |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: first |= O_CREAT | O_EXCL; second = flags | O_TRUNC; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: first |= O_CREAT | O_EXCL; second = flags; break;
        // Truncation needs a descriptor open for writing, so a request without GENERIC_WRITE is
        // refused before the file is touched.
        case TRUNCATE_EXISTING:
            if (!w) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return INVALID_HANDLE_VALUE;
            }
            first |= O_TRUNC;
            break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    int fd = -1;
    bool existed = false;
    // The file can vanish or appear between the two attempts; a few rounds settle it.
    for (int round = 0; round < 8 && fd < 0; ++round) {
        do {
            fd = ::open(native.c_str(), first, 0666);
        } while (fd < 0 && errno == EINTR);
        // Leaves on success, on an error other than EEXIST, or when the disposition has no second
        // attempt. For CREATE_ALWAYS on an existing file, the first open gives EEXIST, the second
        // truncates it and existed becomes true.
        if (fd >= 0 || errno != EEXIST || second < 0) break;
        do {
            fd = ::open(native.c_str(), second, 0666);
        } while (fd < 0 && errno == EINTR);
        // ENOENT here means the name was taken a moment ago but cannot be opened now, so the next
        // round tries to create it again. A dangling symbolic link gives this pair of answers
        // every time, which is why the rounds are bounded.
        if (fd >= 0) existed = true;
        else if (errno != ENOENT) break;
    }
    if (fd < 0) {
        // errno still comes from the last open, so no other call may come between the loop and
        // this line.
        SetLastError(errno == EEXIST && disposition == CREATE_NEW ? ERROR_FILE_EXISTS : errorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    bool known = fstat(fd, &st) == 0;
    // The check is made on the open descriptor, not the path, so the file examined is the one that
    // will be used. Directories give ERROR_ACCESS_DENIED, and devices or FIFOs give
    // ERROR_BAD_FILE_TYPE.
    if (!known || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetLastError(known && !S_ISDIR(st.st_mode) ? ERROR_BAD_FILE_TYPE : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    HANDLE handle = newObject(HandleKind::file, fd);
    if (handle == INVALID_HANDLE_VALUE) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Reaching the end of the file is not an error: the call returns TRUE with *read below toRead,
// possibly 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, OVERLAPPED*) {
    if (read) *read = 0;
    KernelObject* o = asObject(file, HandleKind::file);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Consulted once per call on a valid handle, before any byte is read, so a forced failure
    // leaves the file position alone.
    if (readFailure.next()) {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    // Fill as much of the request as the file holds, as a read of a disk file does.
    DWORD total = 0;
    auto* dst = static_cast<char*>(buffer);
    while (total < toRead) {
        ssize_t got = ::read(o->fd, dst + total, toRead - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Bytes read before the error are already in the buffer and the position has moved
            // past them, so the count is reported even on failure.
            if (read) *read = total;
            SetLastError(errorFromErrno(errno));
            return FALSE;
        }
        if (got == 0) break;
        total += static_cast<DWORD>(got);
    }
    if (read) *read = total;
    return TRUE;
}

// Repeats short writes until the whole request is out. On an error, *written tells how much had
// already gone to the file.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, OVERLAPPED*) {
    if (written) *written = 0;
    KernelObject* o = asObject(file, HandleKind::file);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (writeFailure.next()) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    DWORD total = 0;
    const auto* src = static_cast<const char*>(buffer);
    while (total < toWrite) {
        ssize_t put = ::write(o->fd, src + total, toWrite - total);
        if (put < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno and makes no progress; treating it as a fault keeps the loop
        // from spinning.
        if (put <= 0) {
            if (written) *written = total;
            SetLastError(put < 0 ? errorFromErrno(errno) : ERROR_WRITE_FAULT);
            return FALSE;
        }
        total += static_cast<DWORD>(put);
    }
    if (written) *written = total;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    KernelObject* o = asObject(file, HandleKind::file);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // With a high half, the low half must be widened as unsigned, or its sign would overwrite the
    // upper bits: high 0 and low -1 give 4294967295. Without a high half, the distance is signed,
    // so -1 moves one byte back.
    int64_t offset = distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance)
                                  : static_cast<int64_t>(distance);
    if (method != FILE_BEGIN && method != FILE_CURRENT && method != FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(o->fd, static_cast<off_t>(offset), whence);
    if (at < 0) {
        SetLastError(errorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(at) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so callers need a
    // cleared last error to recognise success.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(at);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    KernelObject* o = asObject(file, HandleKind::file);
    struct stat st;
    if (!o || fstat(o->fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    // The size is split into 32-bit halves: 5368709120 bytes give a high part of 1 and a low part
    // of 1073741824.
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    // INVALID_FILE_SIZE can be a true low part: the last error tells it apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(st.st_size);
}

// Waits in fsync until the system has passed the file's data to the device; WriteFile alone does
// not wait for that.
BOOL FlushFileBuffers(HANDLE file) {
    KernelObject* o = asObject(file, HandleKind::file);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (::fsync(o->fd) != 0) {
        SetLastError(errorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE object) {
    if (handleKind(object) == HandleKind::process) return closeProcessHandle(object);
    // Taken out of the table before closing, so the handle is gone even when close then reports an
    // error.
    KernelObject* o = objects(HandleKind::file).remove(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int rc = ::close(o->fd);
    // Saved at once, since freeing the object may change errno.
    int e = errno;
    delete o;
    // Linux releases the descriptor even when close reports an error (EINTR included).
    if (rc != 0) {
        SetLastError(errorFromErrno(e));
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
    std::string native;
    struct stat st;
    if (!nativePath(path, native) || ::stat(native.c_str(), &st) != 0) {
        // An empty native path means stat never ran, so errno would be stale; the name itself is
        // then the error.
        SetLastError(native.empty() ? ERROR_INVALID_NAME : errorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOf(native, st);
}

// Looks up exactly one path with stat and does no pattern matching or listing. The handle it
// returns holds no descriptor and exists to be given to FindClose.
HANDLE FindFirstFileW(LPCWSTR path, WIN32_FIND_DATAW* data) {
    std::string native;
    struct stat st;
    if (!nativePath(path, native) || ::stat(native.c_str(), &st) != 0) {
        SetLastError(native.empty() ? ERROR_INVALID_NAME : errorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    if (data) {
        std::memset(data, 0, sizeof *data);
        data->dwFileAttributes = attributesOf(native, st);
        data->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
        data->nFileSizeLow = static_cast<DWORD>(st.st_size);
        size_t slash = native.find_last_of('/');
        // Keeps the part after the last slash, so /a/b.txt is reported as b.txt; a path without a
        // slash is used whole.
        std::u16string name = pathFromNative(slash == std::string::npos ? native : native.substr(slash + 1));
        // Longer names are cut to MAX_PATH - 1 units, which leaves room for the terminating zero.
        size_t n = name.size() < MAX_PATH - 1 ? name.size() : MAX_PATH - 1;
        std::memcpy(data->cFileName, name.data(), n * sizeof(WCHAR));
        data->cFileName[n] = 0;
    }
    return newObject(HandleKind::find, -1);
}

BOOL FindClose(HANDLE find) {
    KernelObject* o = objects(HandleKind::find).remove(find);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A find object has fd -1, so there is nothing to close besides the object itself.
    delete o;
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
    std::string native;
    if (!nativePath(path, native)) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    // unlink removes the name; handles already open on the file keep working until they are
    // closed.
    if (::unlink(native.c_str()) != 0) {
        SetLastError(errorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

// The descriptor is lent: the handle still owns it, so the caller must not close it or use it
// after CloseHandle. The result is -1 when the handle is not an open file.
int fileDescriptor(HANDLE file) {
    KernelObject* o = asObject(file, HandleKind::file);
    return o ? o->fd : -1;
}

// Sets the countdown that WriteFile consults; a forced failure there reports ERROR_DISK_FULL and
// writes nothing.
void setWriteFailure(int skip, int count) {
    writeFailure.set(skip, count);
}

// The same for ReadFile, where a forced failure reports ERROR_IO_DEVICE with *read at 0.
void setReadFailure(int skip, int count) {
    readFailure.set(skip, count);
}
