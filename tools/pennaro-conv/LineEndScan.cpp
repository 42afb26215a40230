#include "tools/pennaro-conv/LineEndScan.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "tools/pennaro-conv/Diagnostics.h"

namespace {

constexpr size_t BLOCK = 1u << 18;  // a multiple of every unit size

// Counts CR, LF and CR LF among units of `width` bytes (1, 2 or 4; `bigEndian` for the wider ones)
// block by block; `afterCr` carries a CR at the end of one block to the next.
class UnitCounter {
public:
    UnitCounter(int width, bool bigEndian) : width(width), bigEndian(bigEndian) {}

    void add(const uint8_t* p, size_t n) {
        if (width == 1) return addBytes(p, n);
        for (size_t i = 0; i + width <= n; i += width) {
            uint32_t u = 0;
            for (int k = 0; k < width; ++k) u |= static_cast<uint32_t>(p[i + k]) << (bigEndian ? 8 * (width - 1 - k) : 8 * k);
            step(u);
        }
    }
    void finish(LineEndCounts* counts) {
        counts->crlf = crlf;
        counts->lf = lfs - crlf;
        counts->cr = crs - crlf;
    }

private:
    void step(uint32_t u) {
        if (u == 0x0A) {
            ++lfs;
            if (afterCr) ++crlf;
        } else if (u == 0x0D) {
            ++crs;
        }
        afterCr = u == 0x0D;
    }
    void addBytes(const uint8_t* p, size_t n) {
        if (n == 0) return;
        if (afterCr && p[0] == 0x0A) ++crlf;
        int64_t lf = 0;
        for (size_t i = 0; i < n; ++i) lf += p[i] == 0x0A;
        lfs += lf;
        for (const uint8_t* cr = p; (cr = static_cast<const uint8_t*>(std::memchr(cr, 0x0D, n - (cr - p)))); ++cr) {
            ++crs;
            if (cr + 1 < p + n && cr[1] == 0x0A) ++crlf;
        }
        afterCr = p[n - 1] == 0x0D;
    }

    int width;
    bool bigEndian;
    bool afterCr = false;
    int64_t lfs = 0, crs = 0, crlf = 0;
};

bool scanByDecoding(const char* path, Encoding encoding, LineEndCounts* counts) {
    TextFile file;
    if (!file.open(path, 1, 0)) return false;
    file.beginRead(encoding);
    char16_t units[4096];
    while (file.readRun(units, 4096) > 0) {
    }
    if (file.readFailed()) {
        errno = failureOf(file);
        return false;
    }
    counts->cr = file.crCount;
    counts->lf = file.lfCount;
    counts->crlf = file.crlfCount;
    return true;
}

}  // namespace

bool scanLineEnds(const char* path, Encoding encoding, LineEndCounts* counts) {
    if (encoding == ENC_EBCDIC) return scanByDecoding(path, encoding, counts);
    int width = encoding == ENC_UTF16LE || encoding == ENC_UTF16BE   ? 2
                : encoding == ENC_UTF32LE || encoding == ENC_UTF32BE ? 4
                                                                     : 1;
    UnitCounter counter(width, encoding == ENC_UTF16BE || encoding == ENC_UTF32BE);
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[BLOCK]);
    if (!block) {
        ::close(fd);
        errno = ENOMEM;
        return false;
    }
    size_t held = 0;  // bytes of a unit cut by the end of a read, moved to the block's start
    for (;;) {
        ssize_t got = ::read(fd, block.get() + held, BLOCK - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int reason = errno;
            ::close(fd);
            errno = reason;
            return false;
        }
        if (got == 0) break;
        size_t n = held + static_cast<size_t>(got);
        size_t whole = n - n % width;
        counter.add(block.get(), whole);
        held = n - whole;
        std::memmove(block.get(), block.get() + whole, held);
    }
    ::close(fd);
    counter.finish(counts);
    return true;
}
