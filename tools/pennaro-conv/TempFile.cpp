/*
 * Makes temporary files that vanish unless they are renamed over a target, and copies data between
 * descriptors. TempFile::create prefers a file without a name and falls back to a named one;
 * renameTo links a nameless file into its folder first and then renames it. Names that exist on
 * disk are entered in liveNames for the signal handler to unlink, and must be taken out before
 * their memory is freed, or the handler could read freed memory.
 */
#include "tools/pennaro-conv/TempFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/heap.h"

namespace {

// "/.pennaro-conv.PID.XXXXXX": the process that made a file can be told from its name.
const char PREFIX[] = ".pennaro-conv.";

// True for the name of a temporary file of a process that no longer runs.
bool isStale(const char* name) {
    if (std::strncmp(name, PREFIX, sizeof PREFIX - 1) != 0) return false;
    const char* p = name + sizeof PREFIX - 1;
    long pid = 0;
    int digits = 0;
    // For ".pennaro-conv.123.000000" this stops at the dot with pid 123 and three digits; exactly
    // six characters must then follow the dot.
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) pid = pid * 10 + (*p - '0');
    if (digits == 0 || *p != '.' || std::strlen(p + 1) != 6) return false;
    if (pid == static_cast<long>(::getpid())) return false;
    // Signal 0 delivers nothing and only tests whether the process exists. ESRCH is required
    // because EPERM would mean that it runs under another user.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void removeStaleFiles(const char* folder) {
    DIR* d = ::opendir(folder);
    if (!d) return;
    int saved = errno;
    while (struct dirent* e = ::readdir(d)) {
        if (!isStale(e->d_name)) continue;
        struct stat st;
        // A symbolic link is judged as itself, not by what it points to, so it is left alone, as
        // are files of other users.
        if (::fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
    errno = saved;
}

// A fresh "FOLDER/.pennaro-conv.PID.XXXXXX" from the local heap, or null.
char* templateIn(const char* folder) {
    std::string name = std::string(folder) + "/" + PREFIX + std::to_string(::getpid()) + ".XXXXXX";
    char* copy = static_cast<char*>(allocFixed(name.size() + 1));
    if (copy) std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

// The names of the temporary files that exist now, for the signal handler. Slots are filled and
// emptied only on the main thread; the handler only reads them.
constexpr int SLOTS = 4;
char* volatile liveNames[SLOTS];
// Set while standard output holds a text that is not complete yet.
volatile sig_atomic_t emptyStandardOutput = 0;

void remember(char* name) {
    for (int i = 0; i < SLOTS; ++i) {
        if (!liveNames[i]) {
            liveNames[i] = name;
            return;
        }
    }
}

void forget(const char* name) {
    for (int i = 0; i < SLOTS; ++i) {
        if (liveNames[i] == name) liveNames[i] = nullptr;
    }
}

// Keeps to calls that are async-signal-safe, since the signal may arrive in the middle of an
// allocation; the names are therefore not freed here.
void removeAndRaise(int signal) {
    for (int i = 0; i < SLOTS; ++i) {
        char* name = liveNames[i];
        if (name) ::unlink(name);
    }
    if (emptyStandardOutput && ::ftruncate(STDOUT_FILENO, 0) != 0) {
        // Nothing more can be done on the way out.
    }
    // With the default action restored, raising the signal again ends the process by that signal,
    // so the parent process sees the real cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void removeTempFilesOnSignal() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, removeAndRaise);
}

void emptyStandardOutputOnSignal(bool on) { emptyStandardOutput = on ? 1 : 0; }

TempFile::TempFile() : path(nullptr), fd(-1), folderName(nullptr) { fdName[0] = 0; }

TempFile::~TempFile() {
    closeDescriptor();
    // After a successful renameTo the path is null, so the finished file stays.
    removeName();
    freeIfNotNull(folderName);
}

bool TempFile::create(const char* folder) {
    if (!folder) {
        folder = std::getenv("TMPDIR");
        if (!folder || !folder[0]) folder = "/tmp";
    }
    // An unnamed file is opened again and linked through its entry in /proc.
    if (::access("/proc/self/fd", X_OK) == 0) fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    else errno = EOPNOTSUPP;
    if (fd >= 0) {
        size_t n = std::strlen(folder);
        folderName = static_cast<char*>(allocFixed(n + 1));
        if (!folderName) {
            closeDescriptor();
            errno = ENOMEM;
            return false;
        }
        std::memcpy(folderName, folder, n + 1);
        std::snprintf(fdName, sizeof fdName, "/proc/self/fd/%d", fd);
        return true;
    }
    // These errors mean that unnamed files are not available here, through /proc, the file system
    // or the kernel. Any other failure, such as a missing folder, is returned at once, as a named
    // file would meet it too.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    removeStaleFiles(folder);
    path = templateIn(folder);
    if (!path) {
        errno = ENOMEM;
        return false;
    }
    fd = mkostemp(path, O_CLOEXEC);
    if (fd < 0) {
        int saved = errno;
        freeIfNotNull(path);
        path = nullptr;
        errno = saved;
        return false;
    }
    remember(path);
    return true;
}

bool TempFile::renameTo(const char* target) {
    if (!path && unnamed() && folderName) {
        // The complete file gets a name beside its target, which it then replaces in one step.
        for (int attempt = 0; !path; ++attempt) {
            char* name = templateIn(folderName);
            if (!name) {
                errno = ENOMEM;
                return false;
            }
            // The attempt number replaces the six X's, so attempt 7 ends in "000007"; the size 7
            // leaves room for the terminating zero.
            std::snprintf(name + std::strlen(name) - 6, 7, "%06d", attempt % 1000000);
            // Unlike rename, linkat refuses a name that is taken. The flag makes it link the file
            // behind the /proc entry instead of the entry itself, which works only while fd is
            // open.
            if (::linkat(AT_FDCWD, fdName, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) {
                path = name;
                remember(path);
                break;
            }
            int saved = errno;
            freeIfNotNull(name);
            // A taken name leads to the next number, up to attempt 100; any other error ends the
            // search.
            if (saved != EEXIST || attempt == 100) {
                errno = saved;
                return false;
            }
        }
    }
    if (!path) {
        errno = ENOENT;
        return false;
    }
    // On failure path stays set, so the destructor still removes the file.
    if (std::rename(path, target) != 0) return false;
    forget(path);
    freeIfNotNull(path);
    path = nullptr;
    return true;
}

void TempFile::removeName() {
    if (!path) return;
    forget(path);
    ::unlink(path);
    freeIfNotNull(path);
    path = nullptr;
}

void TempFile::closeDescriptor() {
    if (fd < 0) return;
    ::close(fd);
    fd = -1;
}

bool writeFully(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t put = ::write(fd, p, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Without this, a write that takes nothing would be repeated for ever.
        if (put == 0) {
            errno = EIO;
            return false;
        }
        // A write may take only part of the data: after 4096 of 10000 bytes, 5904 remain.
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

bool copyToEnd(int from, int to, unsigned long long limit) {
    constexpr size_t CHUNK = 65536;
    char* chunk = static_cast<char*>(allocFixed(CHUNK));
    if (!chunk) {
        errno = ENOMEM;
        return false;
    }
    bool ok = true;
    unsigned long long total = 0;
    for (;;) {
        ssize_t got = ::read(from, chunk, CHUNK);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        total += static_cast<unsigned long long>(got);
        // Tested before the block is written, so `to` does not receive more than `limit` bytes.
        if (total > limit) {
            errno = EOVERFLOW;
            ok = false;
            break;
        }
        if (!writeFully(to, chunk, static_cast<size_t>(got))) {
            ok = false;
            break;
        }
    }
    // Freeing the block could change errno, from which callers learn why the copy failed.
    int saved = errno;
    freeIfNotNull(chunk);
    errno = saved;
    return ok;
}
