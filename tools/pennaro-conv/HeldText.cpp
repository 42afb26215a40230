#include "tools/pennaro-conv/HeldText.h"

#include <cstdint>
#include <cstring>
#include <sys/mman.h>

#include "platform/core/heap.h"

namespace {

// Moves `used` elements of `size` bytes into a block of `newCount` elements; null when it cannot be had.
void* regrow(void* old, size_t used, size_t newCount, size_t size) {
    void* fresh = allocFixed(newCount * size);
    if (!fresh) return nullptr;
    if (used) std::memcpy(fresh, old, used * size);
    freeIfNotNull(old);
    return fresh;
}

constexpr uint32_t MAX_LENGTH = 0xFFFFFFF0u;

// A block of many megabytes is filled from end to end: in huge pages the kernel takes one fault per
// 2 MB instead of one per 4 KB page. Only advice; nothing changes when it is not taken.
void adviseHugePages(void* block, size_t bytes) {
    constexpr uintptr_t HUGE_PAGE = 2u << 20;
    if (bytes < 4 * HUGE_PAGE) return;
    uintptr_t start = (reinterpret_cast<uintptr_t>(block) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(HUGE_PAGE - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

HeldText::HeldText() : bytes(nullptr), length(0), capacity(0), odd(nullptr), oddCount(0), oddCapacity(0) {}

HeldText::~HeldText() {
    freeIfNotNull(bytes);
    freeIfNotNull(odd);
}

bool HeldText::reserve(uint32_t wanted) {
    if (wanted > MAX_LENGTH) wanted = MAX_LENGTH;
    if (wanted <= capacity) return true;
    void* fresh = regrow(bytes, length, wanted, 1);
    if (!fresh) return false;
    adviseHugePages(fresh, wanted);
    bytes = static_cast<BYTE*>(fresh);
    capacity = wanted;
    return true;
}

bool HeldText::grow() {
    if (capacity >= MAX_LENGTH) return false;
    uint32_t wanted = capacity < 4096 ? 4096 : (capacity > MAX_LENGTH / 2 ? MAX_LENGTH : capacity * 2);
    return reserve(wanted);
}

bool HeldText::appendRun(const BYTE* run, uint32_t n) {
    while (capacity - length < n) {
        if (!grow()) return false;
    }
    if (n) std::memcpy(bytes + length, run, n);
    length += n;
    return true;
}

bool HeldText::recordOdd(uint32_t n) {
    if (oddCount == oddCapacity) {
        uint32_t wanted = oddCapacity < 16 ? 16 : oddCapacity * 2;
        if (wanted <= oddCapacity) return false;
        void* fresh = regrow(odd, oddCount, wanted, sizeof(OddChar));
        if (!fresh) return false;
        odd = static_cast<OddChar*>(fresh);
        oddCapacity = wanted;
    }
    odd[oddCount++] = OddChar{length, n};
    return true;
}
