// The tables of the objects behind handles. A handle is no pointer: it holds the kind of its object, the
// object's slot in the table of that kind and the slot's generation, which changes each time the slot
// takes a new object. So a handle of a closed object, a handle of another kind or a made-up value names
// nothing, and every call that is given one refuses it instead of reading memory through it.
//
// A handle value: slot + 1 in bits 0-19, the kind in bits 20-23, the generation (never 0) in bits 24-43.
// No handle is a small integer, so none is mistaken for the constants some calls take in their place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/local_containers.h"

enum class HandleKind : unsigned {
    none = 0,
    window,
    deviceContext,
    gdiObject,
    menu,
    file,
    find,
    process,
};

namespace handlebits {
constexpr unsigned indexBits = 20;
constexpr unsigned kindBits = 4;
constexpr unsigned generationBits = 20;
constexpr uintptr_t indexMask = (uintptr_t(1) << indexBits) - 1;
constexpr uintptr_t kindMask = (uintptr_t(1) << kindBits) - 1;
constexpr uint32_t generationMask = (uint32_t(1) << generationBits) - 1;
}  // namespace handlebits

// The kind a handle value claims; HandleKind::none for a value that no table gives out.
inline HandleKind handleKind(const void* handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value >> (handlebits::indexBits + handlebits::kindBits + handlebits::generationBits)) return HandleKind::none;
    if ((value & handlebits::indexMask) == 0 || (value >> (handlebits::indexBits + handlebits::kindBits)) == 0)
        return HandleKind::none;
    return HandleKind((value >> handlebits::indexBits) & handlebits::kindMask);
}

// The objects of one kind of handle. The table does not own them: whoever adds an object removes it
// before destroying it.
template <class T>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    // Gives `object` a handle in the lowest free slot; null when the table is full or cannot grow.
    void* add(T* object) {
        size_t index = firstFree_;
        while (index < slots_.size() && slots_[index].object) ++index;
        if (index == slots_.size()) {
            if (index >= handlebits::indexMask || !appendChecked(slots_, Slot{nullptr, 0})) return nullptr;
        }
        Slot& slot = slots_[index];
        slot.generation = (slot.generation + 1) & handlebits::generationMask;
        if (slot.generation == 0) slot.generation = 1;
        slot.object = object;
        firstFree_ = index + 1;
        ++count_;
        return handleOf(index);
    }

    // The object of a handle this table gave out and that is still open; null for any other value.
    T* find(const void* handle) const {
        size_t index;
        return locate(handle, &index) ? slots_[index].object : nullptr;
    }

    // Takes the object of a handle out; the handle and every copy of it are stale from then on.
    // Returns the object, or null when the handle names none.
    T* remove(const void* handle) {
        size_t index;
        if (!locate(handle, &index)) return nullptr;
        T* object = slots_[index].object;
        slots_[index].object = nullptr;
        if (index < firstFree_) firstFree_ = index;
        --count_;
        return object;
    }

    // Calls f(object) for each object in slot order. `f` may add and remove objects; those added
    // during the walk may or may not be visited.
    template <class F>
    void forEach(F&& f) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (T* object = slots_[i].object) f(object);
    }

    size_t count() const { return count_; }

private:
    struct Slot {
        T* object;
        uint32_t generation;
    };

    void* handleOf(size_t index) const {
        uintptr_t value = (uintptr_t(slots_[index].generation) << (handlebits::indexBits + handlebits::kindBits)) |
                          (uintptr_t(kind_) << handlebits::indexBits) | uintptr_t(index + 1);
        return reinterpret_cast<void*>(value);
    }

    bool locate(const void* handle, size_t* index) const {
        if (handleKind(handle) != kind_) return false;
        uintptr_t value = reinterpret_cast<uintptr_t>(handle);
        size_t i = size_t(value & handlebits::indexMask) - 1;
        if (i >= slots_.size() || !slots_[i].object || handleOf(i) != handle) return false;
        *index = i;
        return true;
    }

    HandleKind kind_;
    LocalVector<Slot> slots_;
    size_t firstFree_ = 0;
    size_t count_ = 0;
};
