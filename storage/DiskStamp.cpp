#include "storage/DiskStamp.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Changes closer together than this may share one time stamp on coarse file systems (FAT keeps two
// seconds), so a stamp taken that soon after the last change does not vouch for the next one.
constexpr int64_t trustAfterNs = 2'000'000'000;

int64_t ns(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

int64_t nowNs() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return ns(t);
}

}  // namespace

void DiskStamp::clear() {
    path_.clear();
    known_ = exists_ = hashed_ = timesUntrusted_ = false;
    device_ = inode_ = hash_ = 0;
    size_ = mtimeNs_ = ctimeNs_ = 0;
}

bool DiskStamp::hashFile(const std::string& path, uint64_t* hash, int64_t* size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The hash of each whole block (the library's, a few bytes a cycle) folded into the whole; blocks
    // are filled before they are hashed, so short reads give the same result.
    uint64_t h = 14695981039346656037ull;
    int64_t total = 0;
    static thread_local char buffer[1 << 16];
    for (bool end = false; !end;) {
        size_t filled = 0;
        while (filled < sizeof buffer) {
            ssize_t n = ::read(fd, buffer + filled, sizeof buffer - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ::close(fd);
                return false;
            }
            if (n == 0) {
                end = true;
                break;
            }
            filled += static_cast<size_t>(n);
        }
        if (filled) h = (h ^ std::hash<std::string_view>()(std::string_view(buffer, filled))) * 1099511628211ull;
        total += static_cast<int64_t>(filled);
    }
    ::close(fd);
    *hash = h;
    if (size) *size = total;
    return true;
}

void DiskStamp::record(const std::string& path) {
    clear();
    const std::string& native = path;
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    known_ = exists_ = true;
    path_ = path;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = st.st_size;
    mtimeNs_ = ns(st.st_mtim);
    ctimeNs_ = ns(st.st_ctim);
    timesUntrusted_ = nowNs() - std::max(mtimeNs_, ctimeNs_) < trustAfterNs;
    int64_t hashedSize = 0;
    hashed_ = hashFile(native, &hash_, &hashedSize) && hashedSize == size_;
}

DiskStamp::Change DiskStamp::check(const std::string& path) {
    if (!known_ || path_ != path) return Change::none;
    const std::string& native = path;
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (!exists_) return Change::none;  // told already
        exists_ = false;
        return Change::gone;
    }
    if (!exists_) return Change::changed;  // a file is back under the name
    bool sameFile = st.st_dev == device_ && st.st_ino == inode_;
    bool sameTimes = ns(st.st_mtim) == mtimeNs_ && ns(st.st_ctim) == ctimeNs_;
    if (st.st_size != size_) return Change::changed;
    if (sameFile && sameTimes && !timesUntrusted_) return Change::none;
    uint64_t hash = 0;
    int64_t size = 0;
    if (!hashed_ || !hashFile(native, &hash, &size) || size != size_) return Change::changed;
    if (hash != hash_) return Change::changed;
    // The same bytes: only touched, or rewritten as they were. Take the new times.
    device_ = st.st_dev;
    inode_ = st.st_ino;
    mtimeNs_ = ns(st.st_mtim);
    ctimeNs_ = ns(st.st_ctim);
    timesUntrusted_ = nowNs() - std::max(mtimeNs_, ctimeNs_) < trustAfterNs;
    return Change::none;
}
