// Standard containers whose memory comes from the local heap, so that the heap's failure hook reaches
// them too, and the checked calls that grow them: a growth the heap cannot serve returns false and
// leaves the container as it was.
#pragma once

#include <cstddef>
#include <deque>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/heap.h"

template <class T>
struct LocalAllocator {
    using value_type = T;
    LocalAllocator() noexcept = default;
    template <class U>
    LocalAllocator(const LocalAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = allocFixed(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { freeIfNotNull(p); }
    template <class U>
    bool operator==(const LocalAllocator<U>&) const noexcept { return true; }
};

template <class T>
using LocalVector = std::vector<T, LocalAllocator<T>>;
template <class T>
using LocalDeque = std::deque<T, LocalAllocator<T>>;

// Runs `grow`, a call that may need room from the heap; false (and, for the standard containers' growing
// calls, the container as it was) when the heap cannot give it.
template <class F>
bool growChecked(F&& grow) {
    try {
        grow();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Appends `value` to a vector or deque; false when there is no room for it.
template <class C, class U>
bool appendChecked(C& c, U&& value) {
    return growChecked([&] { c.push_back(std::forward<U>(value)); });
}

// Puts `value` in front of a deque; false when there is no room for it.
template <class C, class U>
bool prependChecked(C& c, U&& value) {
    return growChecked([&] { c.push_front(std::forward<U>(value)); });
}

// Makes room for `count` elements of a vector in all; false when the heap cannot give it.
template <class T>
bool reserveChecked(LocalVector<T>& v, std::size_t count) {
    return growChecked([&] { v.reserve(count); });
}
