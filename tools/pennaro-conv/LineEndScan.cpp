#include "tools/pennaro-conv/LineEndScan.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/WordLanes.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/TextTransfer.h"

namespace {

constexpr size_t BLOCK = 1u << 18;    // a multiple of every unit size
constexpr size_t WINDOW = 16u << 20;  // likewise, and of the page size

// Counts CR, LF and CR LF among units of `width` bytes (1, 2 or 4; `bigEndian` for the wider ones)
// block by block; `afterCr` carries a CR at the end of one block to the next. The loops have no
// branch, so that the compiler does them many units at a time.
class UnitCounter {
public:
    UnitCounter(int width, bool bigEndian) : width(width), bigEndian(bigEndian) {}

    void add(const uint8_t* p, size_t n) {
        if (n == 0) return;
        if (width == 1) countLanes<1>(p, n, 0x0A, 0x0D);
        else if (width == 2) countLanes<2>(p, n, bigEndian ? 0x0A00 : 0x0A, bigEndian ? 0x0D00 : 0x0D);
        else count<uint32_t>(p, n / 4, bigEndian ? 0x0A000000u : 0x0A, bigEndian ? 0x0D000000u : 0x0D);
    }
    void finish(LineEndCounts* counts) const {
        counts->crlf = crlf;
        counts->lf = lfs - crlf;
        counts->cr = crs - crlf;
    }

private:
    // Units of 1 or 2 bytes a 64-bit word at a time (SWAR): the lanes equal to LF, to CR, and the CRs
    // whose next unit is LF (the word loaded one unit further on) are counted by their marks.
    template <int W>
    void countLanes(const uint8_t* bytes, size_t n, uint64_t lf, uint64_t cr) {
        static_assert(W == 1 || W == 2);
        constexpr uint64_t ones = W == 1 ? 0x0101010101010101u : 0x0001000100010001u;
        constexpr uint64_t low = ones * (W == 1 ? 0x7F : 0x7FFF);
        // The top bit of every lane that is 0, exactly (no borrow reaches another lane).
        auto zeroLanes = [](uint64_t v) { return ~(((v & low) + low) | v | low); };
        // How many lanes are marked: their top bits moved to the lanes' low bits and summed into
        // the top lane by a multiplication (no lane holds more than 4).
        auto marked = [](uint64_t marks) { return static_cast<int64_t>(((marks >> (8 * W - 1)) * ones) >> (64 - 8 * W)); };
        auto load = [bytes](size_t at) {
            uint64_t x;
            std::memcpy(&x, bytes + at, 8);
            return x;
        };
        if (!lanes::wordLanes) {
            if (W == 1) count<uint8_t>(bytes, n, static_cast<uint8_t>(lf), static_cast<uint8_t>(cr));
            else count<uint16_t>(bytes, n / 2, static_cast<uint16_t>(lf), static_cast<uint16_t>(cr));
            return;
        }
        const uint64_t lfs8 = ones * lf, crs8 = ones * cr;
        size_t at = 0;
        int64_t l = 0, c = 0, pairs = 0;
        if (afterCr && n >= W && (W == 1 ? bytes[0] : load16(bytes)) == lf) ++pairs;
        for (; at + 8 + W <= n; at += 8) {
            uint64_t x = load(at);
            uint64_t crMarks = zeroLanes(x ^ crs8);
            l += marked(zeroLanes(x ^ lfs8));
            c += marked(crMarks);
            if (crMarks) pairs += marked(crMarks & zeroLanes(load(at + W) ^ lfs8));
        }
        lfs += l;
        crs += c;
        crlf += pairs;
        // The last few units (at least one) one by one; a pair that reaches into them from the words
        // above, or from the block before, is counted already.
        afterCr = false;
        if (W == 1) count<uint8_t>(bytes + at, n - at, static_cast<uint8_t>(lf), static_cast<uint8_t>(cr));
        else count<uint16_t>(bytes + at, (n - at) / 2, static_cast<uint16_t>(lf), static_cast<uint16_t>(cr));
    }
    static uint64_t load16(const uint8_t* p) {
        uint16_t u;
        std::memcpy(&u, p, 2);
        return u;
    }

    // The units as the machine loads them (little endian): a big-endian unit is compared in its
    // byte-swapped form.
    template <typename Unit>
    void count(const uint8_t* bytes, size_t n, Unit lf, Unit cr) {
        if (n == 0) return;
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
    skipAllText(file, counts);
    if (file.readFailed()) {
        errno = failureOf(file);
        return false;
    }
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
    // Mapped, the file's pages are counted where they lie, with no copy, a window at a time so that
    // only one window is ever resident.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const size_t size = static_cast<size_t>(st.st_size) - static_cast<size_t>(st.st_size) % static_cast<size_t>(width);
        bool mapped = true;
        for (size_t at = 0; at < size && mapped; at += WINDOW) {
            size_t length = std::min(WINDOW, size - at);
            void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(at));
            if (map == MAP_FAILED) {
                // Only where nothing was counted yet can the reads below take over.
                if (at > 0) {
                    int reason = errno;
                    ::close(fd);
                    errno = reason;
                    return false;
                }
                mapped = false;
                break;
            }
            counter.add(static_cast<const uint8_t*>(map), length);
            munmap(map, length);
        }
        if (mapped) {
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
