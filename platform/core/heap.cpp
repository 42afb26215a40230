/*
 * Puts a size header in front of each malloc or calloc block and hands out the address just past
 * it. LocalFree and LocalSize step back by one header, so they take only pointers that LocalAlloc
 * returned.
 */
#include "platform/core/heap.h"

#include <cstdlib>
#include <cstring>

namespace {
// Each block carries its size in front of it so that LocalSize can answer.
struct alignas(std::max_align_t) BlockHeader {
    size_t size;
};

FailureCountdown allocationFailure;
}  // namespace

HLOCAL LocalAlloc(UINT flags, size_t bytes) {
    if (allocationFailure.next()) return nullptr;
    // Without this test the sum with the header could wrap round and give a block far smaller than
    // asked for.
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    void* raw = (flags & LMEM_ZEROINIT) ? std::calloc(1, sizeof(BlockHeader) + bytes)
                                        : std::malloc(sizeof(BlockHeader) + bytes);
    if (!raw) return nullptr;
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = bytes;
    return header + 1;
}

HLOCAL LocalFree(HLOCAL mem) {
    if (mem) std::free(static_cast<BlockHeader*>(mem) - 1);
    return nullptr;
}

size_t LocalSize(HLOCAL mem) {
    return mem ? (static_cast<BlockHeader*>(mem) - 1)->size : 0;
}

void* allocFixed(size_t bytes) { return LocalAlloc(LMEM_FIXED, bytes); }

void freeIfNotNull(void* p) {
    if (p) LocalFree(p);
}

void setAllocFailure(int skip, int count) {
    allocationFailure.set(skip, count);
}
