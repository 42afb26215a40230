/*
 * Makes or finds the folder for the socket and checks it before use. socketFolder() picks one
 * candidate and ownPrivateFolder() makes and examines it; a failure there is final, with no second
 * candidate tried. Both write the reason through `why`, which must not be null.
 */
#include "shell/SocketFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ownPrivateFolder(const std::string& path, std::string* why) {
    // A folder that already exists goes through the same checks as a new one.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *why = path + ": " + std::strerror(errno);
        return false;
    }
    // Opened without following a link, so that what is checked is what is used.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *why = path + (errno == ELOOP || errno == ENOTDIR ? ": is not a folder (a link or a file stands there)"
                                                          : std::string(": ") + std::strerror(errno));
        return false;
    }
    struct stat st;
    const bool examined = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!examined || !S_ISDIR(st.st_mode)) {
        *why = path + ": is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *why = path + ": belongs to another user (uid " + std::to_string(st.st_uid) + ")";
        return false;
    }
    // Any permission for group or others refuses the folder: 0755 & 077 leaves 055, and the
    // message says mode 755.
    if ((st.st_mode & 077) != 0) {
        *why = path + ": is open to other users (mode " + std::to_string((st.st_mode >> 6) & 7) +
               std::to_string((st.st_mode >> 3) & 7) + std::to_string(st.st_mode & 7) + ", must be 700)";
        return false;
    }
    return true;
}

std::string socketFolder(std::string* why) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        struct stat st;
        // A runtime folder that fails this test is passed over without a message, and the
        // temporary folder is used.
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
            std::string folder = std::string(xdg) + "/pennaro";
            if (ownPrivateFolder(folder, why)) return folder;
            return std::string();
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string folder = base + "/pennaro-" + std::to_string(::geteuid());
    if (ownPrivateFolder(folder, why)) return folder;
    return std::string();
}
