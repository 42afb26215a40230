// The local heap and the two wrappers every object and buffer of the editor is allocated through.
#pragma once

#include <new>
#include <utility>

#include "platform/core/wintypes.h"

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Allocates `bytes` bytes; null when the heap cannot give them. LMEM_ZEROINIT clears the block.
// A movable block is returned as a pointer too (the handle and the address are the same here).
HLOCAL LocalAlloc(UINT flags, size_t bytes);
// Frees a block from LocalAlloc; returns null.
HLOCAL LocalFree(HLOCAL mem);
// Size in bytes of a block from LocalAlloc.
size_t LocalSize(HLOCAL mem);

// Allocate fixed: LocalAlloc with LMEM_FIXED.
void* allocFixed(size_t bytes);
// Free if not null: LocalFree for a non-null pointer, nothing for null.
void freeIfNotNull(void* p);

// An object on the local heap, made from `args` (value-initialized without any); null when the heap
// cannot give the room. deleteLocal ends and frees one (nothing for null).
template <class T, class... Args>
T* newLocal(Args&&... args) {
    void* memory = allocFixed(sizeof(T));
    return memory ? new (memory) T{std::forward<Args>(args)...} : nullptr;
}
template <class T>
void deleteLocal(T* object) {
    if (!object) return;
    object->~T();
    freeIfNotNull(object);
}

// The countdown behind the failure hooks of the tests: after `skip` calls that pass, `count` calls fail.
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

// Test hook: makes the next `count` allocations after `skip` successful ones fail (count 0 turns it off).
void setAllocFailure(int skip, int count);
