// A search string with a match-case flag, found in a run of UTF-16 text.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

class FindPattern {
public:
    uint8_t matchCase = 1;     // compare with case distinctions
    WCHAR* pattern = nullptr;  // zero-terminated, owned; none until set

    FindPattern() = default;
    virtual ~FindPattern();
    FindPattern(const FindPattern&) = delete;
    FindPattern& operator=(const FindPattern&) = delete;

    // Replaces the pattern with a copy of the zero-terminated string (null clears it).
    // False when the copy cannot be allocated; the pattern is then cleared.
    bool setPattern(const WCHAR* text);
    const WCHAR* getPattern() const { return pattern; }
    uint8_t& matchCaseFlag() { return matchCase; }
    int32_t patternLength() const;

    // Index of the first match within the run of `count` units, or -1. Without a pattern,
    // and with an empty one, nothing matches.
    int32_t search(const WCHAR* chars, int32_t count) const;
};
