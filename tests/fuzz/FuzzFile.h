// A file in memory that the text-file layer opens by path, so that each fuzz input costs no disk I/O.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "textfile/Utf8.h"

// Holds one anonymous in-memory file for the object's lifetime and names it through /proc/self/fd,
// so code that opens by path reaches the same bytes as put() and get(). Any system call that fails
// aborts the run.
class FuzzFile {
public:
    FuzzFile() {
        fd = memfd_create("pennaro-fuzz", 0);
        if (fd < 0) std::abort();
        path = utf8ToUtf16("/proc/self/fd/" + std::to_string(fd));
    }
    ~FuzzFile() { close(fd); }

    void put(const uint8_t* data, size_t size) {
        // Emptying the file first drops the tail of a longer earlier input: 3 bytes put after 10
        // leave 3, not 10.
        if (ftruncate(fd, 0) != 0) std::abort();
        size_t done = 0;
        while (done < size) {
            ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<size_t>(n);
        }
    }
    std::vector<uint8_t> get() const {
        // Seeking to the end gives the size; pread takes its own offsets, so the moved file
        // position does not matter.
        std::vector<uint8_t> out(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<size_t>(n);
        }
        return out;
    }
    const char16_t* widePath() const { return path.c_str(); }

private:
    int fd;
    std::u16string path;
};

inline void check(bool ok) {
    if (!ok) __builtin_trap();
}
