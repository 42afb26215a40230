#include "view/FindPattern.h"

#include <cstring>

#include "platform/core/heap.h"
#include "platform/core/stringcompare.h"

FindPattern::~FindPattern() { freeIfNotNull(pattern); }

bool FindPattern::setPattern(const WCHAR* text) {
    // The old pattern is freed before text is read, so text must not point into it.
    freeIfNotNull(pattern);
    pattern = nullptr;
    if (!text) return true;
    size_t n = 0;
    while (text[n]) ++n;
    pattern = static_cast<WCHAR*>(allocFixed((n + 1) * sizeof(WCHAR)));
    if (!pattern) return false;
    std::memcpy(pattern, text, (n + 1) * sizeof(WCHAR));
    return true;
}

int32_t FindPattern::patternLength() const {
    if (!pattern) return 0;
    int32_t n = 0;
    while (pattern[n]) ++n;
    return n;
}

int32_t FindPattern::search(const WCHAR* chars, int32_t count) const {
    const int32_t n = patternLength();
    if (n == 0 || !chars) return -1;
    const DWORD flags = matchCase ? 0 : NORM_IGNORECASE;
    const WCHAR* end = chars + count;
    const WCHAR* c = chars;
    while (end - c >= n) {
        // Both sides have n units, so a match is always exactly as long as the pattern, even when
        // case is ignored.
        if (CompareStringW(LOCALE_USER_DEFAULT, flags, pattern, n, c, n) == CSTR_EQUAL)
            return static_cast<int32_t>(c - chars);
        // Only step when another candidate can still fit, so the step never reads past the run;
        // a step that does not advance (at a zero unit) moves by one unit.
        if (end - (c + 1) < n) break;
        const WCHAR* after = CharNextW(c);
        c = (after > c && after <= end) ? after : c + 1;
    }
    return -1;
}
