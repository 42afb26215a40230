#include "tools/pennaro-conv/InputSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/TempFile.h"

namespace {

bool isStandardInput(const char* name) { return !name || std::strcmp(name, "-") == 0; }

// True when `name` is read as a stream, not as a file: a pipe (process substitutions among them),
// a character device or a socket.
bool isStream(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

NewlineKind LineEndCounts::dominant() const {
    if (cr > lf) return cr > crlf ? NEWLINE_CR : NEWLINE_CRLF;
    return lf > crlf ? NEWLINE_LF : NEWLINE_CRLF;
}

const char* inputDisplayName(const char* name) { return isStandardInput(name) ? "standard input" : name; }

InputSource::InputSource() : shown("standard input"), path(nullptr), stream(false), streamFd(-1) {}

InputSource::~InputSource() { close(); }

void InputSource::close() {
    // The copy into the pipe ends once its reader is gone.
    file.close();
    feeder.cancel();
    if (streamFd >= 0) ::close(streamFd);
    streamFd = -1;
}

bool InputSource::open(const char* name, Encoding from) {
    shown = inputDisplayName(name);
    if (isStandardInput(name)) {
        stream = true;
        if (fcntl(STDIN_FILENO, F_GETFL) < 0) {
            reportFileError("read", shown, errno);
            return false;
        }
        return openStream(STDIN_FILENO, from);
    }
    path = name;
    if (isStream(name)) {
        stream = true;
        do {
            streamFd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
        } while (streamFd < 0 && errno == EINTR);
        if (streamFd < 0) {
            reportFileError("read", shown, errno);
            return false;
        }
        return openStream(streamFd, from);
    }
    if (!file.open(name, 1, 0)) {
        reportFileError("read", shown, errno);
        return false;
    }
    file.beginRead(from);
    return true;
}

bool InputSource::openStream(int fd, Encoding from) {
    if (from != ENC_DETECT) {
        // Read as it comes, straight from the stream.
        if (!file.openDescriptor(fd, 1)) {
            reportFileError("read", shown, errno);
            return false;
        }
        file.beginRead(from);
        return true;
    }
    // Detection reads the start twice: it is held, detected, then passed on ahead of the rest.
    feeder.attach(fd);
    Encoding encoding;
    if (!feeder.readStart(true)) {
        reportFileError("read", shown, errno);
        return false;
    }
    if (!detectFromStart(&encoding)) return false;
    if (!feeder.run() || !file.openDescriptor(feeder.pipe(), 1)) {
        reportFileError("read", shown, errno);
        return false;
    }
    file.beginRead(encoding);
    return true;
}

bool InputSource::detectFromStart(Encoding* detected) {
    // The start goes through the layer's own detection as a file of its own, in memory.
    int fd = memfd_create("pennaro-conv-start", MFD_CLOEXEC);
    const std::string& start = feeder.start();
    if (fd < 0 || !writeFully(fd, start.data(), start.size())) {
        int reason = errno;
        if (fd >= 0) ::close(fd);
        reportFileError("read", shown, reason);
        return false;
    }
    TextFile sample;
    bool opened = ::lseek(fd, 0, SEEK_SET) == 0 && sample.openDescriptor(fd, 1);
    int reason = errno;
    if (opened) {
        sample.beginRead(ENC_DETECT);
        *detected = sample.encoding;
        sample.close();
    }
    ::close(fd);
    if (!opened) reportFileError("read", shown, reason);
    return opened;
}

bool InputSource::readFailed() {
    int reason = file.readFailed() ? failureOf(file) : 0;
    if (stream && reason == 0) {
        file.close();
        reason = feeder.finish();
    }
    if (reason == 0) return false;
    reportFileError("read", shown, reason);
    return true;
}
