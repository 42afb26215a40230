#include "tools/pennaro-conv/TempFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

#include "platform/core/heap.h"

namespace {

const char TEMPLATE[] = "/.pennaro-conv.XXXXXX";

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

void removeAndRaise(int signal) {
    for (int i = 0; i < SLOTS; ++i) {
        char* name = liveNames[i];
        if (name) ::unlink(name);
    }
    if (emptyStandardOutput && ::ftruncate(STDOUT_FILENO, 0) != 0) {
        // Nothing more can be done on the way out.
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void removeTempFilesOnSignal() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, removeAndRaise);
}

void emptyStandardOutputOnSignal(bool on) { emptyStandardOutput = on ? 1 : 0; }

TempFile::TempFile() : path(nullptr), fd(-1) {}

TempFile::~TempFile() {
    closeDescriptor();
    removeName();
}

bool TempFile::create(const char* folder) {
    if (!folder) {
        folder = std::getenv("TMPDIR");
        if (!folder || !folder[0]) folder = "/tmp";
    }
    size_t folderLength = std::strlen(folder);
    path = static_cast<char*>(allocFixed(folderLength + sizeof TEMPLATE));
    if (!path) {
        errno = ENOMEM;
        return false;
    }
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, TEMPLATE, sizeof TEMPLATE);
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
    if (!path) {
        errno = ENOENT;
        return false;
    }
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
        if (put == 0) {
            errno = EIO;
            return false;
        }
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

bool copyToEnd(int from, int to) {
    constexpr size_t CHUNK = 65536;
    char* chunk = static_cast<char*>(allocFixed(CHUNK));
    if (!chunk) {
        errno = ENOMEM;
        return false;
    }
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(from, chunk, CHUNK);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (!writeFully(to, chunk, static_cast<size_t>(got))) {
            ok = false;
            break;
        }
    }
    int saved = errno;
    freeIfNotNull(chunk);
    errno = saved;
    return ok;
}
