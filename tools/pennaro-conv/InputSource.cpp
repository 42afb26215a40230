#include "tools/pennaro-conv/InputSource.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/heap.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/LayerPath.h"
#include "tools/pennaro-conv/TempFile.h"

namespace {

// The most text the converter holds: the text layer counts sizes in 32 bits.
constexpr unsigned long long INPUT_LIMIT = 0xFFFFFFFFull;

bool isStandardInput(const char* name) { return !name || std::strcmp(name, "-") == 0; }

// The reason a file that the text layer could not open is unreadable, as an errno value.
int openFailureReason(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    bool directory = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    return directory ? EISDIR : ENOMEM;
}

void reportTooLong(const char* name) {
    std::string message = std::string("cannot read '") + name + "': the input is longer than 4 GB";
    reportError(message.c_str());
}

// True when `name` is read as a stream, not as a file: a pipe (process substitutions among them),
// a character device or a socket.
bool isStream(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode));
}

// Copies the stream `fd` to a private file and opens that in `file`: detecting the encoding reads
// the start of the text twice, which a stream cannot give.
bool openSpooled(TextFile& file, int fd, const char* displayName) {
    TempFile spool;
    if (!spool.create(nullptr)) {
        reportFileError("create a temporary file for", displayName, errno);
        return false;
    }
    if (!copyToEnd(fd, spool.fd, INPUT_LIMIT)) {
        if (errno == EOVERFLOW) reportTooLong(displayName);
        else reportFileError("read", displayName, errno);
        return false;
    }
    std::u16string path;
    if (!toLayerPath(spool.openName(), &path) || !file.open(path.c_str(), 1, 0)) {
        reportFileError("read back", displayName, errno == EILSEQ ? EILSEQ : openFailureReason(spool.openName()));
        return false;
    }
    // The open file keeps the spooled text; its name, if it has one, goes with the TempFile.
    return true;
}

}  // namespace

const char* inputDisplayName(const char* name) { return isStandardInput(name) ? "standard input" : name; }

bool openInput(TextFile& file, const char* name) {
    if (isStandardInput(name)) return openSpooled(file, STDIN_FILENO, "standard input");
    if (isStream(name)) {
        int fd;
        do {
            fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            reportFileError("read", name, errno);
            return false;
        }
        bool opened = openSpooled(file, fd, name);
        ::close(fd);
        return opened;
    }
    std::u16string path;
    if (!toLayerPath(name, &path)) {
        reportFileError("read", name, errno);
        return false;
    }
    if (!file.open(path.c_str(), 1, 0)) {
        reportFileError("read", name, openFailureReason(name));
        return false;
    }
    if (file.size() > INPUT_LIMIT) {
        file.close();
        reportTooLong(name);
        return false;
    }
    return true;
}

bool inputReadFailed(TextFile& file, const char* name) {
    if (!file.readFailed()) return false;
    reportFileError("read", inputDisplayName(name), file.failure() ? file.failure() : EIO);
    return true;
}
