#include "app/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/heap.h"
#include "platform/core/utf.h"

namespace {

// The folder part of a native path ("." for a bare name) and the name part.
void splitNative(const std::string& path, std::string& folder, std::string& name) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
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
    if (::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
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

}  // namespace

FileReplacement::FileReplacement()
    : tempWide(nullptr), targetExists(false), targetMode(0), targetUid(0), targetGid(0) {}

FileReplacement::~FileReplacement() {
    abandon();
}

bool FileReplacement::prepare(LPCWSTR path) {
    abandon();
    if (!path || !path[0]) return false;
    std::string native = utf16ToUtf8(path);
    char resolved[PATH_MAX];
    struct stat st;
    targetExists = false;
    if (::realpath(native.c_str(), resolved)) {
        if (::stat(resolved, &st) != 0) return false;
        if (S_ISDIR(st.st_mode)) return false;
        // A file without any write permission is read-only for everyone, the superuser included,
        // who would pass the access check.
        if ((st.st_mode & 0222) == 0 || ::access(resolved, W_OK) != 0) return false;
        target = resolved;
        targetExists = true;
        targetMode = st.st_mode & 07777;
        targetUid = st.st_uid;
        targetGid = st.st_gid;
    } else {
        // A new file: only its folder has to exist.
        std::string folder, name, realFolder;
        splitNative(native, folder, name);
        if (name.empty() || !resolveFolder(folder, realFolder)) return false;
        target = joinNative(realFolder, name);
    }
    std::string folder, name;
    splitNative(target, folder, name);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u~", static_cast<long>(::getpid()), ++serial);
        std::string candidate = joinNative(folder, "." + name + suffix);
        // The name is taken by creating the file here, exclusively: a name merely found free could be
        // taken by someone else, with a link to another file, before the writer opens it. Until it
        // takes the old file's permission bits, the new text of an existing file is for its writer only.
        int fd;
        do {
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, targetExists ? 0600 : 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        ::close(fd);
        std::u16string wide = utf8ToUtf16(candidate);
        auto* w = static_cast<WCHAR*>(allocFixed((wide.size() + 1) * sizeof(WCHAR)));
        if (!w) {
            ::unlink(candidate.c_str());
            return false;
        }
        std::memcpy(w, wide.data(), wide.size() * sizeof(WCHAR));
        w[wide.size()] = 0;
        temp = candidate;
        tempWide = w;
        return true;
    }
    return false;
}

bool FileReplacement::commit() {
    if (!tempWide) return false;
    if (targetExists) {
        struct stat st;
        if (::stat(temp.c_str(), &st) == 0 && (st.st_uid != targetUid || st.st_gid != targetGid)) {
            // Only a privileged user can give the file away; otherwise it stays the writer's, but
            // keeps the old file's group where the writer belongs to it, so the group can still write.
            if (::chown(temp.c_str(), targetUid, targetGid) != 0 && st.st_gid != targetGid) {
                if (::chown(temp.c_str(), static_cast<uid_t>(-1), targetGid) != 0) {
                }
            }
        }
        if (::chmod(temp.c_str(), targetMode) != 0) {
            abandon();
            return false;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        abandon();
        return false;
    }
    freeIfNotNull(tempWide);
    tempWide = nullptr;
    std::string folder, name;
    splitNative(target, folder, name);
    syncFolder(folder);
    return true;
}

void FileReplacement::abandon() {
    if (!tempWide) return;
    ::unlink(temp.c_str());
    freeIfNotNull(tempWide);
    tempWide = nullptr;
}
