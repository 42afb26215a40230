/*
 * Wraps one descriptor, `fd`, which is -1 while closed and is what the other methods test first.
 * Both ways of opening close the previous file before anything else, so after a failed open the
 * object is closed. Reads and writes loop until the request is done, the file ends or an error
 * comes.
 */
#include "textfile/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/FailureHooks.h"

int PosixFile::open(const char* path, int flags) {
    close();
    if (!path || !path[0]) return ENOENT;
    // O_NONBLOCK keeps open from waiting for the other end of a FIFO; it is cleared again below.
    int opened;
    do {
        opened = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return errno;
    struct stat st;
    // The kind is taken from the descriptor, not the path, so the file checked is the one opened.
    // The errno value is saved before the close below can change it.
    int error = fstat(opened, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    if (error) {
        ::close(opened);
        return error;
    }
    int fl = fcntl(opened, F_GETFL);
    if (fl >= 0) fcntl(opened, F_SETFL, fl & ~O_NONBLOCK);
    fd = opened;
    return 0;
}

int PosixFile::openForReading(const char* path) { return open(path, O_RDONLY); }

int PosixFile::openForWriting(const char* path, bool create) {
    return open(path, create ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY);
}

// `from` stays open and remains the caller's to close. It must not be this object's own
// descriptor, which close() releases first.
int PosixFile::openDescriptor(int from) {
    close();
    struct stat st;
    if (fstat(from, &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // The lower bound 3 keeps the copy off the standard descriptors 0 to 2, even when one of them
    // is closed.
    int copy = fcntl(from, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) return errno;
    fd = copy;
    return 0;
}

int PosixFile::close() {
    if (fd < 0) return 0;
    int rc = ::close(fd);
    fd = -1;
    return rc == 0 ? 0 : errno;
}

int PosixFile::read(void* dst, size_t n, size_t* got) {
    *got = 0;
    if (fd < 0) return EBADF;
    if (textfile::readShouldFail()) return EIO;
    // Fill as much of the request as the file holds, as a read of a disk file does.
    auto* out = static_cast<char*>(dst);
    while (*got < n) {
        ssize_t r = ::read(fd, out + *got, n - *got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // The end of the file is no error: the caller sees it as a result of 0 with *got below n.
        if (r == 0) break;
        *got += static_cast<size_t>(r);
    }
    return 0;
}

int PosixFile::write(const void* src, size_t n) {
    if (fd < 0) return EBADF;
    if (textfile::writeShouldFail()) return ENOSPC;
    const auto* in = static_cast<const char*>(src);
    size_t done = 0;
    while (done < n) {
        // A write may take only part of the bytes, so the rest is offered again. After a failure,
        // earlier parts may already be in the file.
        ssize_t w = ::write(fd, in + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return errno;
        // Without this, a write that keeps taking nothing would loop for ever.
        if (w == 0) return EIO;
        done += static_cast<size_t>(w);
    }
    return 0;
}

int PosixFile::rewind() {
    if (fd < 0) return EBADF;
    return ::lseek(fd, 0, SEEK_SET) < 0 ? errno : 0;
}

int PosixFile::sync() {
    if (fd < 0) return EBADF;
    return ::fsync(fd) != 0 ? errno : 0;
}

int64_t PosixFile::size() const {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}
