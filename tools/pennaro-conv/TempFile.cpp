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
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "/.pennaro-conv.PID.XXXXXXXXXXXX": the process that made a file can be told from its name, and
// the rest of the name is random.
const char PREFIX[] = ".pennaro-conv.";
constexpr size_t RANDOM_CHARS = 12;

// True for the name of a temporary file of a process that no longer runs.
bool isStale(const char* name) {
    if (std::strncmp(name, PREFIX, sizeof PREFIX - 1) != 0) return false;
    const char* p = name + sizeof PREFIX - 1;
    long pid = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) pid = pid * 10 + (*p - '0');
    if (digits == 0 || *p != '.' || (std::strlen(p + 1) != 6 && std::strlen(p + 1) != RANDOM_CHARS)) return false;
    if (pid == static_cast<long>(::getpid())) return false;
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

// A fresh "FOLDER/.pennaro-conv.PID." followed by `suffix`, from the heap, or null.
char* nameIn(const char* folder, const std::string& suffix) {
    std::string name = std::string(folder) + "/" + PREFIX + std::to_string(::getpid()) + "." + suffix;
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy) std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

// RANDOM_CHARS letters and digits from the system's random source; false with errno set when it
// gives none.
bool randomSuffix(std::string* out) {
    static const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[RANDOM_CHARS];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        got += static_cast<size_t>(n);
    }
    out->clear();
    for (unsigned char b : bytes) *out += ALPHABET[b % (sizeof ALPHABET - 1)];
    return true;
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
    removeName();
    std::free(folderName);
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
        folderName = static_cast<char*>(std::malloc(n + 1));
        if (!folderName) {
            closeDescriptor();
            errno = ENOMEM;
            return false;
        }
        std::memcpy(folderName, folder, n + 1);
        std::snprintf(fdName, sizeof fdName, "/proc/self/fd/%d", fd);
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    removeStaleFiles(folder);
    path = nameIn(folder, "XXXXXX");
    if (!path) {
        errno = ENOMEM;
        return false;
    }
    fd = mkostemp(path, O_CLOEXEC);
    if (fd < 0) {
        int saved = errno;
        std::free(path);
        path = nullptr;
        errno = saved;
        return false;
    }
    remember(path);
    return true;
}

bool TempFile::renameTo(const char* target) {
    if (!path && unnamed() && folderName) {
        // The complete file gets a random name beside its target, which it then replaces in one step.
        for (int attempt = 0; !path; ++attempt) {
            std::string suffix;
            if (!randomSuffix(&suffix)) return false;
            char* name = nameIn(folderName, suffix);
            if (!name) {
                errno = ENOMEM;
                return false;
            }
            if (::linkat(AT_FDCWD, fdName, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) {
                path = name;
                remember(path);
                break;
            }
            int saved = errno;
            std::free(name);
            if (saved != EEXIST || attempt == 1000) {
                errno = saved;
                return false;
            }
        }
    }
    if (!path) {
        errno = ENOENT;
        return false;
    }
    if (std::rename(path, target) != 0) return false;
    forget(path);
    std::free(path);
    path = nullptr;
    return true;
}

void TempFile::removeName() {
    if (!path) return;
    forget(path);
    ::unlink(path);
    std::free(path);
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
    char* chunk = static_cast<char*>(std::malloc(CHUNK));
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
    int saved = errno;
    std::free(chunk);
    errno = saved;
    return ok;
}
