#include "tools/pennaro-conv/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/heap.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/LayerPath.h"

namespace {

bool isStandardOutput(const char* name) { return !name || std::strcmp(name, "-") == 0; }

// A copy of `s` from the local heap; null when memory runs out.
char* copyString(const char* s, size_t n) {
    char* copy = static_cast<char*>(allocFixed(n + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, s, n);
    copy[n] = 0;
    return copy;
}

// The folder part of `path`: "." for a bare name, "/" for a file in the root.
char* folderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return copyString(".", 1);
    if (slash == path) return copyString("/", 1);
    return copyString(path, static_cast<size_t>(slash - path));
}

// The errno value of the text layer's first write failure on `file`.
int writeFailureReason(const TextFile& file) { return file.failure() ? file.failure() : EIO; }

mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile()
    : displayName("standard output"), target(nullptr), streamFd(-1), ownStream(false), direct(false) {}

OutputFile::~OutputFile() {
    // Text written straight into standard output but never committed is incomplete.
    if (direct) {
        if (::ftruncate(STDOUT_FILENO, 0) != 0) {
            // The message about the failure has been written already.
        }
        emptyStandardOutputOnSignal(false);
    }
    freeIfNotNull(target);
    if (ownStream && streamFd >= 0) ::close(streamFd);
}

bool OutputFile::open(TextFile& file, const char* name) {
    if (isStandardOutput(name)) {
        if (openStandardOutputDirectly(file)) return true;
        return openStream(file, STDOUT_FILENO);
    }
    displayName = name;
    // Through a symbolic link the file it names is replaced, not the link.
    char* resolved = static_cast<char*>(allocFixed(PATH_MAX));
    if (!resolved) {
        reportFileError("write", name, ENOMEM);
        return false;
    }
    if (realpath(name, resolved)) {
        target = copyString(resolved, std::strlen(resolved));
    } else {
        target = copyString(name, std::strlen(name));
    }
    freeIfNotNull(resolved);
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
        freeIfNotNull(target);
        target = nullptr;
        ownStream = true;
        return openStream(file, fd);
    }
    return openReplacing(file);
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
    char* folder = folderOf(target);
    if (!folder) {
        reportFileError("write", displayName, ENOMEM);
        return false;
    }
    bool created = temp.create(folder);
    int reason = errno;
    freeIfNotNull(folder);
    if (!created) {
        reportFileError("write", displayName, reason);
        return false;
    }
    // The replacement keeps the permissions (and, where allowed, the owner) of the file it replaces.
    fchmod(temp.fd, exists ? (st.st_mode & 07777) : newFileMode());
    if (exists && fchown(temp.fd, st.st_uid, st.st_gid) != 0) {
        // Only a privileged process can give the file away; the permissions still apply.
    }
    // An unnamed file lives as long as its descriptor.
    if (!temp.unnamed()) temp.closeDescriptor();
    std::u16string path;
    if (!toLayerPath(temp.openName(), &path)) {
        reportFileError("write", displayName, errno);
        return false;
    }
    if (!file.open(path.c_str(), 0, 1)) {
        reportFileError("write", displayName, errno == ENOMEM ? ENOMEM : EACCES);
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
    if (!file.open(u"/proc/self/fd/1", 0, 0)) return false;
    struct stat opened;
    if (fstat(file.file.descriptor(), &opened) != 0 || opened.st_dev != out.st_dev ||
        opened.st_ino != out.st_ino || opened.st_size != 0) {
        file.close();
        return false;
    }
    direct = true;
    streamFd = STDOUT_FILENO;
    emptyStandardOutputOnSignal(true);
    return true;
}

bool OutputFile::openStream(TextFile& file, int targetFd) {
    streamFd = targetFd;
    if (!temp.create(nullptr)) {
        reportFileError("create a temporary file for", displayName, errno);
        return false;
    }
    std::u16string path;
    if (!toLayerPath(temp.openName(), &path)) {
        reportFileError("create a temporary file for", displayName, errno);
        return false;
    }
    if (!file.open(path.c_str(), 0, 1)) {
        reportFileError("create a temporary file for", displayName, ENOMEM);
        return false;
    }
    // Only the descriptors need the file from here on.
    temp.removeName();
    return true;
}

bool OutputFile::commit(TextFile& file) {
    if (target) {
        bool ok = file.syncToDisk();
        int reason = ok ? 0 : writeFailureReason(file);
        file.close();
        if (ok && file.writeFailed()) {
            ok = false;
            reason = writeFailureReason(file);
        }
        if (!ok) {
            reportFileError("write", displayName, reason);
            return false;
        }
        if (!temp.renameTo(target)) {
            reportFileError("replace", displayName, errno);
            return false;
        }
        return true;
    }
    if (direct) return commitDirect(file);
    file.close();
    if (file.writeFailed()) {
        reportFileError("write a temporary file for", displayName, writeFailureReason(file));
        return false;
    }
    if (!copyToStream()) {
        reportFileError("write", displayName, errno);
        return false;
    }
    return true;
}

bool OutputFile::commitDirect(TextFile& file) {
    file.close();
    int reason = 0;
    struct stat st;
    if (file.writeFailed()) {
        reason = writeFailureReason(file);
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
