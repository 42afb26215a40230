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

// Appends `value` to a vector or deque; false when there is no room for it.
template <class C, class U>
bool appendChecked(C& c, U&& value) {
    try {
        c.push_back(std::forward<U>(value));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Puts `value` in front of a deque; false when there is no room for it.
template <class C, class U>
bool prependChecked(C& c, U&& value) {
    try {
        c.push_front(std::forward<U>(value));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Inserts `value` before position `index` (at most size()); false when there is no room for it.
template <class C, class U>
bool insertChecked(C& c, std::size_t index, U&& value) {
    try {
        c.insert(c.begin() + static_cast<std::ptrdiff_t>(index), std::forward<U>(value));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Makes room for `count` elements of a vector in all; false when the heap cannot give it.
template <class T>
bool reserveChecked(LocalVector<T>& v, std::size_t count) {
    try {
        v.reserve(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
