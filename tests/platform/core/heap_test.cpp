/*
 * Checks the block allocator behind LocalAlloc and allocFixed: sizes, zero fill, alignment,
 * refusal of impossible sizes and the hook that makes chosen allocations fail. The hook's setting
 * outlives the call, so a test that sets it must also turn it off.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/core/heap.h"

namespace {

TEST(LocalHeap, AllocSizeZeroInitAndFree) {
    auto* p = static_cast<unsigned char*>(LocalAlloc(LPTR, 100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LocalSize(p), 100u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
    std::memset(p, 0xAB, 100);
    EXPECT_EQ(LocalFree(p), nullptr);

    // A block of size 0 is a real block, not null, so null can only mean failure.
    void* empty = allocFixed(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(LocalSize(empty), 0u);
    freeIfNotNull(empty);
    freeIfNotNull(nullptr);
    EXPECT_EQ(LocalSize(nullptr), 0u);

    void* movable = LocalAlloc(LMEM_MOVEABLE, 8);
    ASSERT_NE(movable, nullptr);
    std::memset(movable, 1, 8);
    freeIfNotNull(movable);
}

TEST(LocalHeap, BlocksAreAlignedForAnyObject) {
    for (size_t n : {1u, 3u, 17u}) {
        void* p = allocFixed(n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        freeIfNotNull(p);
    }
}

TEST(LocalHeap, ImpossibleSizeFails) {
    // Adding any header or rounding to such a size could wrap around to a small number.
    EXPECT_EQ(allocFixed(SIZE_MAX), nullptr);
    EXPECT_EQ(allocFixed(SIZE_MAX - 8), nullptr);
}

TEST(LocalHeap, FailureHookFailsTheChosenAllocations) {
    // Two allocations pass, two fail: indexes 2 and 3 are null, 4 and 5 work again.
    setAllocFailure(2, 2);
    void* got[6];
    for (void*& p : got) p = allocFixed(16);
    setAllocFailure(0, 0);
    EXPECT_NE(got[0], nullptr);
    EXPECT_NE(got[1], nullptr);
    EXPECT_EQ(got[2], nullptr);
    EXPECT_EQ(got[3], nullptr);
    EXPECT_NE(got[4], nullptr);
    EXPECT_NE(got[5], nullptr);
    for (void* p : got) freeIfNotNull(p);

    setAllocFailure(0, 1);
    setAllocFailure(0, 0);  // turned off before it fired
    void* p = allocFixed(1);
    EXPECT_NE(p, nullptr);
    freeIfNotNull(p);
}

}  // namespace
