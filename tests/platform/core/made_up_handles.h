// Values that look like handles and are none, for the tests that throw them at the calls.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/heap.h"

namespace handletest {

// A value made from a live handle that no table gives out: another generation of its slot, bits no
// handle has, a slot far beyond any in use, or any 64 bits at all.
inline uintptr_t madeUpNear(uintptr_t live, int i, std::mt19937_64& random) {
    switch (i % 4) {
    case 0: return live ^ (uintptr_t(1) << (24 + random() % 20));
    case 1: return live | (uintptr_t(1) << (44 + random() % 20));
    case 2: return live + 4096 + random() % 4096;
    default: return random();
    }
}

// `count` made-up values near the live handles, and the addresses of freed and of live memory.
inline std::vector<uintptr_t> madeUpValues(const std::vector<uintptr_t>& live, int count) {
    auto* freed = allocFixed(64);
    freeIfNotNull(freed);
    static const int someObject = 0;
    std::vector<uintptr_t> values = {0, 1, 2, 31, 0x40000010, reinterpret_cast<uintptr_t>(freed),
                                     reinterpret_cast<uintptr_t>(&someObject)};
    std::mt19937_64 random(12);
    for (int i = 0; i < count; ++i) values.push_back(madeUpNear(live[random() % live.size()], i, random));
    return values;
}

}  // namespace handletest
