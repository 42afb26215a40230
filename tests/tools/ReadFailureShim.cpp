// Preloaded into the converter by the tests: reads of the file whose name ends in
// $PENNARO_FAILING_NAME fail with EIO from byte $PENNARO_FAILING_AT on, as on a damaged disk.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    using Read = ssize_t (*)(int, void*, size_t);
    static Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    const char* name = std::getenv("PENNARO_FAILING_NAME");
    const char* at = std::getenv("PENNARO_FAILING_AT");
    if (name && at) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t n = readlink(link, target, sizeof target - 1);
        size_t nameLength = std::strlen(name);
        if (n >= static_cast<ssize_t>(nameLength) && std::memcmp(target + n - nameLength, name, nameLength) == 0) {
            off_t limit = std::atoll(at);
            off_t offset = lseek(fd, 0, SEEK_CUR);
            if (offset >= limit) {
                errno = EIO;
                return -1;
            }
            if (static_cast<off_t>(count) > limit - offset) count = static_cast<size_t>(limit - offset);
        }
    }
    return real(fd, buffer, count);
}
