#include "tools/pennaro-conv/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/pennaro-conv/Diagnostics.h"

namespace {

bool isStandardOutput(const char* name) { return !name || std::strcmp(name, "-") == 0; }

// A copy of `s` from the heap; null when memory runs out.
char* copyString(const char* s, size_t n) {
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, s, n);
    copy[n] = 0;
    return copy;
}

// The folder part of `path`: "." for a bare name, "/" for a file in the root.
std::string folderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, static_cast<size_t>(slash - path));
}

mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Copies what `from` holds from its start onto `to` from its start, cuts `to` to that length and
// flushes it to the disk. False with errno set on failure.
bool copyInPlace(int from, int to) {
    struct stat st;
    if (fstat(from, &st) != 0 || ::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    if (!copyToEnd(from, to)) return false;
    if (::ftruncate(to, st.st_size) != 0) return false;
    return ::fsync(to) == 0;
}

}  // namespace

OutputFile::OutputFile()
    : displayName("standard output"),
      target(nullptr),
      streamFd(-1),
      ownStream(false),
      direct(false),
      streaming(false) {}

OutputFile::~OutputFile() {
    // Text written straight into standard output but never committed is incomplete.
    if (direct) {
        if (::ftruncate(STDOUT_FILENO, 0) != 0) {
            // The message about the failure has been written already.
        }
        emptyStandardOutputOnSignal(false);
    }
    std::free(target);
    if (ownStream && streamFd >= 0) ::close(streamFd);
}

bool OutputFile::open(TextFile& file, const char* name, bool holdBack) {
    if (isStandardOutput(name)) {
        if (openStandardOutputDirectly(file)) return true;
        struct stat st;
        if (fstat(STDOUT_FILENO, &st) != 0) {
            reportFileError("write", displayName, errno);
            return false;
        }
        if (!holdBack && !S_ISREG(st.st_mode) && openStreamDirectly(file, STDOUT_FILENO)) return true;
        return openSpooled(file, STDOUT_FILENO);
    }
    displayName = name;
    // Through a symbolic link the file it names is replaced, not the link.
    char* resolved = realpath(name, nullptr);
    target = resolved ? resolved : copyString(name, std::strlen(name));
    if (!target) {
        reportFileError("write", name, ENOMEM);
        return false;
    }
    struct stat st;
    if (::stat(target, &st) == 0 && !S_ISREG(st.st_mode)) {
        int fd = ::open(target, O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            reportFileError("write", name, errno);
            return false;
        }
        std::free(target);
        target = nullptr;
        if (!holdBack && openStreamDirectly(file, fd)) {
            ::close(fd);
            return true;
        }
        ownStream = true;
        return openSpooled(file, fd);
    }
    return openReplacing(file);
}

// Opens `file` on the stream `fd` itself (a pipe, a terminal, a device), written as the text comes.
bool OutputFile::openStreamDirectly(TextFile& file, int fd) {
    if (!file.openDescriptor(fd, 0)) return false;
    streaming = true;
    return true;
}

bool OutputFile::openReplacing(TextFile& file) {
    struct stat st;
    bool exists = ::stat(target, &st) == 0;
    if (!exists && errno != ENOENT) {
        reportFileError("write", displayName, errno);
        return false;
    }
    if (exists && ::access(target, W_OK) != 0) {
        reportFileError("write", displayName, errno);
        return false;
    }
    if (!temp.create(folderOf(target).c_str())) {
        reportFileError("write", displayName, errno);
        return false;
    }
    // The replacement keeps the permissions (and, where allowed, the owner) of the file it replaces.
    fchmod(temp.fd, exists ? (st.st_mode & 07777) : newFileMode());
    if (exists && fchown(temp.fd, st.st_uid, st.st_gid) != 0) {
        // Only a privileged process can give the file away; the permissions still apply.
    }
    if (!file.open(temp.openName(), 0, 1)) {
        reportFileError("write", displayName, errno);
        return false;
    }
    return true;
}

// Opens `file` on the very file standard output writes to, when that is an empty regular file that
// standard output writes at its start: then nothing that follows in it can be overwritten, and
// emptying it again undoes the write. Otherwise returns false and leaves `file` closed.
bool OutputFile::openStandardOutputDirectly(TextFile& file) {
    struct stat out;
    if (fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode) || out.st_size != 0) return false;
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || (flags & O_APPEND) || (flags & O_ACCMODE) == O_RDONLY) return false;
    if (::lseek(STDOUT_FILENO, 0, SEEK_CUR) != 0) return false;
    // The descriptor's own entry in /proc opens its file again, without truncating it.
    if (!file.open("/proc/self/fd/1", 0, 0)) return false;
    struct stat opened;
    if (fstat(file.file.descriptor(), &opened) != 0 || opened.st_dev != out.st_dev || opened.st_ino != out.st_ino ||
        opened.st_size != 0) {
        file.close();
        return false;
    }
    direct = true;
    streamFd = STDOUT_FILENO;
    emptyStandardOutputOnSignal(true);
    return true;
}

bool OutputFile::openSpooled(TextFile& file, int targetFd) {
    streamFd = targetFd;
    if (!temp.create(nullptr) || !file.open(temp.openName(), 0, 1)) {
        reportFileError("create a temporary file for", displayName, errno);
        return false;
    }
    // Only the descriptors need the file from here on.
    temp.removeName();
    return true;
}

bool OutputFile::restart(TextFile& file) {
    if (streaming) return false;
    file.close();
    bool ok;
    if (direct) {
        ok = ::ftruncate(STDOUT_FILENO, 0) == 0 && file.open("/proc/self/fd/1", 0, 0);
    } else {
        // The temporary file, emptied, is written again through its own descriptor.
        ok = ::ftruncate(temp.fd, 0) == 0 && ::lseek(temp.fd, 0, SEEK_SET) == 0 && file.openDescriptor(temp.fd, 0);
    }
    if (!ok) reportFileError("write", displayName, errno);
    return ok;
}

bool OutputFile::commit(TextFile& file) {
    if (target) return commitReplacing(file);
    if (direct) return commitDirect(file);
    file.close();
    if (file.writeFailed()) {
        reportFileError(streaming ? "write" : "write a temporary file for", displayName, failureOf(file));
        return false;
    }
    if (streaming) return true;
    if (!copyToStream()) {
        reportFileError("write", displayName, errno);
        return false;
    }
    return true;
}

bool OutputFile::commitReplacing(TextFile& file) {
    bool ok = file.syncToDisk();
    file.close();
    if (!ok || file.writeFailed()) {
        reportFileError("write", displayName, failureOf(file));
        return false;
    }
    // Each hard link of the target is to keep its text: it is rewritten in place, never replaced.
    struct stat st;
    if (::stat(target, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
        int fd = ::open(target, O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 || !copyInPlace(temp.fd, fd)) {
            reportFileError("write", displayName, errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        if (::close(fd) != 0 && errno != EINTR) {
            reportFileError("write", displayName, errno);
            return false;
        }
        return true;
    }
    if (!temp.renameTo(target)) {
        reportFileError("replace", displayName, errno);
        return false;
    }
    return true;
}
bool OutputFile::commitDirect(TextFile& file) {
    file.close();
    int reason = 0;
    struct stat st;
    if (file.writeFailed()) {
        reason = failureOf(file);
    } else if (fstat(STDOUT_FILENO, &st) != 0 || ::lseek(STDOUT_FILENO, st.st_size, SEEK_SET) != st.st_size) {
        // Left at the start, the offset would let later writes to the descriptor overwrite the text.
        reason = errno;
    }
    if (reason != 0) {
        // The destructor empties the file again.
        reportFileError("write", displayName, reason);
        return false;
    }
    direct = false;
    emptyStandardOutputOnSignal(false);
    return true;
}

bool OutputFile::copyToStream() {
    struct stat st;
    if (fstat(temp.fd, &st) != 0) return false;
    off_t offset = 0;
    off_t size = st.st_size;
    while (offset < size) {
        ssize_t sent = sendfile(streamFd, temp.fd, &offset, static_cast<size_t>(size - offset));
        if (sent > 0) continue;
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EINVAL || errno == ENOSYS)) break;  // a descriptor sendfile cannot serve
        if (sent == 0) errno = EIO;
        return false;
    }
    // What sendfile could not serve goes through an ordinary copy from where it stopped.
    if (offset < size && (::lseek(temp.fd, offset, SEEK_SET) < 0 || !copyToEnd(temp.fd, streamFd))) return false;
    if (ownStream) {
        int fd = streamFd;
        streamFd = -1;
        if (::close(fd) != 0 && errno != EINTR) return false;
    }
    return true;
}
