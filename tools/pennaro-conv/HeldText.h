// A whole text held in memory as UTF-16 units, exactly as a reader delivered them (every line end
// a single LF unit), so that it can be written out once its newline convention is known.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

class HeldText {
public:
    HeldText();
    virtual ~HeldText();
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;

    // Makes room for `count` units up front; false when they cannot be allocated.
    bool reserve(uint32_t count);
    // Room for at least two more units; false when memory runs out.
    bool grow();

    char16_t* units;
    uint32_t length;
    uint32_t capacity;
};
