#include "tools/pennaro-conv/HeldText.h"

#include <cstdint>
#include <cstring>
#include <sys/mman.h>

#include "platform/core/heap.h"

namespace {

constexpr uint32_t MAX_LENGTH = 0x7FFFFFF0u;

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

HeldText::HeldText() : units(nullptr), length(0), capacity(0) {}

HeldText::~HeldText() { freeIfNotNull(units); }

bool HeldText::reserve(uint32_t wanted) {
    if (wanted > MAX_LENGTH) wanted = MAX_LENGTH;
    if (wanted <= capacity) return true;
    size_t bytes = static_cast<size_t>(wanted) * sizeof(char16_t);
    auto* fresh = static_cast<char16_t*>(allocFixed(bytes));
    if (!fresh) return false;
    adviseHugePages(fresh, bytes);
    if (length) std::memcpy(fresh, units, static_cast<size_t>(length) * sizeof(char16_t));
    freeIfNotNull(units);
    units = fresh;
    capacity = wanted;
    return true;
}

bool HeldText::grow() {
    if (capacity >= MAX_LENGTH) return false;
    uint32_t wanted = capacity < 4096 ? 4096 : (capacity > MAX_LENGTH / 2 ? MAX_LENGTH : capacity * 2);
    return reserve(wanted);
}
