#include "tools/pennaro-conv/LineEndScan.h"

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/pennaro-conv/Diagnostics.h"

namespace {

constexpr size_t BLOCK = 1u << 18;  // a multiple of every unit size

// Counts CR, LF and CR LF among units of `width` bytes (1, 2 or 4; `bigEndian` for the wider ones)
// block by block; `afterCr` carries a CR at the end of one block to the next. The loops have no
// branch, so that the compiler does them many units at a time.
class UnitCounter {
public:
    UnitCounter(int width, bool bigEndian) : width(width), bigEndian(bigEndian) {}

    void add(const uint8_t* p, size_t n) {
        if (n == 0) return;
        if (width == 1) count<uint8_t>(p, n / width, 0x0A, 0x0D);
        else if (width == 2) count<uint16_t>(p, n / width, bigEndian ? 0x0A00 : 0x0A, bigEndian ? 0x0D00 : 0x0D);
        else count<uint32_t>(p, n / width, bigEndian ? 0x0A000000u : 0x0A, bigEndian ? 0x0D000000u : 0x0D);
    }
    void finish(LineEndCounts* counts) const {
        counts->crlf = crlf;
        counts->lf = lfs - crlf;
        counts->cr = crs - crlf;
    }

private:
    // The units as the machine loads them (little endian): a big-endian unit is compared in its
    // byte-swapped form.
    template <typename Unit>
    void count(const uint8_t* bytes, size_t n, Unit lf, Unit cr) {
        auto unitAt = [bytes](size_t i) {
            Unit u;
            std::memcpy(&u, bytes + i * sizeof(Unit), sizeof(Unit));
            return u;
        };
        if (afterCr && unitAt(0) == lf) ++crlf;
        // In pieces whose counts fit 32 bits, which keeps the loop many units wide.
        constexpr size_t PIECE = 1u << 20;
        for (size_t at = 0; at < n; at += PIECE) {
            size_t end = std::min(n, at + PIECE);
            uint32_t l = 0, c = 0, pairs = 0;
            for (size_t i = at; i + 1 < end; ++i) {
                Unit u = unitAt(i);
                l += u == lf;
                c += u == cr;
                pairs += (u == cr) & (unitAt(i + 1) == lf);
            }
            Unit last = unitAt(end - 1);
            l += last == lf;
            c += last == cr;
            if (end < n) pairs += (last == cr) & (unitAt(end) == lf);
            lfs += l;
            crs += c;
            crlf += pairs;
        }
        afterCr = unitAt(n - 1) == cr;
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
    // Mapped, the file's pages are counted where they lie, with no copy.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        size_t size = static_cast<size_t>(st.st_size);
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map != MAP_FAILED) {
            counter.add(static_cast<const uint8_t*>(map), size - size % static_cast<size_t>(width));
            munmap(map, size);
            ::close(fd);
            counter.finish(counts);
            return true;
        }
    }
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
        size_t whole = n - n % static_cast<size_t>(width);
        counter.add(block.get(), whole);
        held = n - whole;
        std::memmove(block.get(), block.get() + whole, held);
    }
    ::close(fd);
    counter.finish(counts);
    return true;
}
