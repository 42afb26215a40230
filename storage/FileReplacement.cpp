#include "storage/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "storage/FileSteps.h"
#include "storage/RandomName.h"
#include "storage/Recovery.h"

namespace {

bool unnamedFiles = true;
FileReplacement::StepHook& stepHook() {
    static FileReplacement::StepHook hook;
    return hook;
}

// Names are random: a name taken by someone else is simply tried again with other letters, and this
// many takes in a row mean something else is wrong.
constexpr int maxNameAttempts = 1000;

bool folderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// The hidden name of a temporary file for `name`: ".NAME.PID.LETTERS~".
std::string temporaryName(const std::string& name) {
    return "." + name + "." + std::to_string(static_cast<long>(::getpid())) + "." + randomLetters() + "~";
}

// The hidden name of a recovery file while it is written: ".PID.LETTERS.part". Built by appending:
// GCC 12 takes a literal put before a string for an overlapping copy (-Wrestrict).
std::string partName() {
    std::string name(1, '.');
    name += std::to_string(static_cast<long>(::getpid()));
    name += '.';
    name += randomLetters();
    name += ".part";
    return name;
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
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) pid = pid * 10 + (*p - '0');
    if (digits == 0 || digits > 9 || *p != '.') return 0;
    ++p;
    int letters = 0;
    for (; (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) ++letters;
    if (letters == 0 || p != entry + n - 1) return 0;
    return pid;
}

// Removes this user's temporary files for `name` in `folder` that a save of a process no longer
// running left behind when it was ended part way.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    while (struct dirent* e = ::readdir(d)) {
        long pid = temporaryOwner(e->d_name, name);
        if (pid <= 0 || pid == self || processRuns(pid)) continue;
        struct stat st;
        std::string stale = joinPath(folder, e->d_name);
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(stale.c_str());
    }
    ::closedir(d);
}

bool inGroup(gid_t gid) {
    if (gid == ::getegid()) return true;
    int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    n = ::getgroups(n, groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<size_t>(i)] == gid) return true;
    return false;
}

MissingRight rightOf(int error, MissingRight which) {
    return error == EACCES || error == EPERM ? which : MissingRight::none;
}

// Where the symbolic link `path` (or a chain of them) finally points when that is not there; `path`
// itself when it is no link.
std::string danglingLinkTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char to[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), to, sizeof to - 1);
        if (n <= 0) return path;
        std::string next(to, static_cast<size_t>(n));
        if (next[0] != '/') {
            std::string folder, name;
            splitPath(path, folder, name);
            next = joinPath(folder, next);
        }
        path = next;
    }
    return path;
}

int openExclusive(const std::string& path, mode_t mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

FileReplacement::FileReplacement() = default;

FileReplacement::~FileReplacement() { abandon(); }

void FileReplacement::useUnnamedFiles(bool on) { unnamedFiles = on; }

void FileReplacement::setStepHook(StepHook hook) { stepHook() = std::move(hook); }

int FileReplacement::stepFailure(Step step, int64_t done) const { return stepHook() ? stepHook()(step, done) : 0; }

bool FileReplacement::fail(int error, MissingRight missing) {
    failure_ = FileFailure{error ? error : FAILURE_UNKNOWN, missing};
    return false;
}

bool FileReplacement::prepare(const std::string& path) {
    abandon();
    failure_ = FileFailure{};
    recoveryKept_.clear();
    method_ = Method::none;
    inPlaceReason_ = InPlaceReason::none;
    targetExists_ = false;
    if (path.empty() || path.find('\0') != std::string::npos) return fail(FAILURE_BAD_NAME);
    if (path.size() >= PATH_MAX) return fail(ENAMETOOLONG);
    char resolved[PATH_MAX];
    struct stat st {};
    if (::realpath(path.c_str(), resolved)) {
        if (::stat(resolved, &st) != 0) return fail(errno);
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (!S_ISREG(st.st_mode)) return fail(FAILURE_NOT_A_FILE);
        // A file without any write permission is read-only for everyone, the superuser included,
        // who would pass the access check.
        if ((st.st_mode & 0222) == 0) return fail(EACCES, MissingRight::writeFile);
        if (::access(resolved, W_OK) != 0) return fail(errno, rightOf(errno, MissingRight::writeFile));
        target_ = resolved;
        targetExists_ = true;
        targetMode_ = st.st_mode & 07777;
        targetUid_ = st.st_uid;
        targetGid_ = st.st_gid;
        targetSize_ = st.st_size;
    } else {
        if (errno != ENOENT) return fail(errno, rightOf(errno, MissingRight::searchFolder));
        // A new file: only its folder has to exist. A link to a file not made yet makes that file.
        std::string folder, name;
        splitPath(danglingLinkTarget(path), folder, name);
        if (name.empty() || name == "." || name == "..") return fail(FAILURE_BAD_NAME);
        if (!::realpath(folder.c_str(), resolved))
            return fail(errno == ENOENT ? ENOTDIR : errno, rightOf(errno, MissingRight::searchFolder));
        struct stat fst;
        if (::stat(resolved, &fst) != 0 || !S_ISDIR(fst.st_mode)) return fail(ENOTDIR);
        target_ = joinPath(resolved, name);
        if (target_.size() >= PATH_MAX) return fail(ENAMETOOLONG);
    }
    std::string folder, name;
    splitPath(target_, folder, name);
    bool writable = folderWritable(folder);
    if (!writable && !targetExists_) return fail(errno, rightOf(errno, MissingRight::createInFolder));
    method_ = Method::replace;
    if (targetExists_) {
        struct stat fst {};
        bool sticky = ::stat(folder.c_str(), &fst) == 0 && (fst.st_mode & S_ISVTX) != 0;
        const uid_t self = ::geteuid();
        // A replacement gives the file's other names the old text, needs the right to make files in
        // the folder and, in a sticky folder, to own the file or the folder; and only the superuser
        // can give the new file another owner, only a member of a group that group.
        if (st.st_nlink > 1)
            inPlaceReason_ = InPlaceReason::hardLinks;
        else if (!writable)
            inPlaceReason_ = InPlaceReason::folderNotWritable;
        else if (sticky && self != 0 && st.st_uid != self && fst.st_uid != self)
            inPlaceReason_ = InPlaceReason::folderForbidsRename;
        else if (self != 0 && st.st_uid != self)
            inPlaceReason_ = InPlaceReason::otherOwner;
        else if (self != 0 && !inGroup(st.st_gid))
            inPlaceReason_ = InPlaceReason::otherGroup;
        if (inPlaceReason_ != InPlaceReason::none) method_ = Method::rewriteInPlace;
    }
    if (method_ == Method::rewriteInPlace) {
        // The new text waits in a recovery file of this user's own until the file is rewritten.
        FileFailure why;
        std::string recovery = recoveryFolder(&why);
        if (recovery.empty()) return fail(FAILURE_NO_RECOVERY, MissingRight::recoveryFolder);
        return makeTemporary(recovery, true);
    }
    removeStaleTemporaries(folder, name);
    return makeTemporary(folder, false);
}

bool FileReplacement::makeTemporary(const std::string& folder, bool forRecovery) {
    // Until it takes the old file's permission bits, the new text of an existing file is for its
    // writer only; so is a recovery file always.
    const mode_t mode = targetExists_ || forRecovery ? 0600 : 0666;
    // The unnamed file is written and linked through its entry in /proc.
    if (unnamedFiles && ::access("/proc/self/fd", X_OK) == 0) {
        int fd;
        do {
            fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            tempFolder_ = folder;
            tempFd_ = fd;
            tempOpenPath_ = "/proc/self/fd/" + std::to_string(fd);
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno, rightOf(errno, MissingRight::createInFolder));
    }
    std::string folderPart, targetName;
    splitPath(target_, folderPart, targetName);
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        std::string candidate = joinPath(folder, forRecovery ? partName() : temporaryName(targetName));
        // The name is taken by creating the file, exclusively: a name merely found free could be
        // taken by someone else, with a link to another file, before the writer opens it.
        int fd = openExclusive(candidate, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(errno, rightOf(errno, MissingRight::createInFolder));
        }
        tempFolder_ = folder;
        tempFd_ = fd;
        tempName_ = candidate;
        tempOpenPath_ = candidate;
        return true;
    }
    return fail(EEXIST);
}

bool FileReplacement::commit() {
    if (tempOpenPath_.empty()) return fail(EBADF);
    bool done = method_ == Method::rewriteInPlace ? rewriteTarget() : putInPlace();
    FileFailure why = failure_;
    abandon();
    failure_ = done ? FileFailure{} : why;
    return done;
}

bool FileReplacement::putInPlace() {
    if (targetExists_) {
        struct stat st;
        if (::fstat(tempFd_, &st) == 0 && (st.st_uid != targetUid_ || st.st_gid != targetGid_)) {
            // prepare() chose this way only where the owner and group can be kept; should the system
            // still refuse, the new file keeps the old group where it can.
            if (::fchown(tempFd_, targetUid_, targetGid_) != 0 && st.st_gid != targetGid_)
                (void)::fchown(tempFd_, static_cast<uid_t>(-1), targetGid_);
        }
        if (::fchmod(tempFd_, targetMode_) != 0) return fail(errno);
    }
    std::string folder, name;
    splitPath(target_, folder, name);
    if (tempName_.empty()) {
        // The complete file gets a name only now: a save ended before this leaves nothing behind.
        std::string from = "/proc/self/fd/" + std::to_string(tempFd_);
        for (int attempt = 0;; ++attempt) {
            if (attempt == maxNameAttempts) return fail(EEXIST);
            std::string candidate = joinPath(folder, temporaryName(name));
            if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tempName_ = candidate;
                break;
            }
            if (errno != EEXIST) return fail(errno, rightOf(errno, MissingRight::createInFolder));
        }
    }
    if (int e = stepFailure(Step::renamed, 0)) return fail(e);
    if (::rename(tempName_.c_str(), target_.c_str()) != 0) return fail(errno);
    tempName_.clear();
    syncFolder(folder);
    return true;
}

bool FileReplacement::rewriteTarget() {
    struct stat st;
    if (::fstat(tempFd_, &st) != 0) return fail(errno);
    const int64_t size = st.st_size;
    // The recovery file: the new text, then what it is for; flushed and named before the target is
    // touched, so a file under a recovery name is always whole.
    std::string trailer = recoveryTrailer(target_, size, targetSize_, static_cast<int64_t>(::time(nullptr)));
    if (int e = writeAllAt(tempFd_, trailer.data(), trailer.size(), size)) return fail(e);
    if (::fsync(tempFd_) != 0) return fail(errno);
    const std::string& folder = tempFolder_;
    std::string recovery;
    for (int attempt = 0;; ++attempt) {
        if (attempt == maxNameAttempts) return fail(EEXIST);
        std::string candidate = joinPath(folder, randomLetters() + ".recovery");
        int r;
        if (tempName_.empty()) {
            std::string from = "/proc/self/fd/" + std::to_string(tempFd_);
            r = ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
        } else {
            // No replacing rename: a name taken meanwhile is tried again.
            r = ::renameat2(AT_FDCWD, tempName_.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE);
        }
        if (r == 0) {
            recovery = candidate;
            tempName_.clear();
            break;
        }
        if (errno != EEXIST) return fail(errno);
    }
    syncFolder(folder);
    auto dropRecovery = [&] {
        ::unlink(recovery.c_str());
        syncFolder(folder);
    };
    if (int e = stepFailure(Step::recoveryWritten, 0)) {
        dropRecovery();
        return fail(e);
    }
    int to = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (to < 0) {
        int e = errno;
        dropRecovery();
        return fail(e, rightOf(e, MissingRight::writeFile));
    }
    bool touched = false;
    int e = stepFailure(Step::overwriteStarted, 0);
    if (e == 0)
        e = overwriteInPlace(
            tempFd_, to, size, [this](int64_t done) { return stepFailure(Step::overwriteChunk, done); }, touched);
    if (::close(to) != 0 && e == 0) e = errno;
    if (e == 0) e = stepFailure(Step::overwriteDone, size);
    if (e != 0) {
        // Once the old text was overwritten in part, the new text stays in the recovery file.
        if (touched)
            recoveryKept_ = recovery;
        else
            dropRecovery();
        return fail(e);
    }
    dropRecovery();
    return true;
}

void FileReplacement::abandon() {
    if (!tempName_.empty()) ::unlink(tempName_.c_str());
    tempName_.clear();
    if (tempFd_ >= 0) ::close(tempFd_);
    tempFd_ = -1;
    tempOpenPath_.clear();
}
