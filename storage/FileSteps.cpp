/*
 * Splits and joins paths, transfers exact byte counts at given offsets, and overwrites one open
 * file with another's contents. overwriteInPlace() copies through readAllAt() and writeAllAt(),
 * which take explicit offsets and so neither use nor move the descriptors' file positions.
 */
#include "storage/FileSteps.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    size_t slash = path.find_last_of('/');
    // Built whole rather than assigned from a literal, which GCC 12 takes for an overlapping copy.
    if (slash == std::string::npos) {
        folder = std::string(1, '.');
        name = path;
    } else {
        // "/a" gives "/" and "a", "/a/b" gives "/a" and "b"; a trailing slash gives an empty name.
        folder = slash == 0 ? std::string(1, '/') : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int writeAllAt(int fd, const void* data, size_t n, int64_t at) {
    auto* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t put = ::pwrite(fd, p, n, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        // No progress with bytes still to write could repeat forever, so it counts as an I/O
        // error.
        if (put == 0) return EIO;
        p += put;
        n -= static_cast<size_t>(put);
        at += put;
    }
    return 0;
}

int readAllAt(int fd, void* data, size_t n, int64_t at) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        ssize_t got = ::pread(fd, p, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO;
        p += got;
        n -= static_cast<size_t>(got);
        at += got;
    }
    return 0;
}

int overwriteInPlace(int from, int to, int64_t size, const std::function<int(int64_t)>& chunk, bool& touched) {
    touched = false;
    // The blocks the new text needs are taken before the first byte of the old text is overwritten,
    // so that a full disk stops the save while the file is still whole.
    if (size > 0 && ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return errno;
    constexpr size_t CHUNK = 65536;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[CHUNK]);
    if (!buffer) return ENOMEM;
    for (int64_t at = 0; at < size;) {
        // For 150000 bytes the pieces are 65536, 65536 and 18928.
        size_t n = static_cast<size_t>(std::min<int64_t>(CHUNK, size - at));
        if (int e = readAllAt(from, buffer.get(), n, at)) return e;
        // Set before the write, because a write that fails may already have changed some bytes.
        touched = true;
        if (int e = writeAllAt(to, buffer.get(), n, at)) return e;
        at += static_cast<int64_t>(n);
        if (chunk)
            if (int e = chunk(at)) return e;
    }
    // An empty new text skips the loop, yet the truncation can still change the target.
    touched = true;
    if (::ftruncate(to, static_cast<off_t>(size)) != 0) return errno;
    if (::fsync(to) != 0) return errno;
    return 0;
}

// Signal 0 only checks that the process exists, and EPERM counts as running. Ids of zero or below
// are refused first because kill() takes them as groups of processes.
bool processRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }
