#include "app/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/heap.h"
#include "textfile/NativePath.h"
#include "textfile/Utf8.h"

namespace {

bool unnamedFiles = true;
unsigned serial = 0;

// The folder part of a native path ("." for a bare name) and the name part.
void splitNative(const std::string& path, std::string& folder, std::string& name) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder.assign(1, '.');
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

bool resolveFolder(const std::string& folder, std::string& out) {
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved)) return false;
    struct stat st;
    if (::stat(resolved, &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    out = resolved;
    return true;
}

std::string joinNative(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool folderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// The hidden name of a temporary file for `name`: ".NAME.PID.SERIAL~".
std::string temporaryName(const std::string& name) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u~", static_cast<long>(::getpid()), ++serial);
    return "." + name + suffix;
}

// The process that made the temporary file `entry` for `name`, or 0 when `entry` is no such name.
long temporaryOwner(const char* entry, const std::string& name) {
    size_t n = std::strlen(entry);
    if (n < name.size() + 6 || entry[0] != '.' || std::memcmp(entry + 1, name.data(), name.size()) != 0 ||
        entry[name.size() + 1] != '.' || entry[n - 1] != '~')
        return 0;
    const char* p = entry + name.size() + 2;
    long pid = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) pid = pid * 10 + (*p - '0');
    if (digits == 0 || digits > 9 || *p != '.') return 0;
    ++p;
    digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p) ++digits;
    if (digits == 0 || p != entry + n - 1) return 0;
    return pid;
}

// Removes the temporary files for `name` in `folder` that a save of a process no longer running left
// behind when it was ended part way.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    while (struct dirent* e = ::readdir(d)) {
        long pid = temporaryOwner(e->d_name, name);
        if (pid <= 0 || pid == self) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        std::string stale = joinNative(folder, e->d_name);
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(stale.c_str());
    }
    ::closedir(d);
}

bool writeAll(int fd, const char* data, size_t n, off_t at) {
    while (n > 0) {
        ssize_t put = ::pwrite(fd, data, n, at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        data += put;
        n -= static_cast<size_t>(put);
        at += put;
    }
    return true;
}

}  // namespace

FileReplacement::FileReplacement()
    : tempWide(nullptr),
      tempFd(-1),
      failure(0),
      targetExists(false),
      inPlace(false),
      targetMode(0),
      targetUid(0),
      targetGid(0) {}

FileReplacement::~FileReplacement() { abandon(); }

void FileReplacement::useUnnamedFiles(bool on) { unnamedFiles = on; }

bool FileReplacement::fail(DWORD code) {
    failure = code;
    return false;
}

bool FileReplacement::rewritesInPlace(LPCWSTR path) {
    std::string native;
    if (!path || !path[0] || !nativeFromPath(path, native)) return false;
    char resolved[PATH_MAX];
    struct stat st;
    if (!::realpath(native.c_str(), resolved) || ::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & 0222) == 0 || ::access(resolved, W_OK) != 0) return false;
    std::string folder, name;
    splitNative(resolved, folder, name);
    return !folderWritable(folder);
}

bool FileReplacement::prepare(LPCWSTR path) {
    abandon();
    failure = 0;
    std::string native;
    if (!path || !path[0] || !nativeFromPath(path, native)) return fail(ERROR_INVALID_NAME);
    if (native.size() >= PATH_MAX) return fail(ERROR_FILENAME_EXCED_RANGE);
    char resolved[PATH_MAX];
    struct stat st;
    targetExists = false;
    inPlace = false;
    if (::realpath(native.c_str(), resolved)) {
        if (::stat(resolved, &st) != 0) return fail(errorFromErrno(errno));
        if (S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY);
        if (!S_ISREG(st.st_mode)) return fail(ERROR_BAD_FILE_TYPE);
        // A file without any write permission is read-only for everyone, the superuser included,
        // who would pass the access check.
        if ((st.st_mode & 0222) == 0) return fail(ERROR_ACCESS_DENIED);
        if (::access(resolved, W_OK) != 0) return fail(errorFromErrno(errno));
        target = resolved;
        targetExists = true;
        targetMode = st.st_mode & 07777;
        targetUid = st.st_uid;
        targetGid = st.st_gid;
    } else {
        if (errno != ENOENT) return fail(errorFromErrno(errno));
        // A new file: only its folder has to exist.
        std::string folder, name, realFolder;
        splitNative(native, folder, name);
        if (name.empty()) return fail(ERROR_INVALID_NAME);
        if (!resolveFolder(folder, realFolder)) return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
        target = joinNative(realFolder, name);
        if (target.size() >= PATH_MAX) return fail(ERROR_FILENAME_EXCED_RANGE);
    }
    std::string folder, name;
    splitNative(target, folder, name);
    bool writable = folderWritable(folder);
    if (!writable && !targetExists) return fail(errorFromErrno(errno));
    // Replacing a file gives each of its other names the old text; a folder without the right to
    // make files allows no replacement at all.
    inPlace = targetExists && (st.st_nlink > 1 || !writable);
    if (writable) removeStaleTemporaries(folder, name);
    if (writable) return makeTemporary(folder);
    // The copy of the new text waits in the temporary folder.
    const char* spool = std::getenv("TMPDIR");
    return makeTemporary(spool && spool[0] ? spool : "/tmp");
}

bool FileReplacement::makeTemporary(const std::string& folder) {
    // Until it takes the old file's permission bits, the new text of an existing file is for its
    // writer only.
    const mode_t mode = targetExists ? 0600 : 0666;
    std::string name;
    // The unnamed file is written and linked through its entry in /proc.
    if (unnamedFiles && ::access("/proc/self/fd", X_OK) == 0) {
        int fd;
        do {
            fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            tempFd = fd;
            name = "/proc/self/fd/" + std::to_string(fd);
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return fail(errorFromErrno(errno));
        }
    }
    if (tempFd < 0) {
        std::string splitFolder, targetName;
        splitNative(target, splitFolder, targetName);
        for (int attempt = 0;; ++attempt) {
            if (attempt == 100) return fail(ERROR_ALREADY_EXISTS);
            std::string candidate = joinNative(folder, temporaryName(targetName));
            // The name is taken by creating the file here, exclusively: a name merely found free could
            // be taken by someone else, with a link to another file, before the writer opens it.
            int fd;
            do {
                fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            } while (fd < 0 && errno == EINTR);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return fail(errorFromErrno(errno));
            }
            ::close(fd);
            temp = candidate;
            name = candidate;
            break;
        }
    }
    std::u16string wide = pathFromNative(name);
    auto* w = static_cast<WCHAR*>(allocFixed((wide.size() + 1) * sizeof(WCHAR)));
    if (!w) {
        abandon();
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    std::memcpy(w, wide.data(), wide.size() * sizeof(WCHAR));
    w[wide.size()] = 0;
    tempWide = w;
    return true;
}

bool FileReplacement::commit() {
    if (!tempWide) return fail(ERROR_INVALID_HANDLE);
    bool done = inPlace ? rewriteTarget() : putInPlace();
    if (!done) {
        DWORD code = failure;
        abandon();
        failure = code;
        return false;
    }
    abandon();  // what is left of the temporary file
    return true;
}

bool FileReplacement::putInPlace() {
    if (targetExists) {
        struct stat st;
        bool known = tempFd >= 0 ? ::fstat(tempFd, &st) == 0 : ::stat(temp.c_str(), &st) == 0;
        if (known && (st.st_uid != targetUid || st.st_gid != targetGid)) {
            // Only a privileged user can give the file away; otherwise it stays the writer's, but
            // keeps the old file's group where the writer belongs to it, so the group can still write.
            int r = tempFd >= 0 ? ::fchown(tempFd, targetUid, targetGid) : ::chown(temp.c_str(), targetUid, targetGid);
            if (r != 0 && st.st_gid != targetGid) {
                if ((tempFd >= 0 ? ::fchown(tempFd, static_cast<uid_t>(-1), targetGid)
                                 : ::chown(temp.c_str(), static_cast<uid_t>(-1), targetGid)) != 0) {
                }
            }
        }
        if ((tempFd >= 0 ? ::fchmod(tempFd, targetMode) : ::chmod(temp.c_str(), targetMode)) != 0)
            return fail(errorFromErrno(errno));
    }
    std::string folder, name;
    splitNative(target, folder, name);
    if (tempFd >= 0) {
        // The complete file gets a name only now: a save ended before this leaves nothing behind.
        std::string from = "/proc/self/fd/" + std::to_string(tempFd);
        for (int attempt = 0;; ++attempt) {
            if (attempt == 100) return fail(ERROR_ALREADY_EXISTS);
            std::string candidate = joinNative(folder, temporaryName(name));
            if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temp = candidate;
                break;
            }
            if (errno != EEXIST) return fail(errorFromErrno(errno));
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errorFromErrno(errno));
    temp.clear();
    syncFolder(folder);
    return true;
}

bool FileReplacement::rewriteTarget() {
    int from = tempFd >= 0 ? tempFd : ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return fail(errorFromErrno(errno));
    struct stat st;
    int to = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    bool ok = to >= 0 && ::fstat(from, &st) == 0;
    if (ok) {
        // The blocks the new text needs are taken before the first byte of the old text is
        // overwritten, so that a full disk stops the save while the file is still whole.
        if (st.st_size > 0 && ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0 && errno != EOPNOTSUPP &&
            errno != ENOSYS)
            ok = false;
    }
    if (ok) {
        constexpr size_t CHUNK = 65536;
        char* chunk = static_cast<char*>(allocFixed(CHUNK));
        if (!chunk) errno = ENOMEM;
        ok = chunk != nullptr;
        off_t at = 0;
        while (ok && at < st.st_size) {
            ssize_t got = ::pread(from, chunk, CHUNK, at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got == 0) errno = EIO;
                ok = false;
                break;
            }
            ok = writeAll(to, chunk, static_cast<size_t>(got), at);
            at += got;
        }
        int saved = errno;
        freeIfNotNull(chunk);
        errno = saved;
    }
    if (ok) ok = ::ftruncate(to, st.st_size) == 0 && ::fsync(to) == 0;
    int saved = errno;
    if (to >= 0 && ::close(to) != 0 && ok) {
        saved = errno;
        ok = false;
    }
    if (from != tempFd) ::close(from);
    if (!ok) return fail(errorFromErrno(saved));
    return true;
}

void FileReplacement::abandon() {
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
    if (tempFd >= 0) ::close(tempFd);
    tempFd = -1;
    freeIfNotNull(tempWide);
    tempWide = nullptr;
}
