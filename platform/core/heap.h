// The local heap and the two wrappers every object and buffer of the editor is allocated through.
#pragma once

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

// Test hook: makes the next `count` allocations after `skip` successful ones fail (count 0 turns it off).
void setAllocFailure(int skip, int count);
