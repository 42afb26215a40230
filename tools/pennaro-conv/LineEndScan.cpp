#include "tools/pennaro-conv/LineEndScan.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <vector>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/WordLanes.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/TextTransfer.h"

namespace {

constexpr size_t BLOCK = 1u << 18;    // a multiple of every unit size
constexpr size_t WINDOW = 4u << 20;  // likewise, and of the page size
// A large file is counted in parts side by side, each of at least PART_MIN bytes.
constexpr size_t PART_MIN = 4u << 20;
constexpr size_t MAX_PARTS = 4;

// Counts CR, LF and CR LF among units of `width` bytes (1, 2 or 4; `bigEndian` for the wider ones)
// block by block; `afterCr` carries a CR at the end of one block to the next. The loops have no
// branch, so that the compiler does them many units at a time.
class UnitCounter {
public:
    UnitCounter(int width, bool bigEndian) : width(width), bigEndian(bigEndian) {}

    void add(const uint8_t* p, size_t n) {
        if (n == 0) return;
        if (!started) {
            started = true;
            uint32_t first = 0;
            std::memcpy(&first, p, static_cast<size_t>(width));
            startsWithLf = first == (bigEndian ? 0x0Au << (8 * width - 8) : 0x0Au);
        }
        if (width == 1)
            countLanes<1>(p, n, 0x0A, 0x0D);
        else if (width == 2)
            countLanes<2>(p, n, bigEndian ? 0x0A00 : 0x0A, bigEndian ? 0x0D00 : 0x0D);
        else
            count<uint32_t>(p, n / 4, bigEndian ? 0x0A000000u : 0x0A, bigEndian ? 0x0D000000u : 0x0D);
    }
    // Takes in the counts of the units right after these: a CR LF across the two is one line end.
    void merge(const UnitCounter& next) {
        lfs += next.lfs;
        crs += next.crs;
        crlf += next.crlf + (afterCr && next.startsWithLf);
        if (next.started) afterCr = next.afterCr;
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
        auto load = [bytes](size_t at) {
            uint64_t x;
            std::memcpy(&x, bytes + at, 8);
            return x;
        };
        if (!lanes::wordLanes) {
            if (W == 1)
                count<uint8_t>(bytes, n, static_cast<uint8_t>(lf), static_cast<uint8_t>(cr));
            else
                count<uint16_t>(bytes, n / 2, static_cast<uint16_t>(lf), static_cast<uint16_t>(cr));
            return;
        }
        const uint64_t lfs8 = ones * lf, crs8 = ones * cr;
        constexpr int shift = 8 * W - 1;
        // Lane-wise sums of the marks, which a lane holds for up to `rounds` words at a time, then
        // folded into the counts.
        constexpr size_t rounds = W == 1 ? 255 : 16383;
        auto lanesTotal = [](uint64_t sums) {
            if (W == 1) sums = (sums & 0x00FF00FF00FF00FFu) + ((sums >> 8) & 0x00FF00FF00FF00FFu);
            return static_cast<int64_t>((sums * 0x0001000100010001u) >> 48);
        };
        size_t at = 0;
        int64_t l = 0, c = 0, pairs = 0;
        if (afterCr && (W == 1 ? bytes[0] : load16(bytes)) == lf) ++pairs;
        while (at + 8 + W <= n) {
            uint64_t sumL = 0, sumC = 0, sumP = 0;
            for (size_t k = 0; k < rounds && at + 8 + W <= n; ++k, at += 8) {
                uint64_t x = load(at);
                uint64_t crMarks = zeroLanes(x ^ crs8);
                sumL += zeroLanes(x ^ lfs8) >> shift;
                sumC += crMarks >> shift;
                sumP += (crMarks & zeroLanes(load(at + W) ^ lfs8)) >> shift;
            }
            l += lanesTotal(sumL);
            c += lanesTotal(sumC);
            pairs += lanesTotal(sumP);
        }
        lfs += l;
        crs += c;
        crlf += pairs;
        // The last few units (at least one) one by one; a pair that reaches into them from the words
        // above, or from the block before, is counted already.
        afterCr = false;
        if (W == 1)
            count<uint8_t>(bytes + at, n - at, static_cast<uint8_t>(lf), static_cast<uint8_t>(cr));
        else
            count<uint16_t>(bytes + at, (n - at) / 2, static_cast<uint16_t>(lf), static_cast<uint16_t>(cr));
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
    bool started = false;       // units were added
    bool startsWithLf = false;  // the first of them is LF
    int64_t lfs = 0, crs = 0, crlf = 0;
};

// Counts the bytes [from, to) of `fd` (`from` a multiple of the page size) into `counter`, mapped a
// window at a time so that only one window is ever resident. False, with errno set, when a window
// cannot be mapped.
bool countMapped(int fd, size_t from, size_t to, UnitCounter& counter) {
    for (size_t at = from; at < to; at += WINDOW) {
        size_t length = std::min(WINDOW, to - at);
        void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(at));
        if (map == MAP_FAILED) return false;
        counter.add(static_cast<const uint8_t*>(map), length);
        munmap(map, length);
    }
    return true;
}

// Counts the first `size` bytes of `fd` into `counter`, in parts side by side on threads of their
// own when the file is large. False, with errno set, when a part cannot be mapped.
bool countInParts(int fd, size_t size, int width, bool bigEndian, UnitCounter& counter) {
    constexpr size_t PAGE = 4096;
    unsigned cores = std::thread::hardware_concurrency();
    size_t parts = size < 2 * PART_MIN ? 1 : std::min<size_t>({MAX_PARTS, cores ? cores : 1, size / PART_MIN});
    if (parts <= 1) return countMapped(fd, 0, size, counter);
    size_t part = size / parts / PAGE * PAGE;
    std::vector<UnitCounter> counters(parts, UnitCounter(width, bigEndian));
    std::vector<char> ok(parts, 0);
    std::vector<std::thread> others;
    auto countPart = [&](size_t k) {
        size_t from = k * part, to = k + 1 == parts ? size : (k + 1) * part;
        ok[k] = countMapped(fd, from, to, counters[k]);
    };
    try {
        for (size_t k = 1; k < parts; ++k) others.emplace_back(countPart, k);
    } catch (...) {
        // Without threads, the parts left are counted here one after the other.
    }
    countPart(0);
    for (std::thread& t : others) t.join();
    for (size_t k = others.size() + 1; k < parts; ++k) countPart(k);
    for (size_t k = 0; k < parts; ++k) {
        if (!ok[k]) return false;
        counter.merge(counters[k]);
    }
    return true;
}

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
    const bool bigEndian = encoding == ENC_UTF16BE || encoding == ENC_UTF32BE;
    UnitCounter counter(width, bigEndian);
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // Mapped, the file's pages are counted where they lie, with no copy.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const size_t size =
            static_cast<size_t>(st.st_size) - static_cast<size_t>(st.st_size) % static_cast<size_t>(width);
        UnitCounter mapped(width, bigEndian);
        if (countInParts(fd, size, width, bigEndian, mapped)) {
            ::close(fd);
            mapped.finish(counts);
            return true;
        }
        // Where a file cannot be mapped, it is read.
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

LineEndPass::~LineEndPass() {
    if (worker.joinable()) worker.join();
}

void LineEndPass::run(const char* path, Encoding encoding) {
    counted = scanLineEnds(path, encoding, &counts);
    error = counted ? 0 : errno;
}

void LineEndPass::start(const char* path, Encoding encoding) {
    try {
        worker = std::thread(&LineEndPass::run, this, path, encoding);
    } catch (...) {
        run(path, encoding);
    }
}

bool LineEndPass::result(LineEndCounts* out) {
    if (worker.joinable()) worker.join();
    *out = counts;
    errno = error;
    return counted;
}
