// Test hooks of the text-file layer: reads, writes and allocations that fail on purpose, so that
// tests can reach the paths of a full disk, a damaged disk and an exhausted heap.
#pragma once

#include <cstddef>
#include <new>

namespace textfile {

// The countdown behind each hook: after `skip` calls that pass, `count` calls fail.
struct FailureCountdown {
    int skip = 0;
    int count = 0;
    void set(int skipCalls, int failCalls) {
        skip = skipCalls;
        count = failCalls;
    }
    // True when this call is to fail.
    bool next() {
        if (count <= 0) return false;
        if (skip > 0) {
            --skip;
            return false;
        }
        --count;
        return true;
    }
};

// The next `count` writes of a PosixFile after `skip` successful ones fail with ENOSPC, as on a
// full disk (count 0 turns the hook off).
void setWriteFailure(int skip, int count);
// The next `count` reads of a PosixFile after `skip` successful ones fail with EIO, as on a damaged disk.
void setReadFailure(int skip, int count);
// The next `count` buffers the text-file layer allocates after `skip` successful ones are refused.
void setAllocFailure(int skip, int count);

bool writeShouldFail();
bool readShouldFail();
bool allocationShouldFail();

// `n` elements of T from the heap, uninitialized for trivial types; null when the heap (or the
// allocation hook) refuses them. Freed with delete[].
template <class T>
T* allocateArray(size_t n) {
    if (allocationShouldFail()) return nullptr;
    return new (std::nothrow) T[n];
}

}  // namespace textfile
