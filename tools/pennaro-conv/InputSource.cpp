#include "tools/pennaro-conv/InputSource.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/heap.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/LayerPath.h"
#include "tools/pennaro-conv/TempFile.h"

namespace {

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

// Copies all of standard input to `fd`; false with errno set when reading or writing fails.
bool copyStandardInput(int fd) { return copyToEnd(STDIN_FILENO, fd); }

}  // namespace

const char* inputDisplayName(const char* name) { return isStandardInput(name) ? "standard input" : name; }

bool openInput(TextFile& file, const char* name) {
    std::u16string path;
    if (!isStandardInput(name)) {
        if (!toLayerPath(name, &path)) {
            reportFileError("read", name, errno);
            return false;
        }
        if (file.open(path.c_str(), 1, 0)) return true;
        reportFileError("read", name, openFailureReason(name));
        return false;
    }
    TempFile spool;
    if (!spool.create(nullptr)) {
        reportFileError("create a temporary file for", "standard input", errno);
        return false;
    }
    if (!copyStandardInput(spool.fd)) {
        reportFileError("read", "standard input", errno);
        return false;
    }
    if (!toLayerPath(spool.path, &path) || !file.open(path.c_str(), 1, 0)) {
        reportFileError("read back", spool.path, errno == EILSEQ ? EILSEQ : openFailureReason(spool.path));
        return false;
    }
    // The open file keeps the spooled text; its name goes with the TempFile.
    return true;
}
