/*
 * Orders UTF-16 text by the numeric value of its units and steps through it by character.
 * CompareStringW settles the lengths first, then walks the common part and lets the first
 * difference decide, passing differing units through foldCase when case is ignored. If no
 * difference turns up, the lengths decide. No locale tables are consulted, so the order is that of
 * code units and not a dictionary's.
 */
#include "platform/core/stringcompare.h"

#include "platform/core/files.h"

namespace {

// The lower-case partner of c where it has a simple one, else c.
inline WCHAR foldCase(WCHAR c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 0x20) : c;
    // U+00D7 is the multiplication sign, which sits among the capitals but has no case.
    if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? static_cast<WCHAR>(c + 0x20) : c;
    if (c < 0x180) {
        // Latin Extended-A pairs upper/lower on adjacent units; the parity flips at U+0138 and
        // U+0178 (which is the partner of U+00FF).
        if (c == 0x178) return 0xFF;
        // These units have no partner next to them, so they must leave before the parity test,
        // which would pair them wrongly.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // Capitals are even up to U+0137, odd from U+0139 to U+0148, even again from U+014A and
        // odd from U+0179. So U+0139 folds to U+013A, and U+014A to U+014B.
        bool upperEven = (c < 0x138) || (c >= 0x14A && c < 0x178);
        bool isUpper = upperEven ? (c % 2 == 0) : (c % 2 == 1);
        return isUpper ? static_cast<WCHAR>(c + 1) : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<WCHAR>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) return static_cast<WCHAR>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return static_cast<WCHAR>(c + 0x50);
    if (c >= 0x2160 && c <= 0x216F) return static_cast<WCHAR>(c + 0x10);
    if (c >= 0x24B6 && c <= 0x24CF) return static_cast<WCHAR>(c + 0x1A);
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<WCHAR>(c + 0x20);
    return c;
}

size_t lengthOf(LPCWSTR s, int n) {
    if (n >= 0) return static_cast<size_t>(n);
    size_t k = 0;
    while (s[k]) ++k;
    return k;
}

}  // namespace

int CompareStringW(DWORD /*locale*/, DWORD flags, LPCWSTR s1, int n1, LPCWSTR s2, int n2) {
    if (!s1 || !s2 || n1 < -1 || n2 < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~NORM_IGNORECASE) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // An explicit length is taken as given: zeros inside it are compared like other units, and the
    // caller must have that many units readable.
    size_t len1 = lengthOf(s1, n1), len2 = lengthOf(s2, n2);
    size_t common = len1 < len2 ? len1 : len2;
    bool ignoreCase = flags & NORM_IGNORECASE;
    for (size_t i = 0; i < common; ++i) {
        WCHAR a = s1[i], b = s2[i];
        if (a == b) continue;
        if (ignoreCase) {
            a = foldCase(a);
            b = foldCase(b);
            if (a == b) continue;
        }
        // With case ignored the folded values also set the order: "B" sorts before "_" (0x42 <
        // 0x5F) without the flag, but after it with the flag (0x62 > 0x5F).
        return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    return len1 < len2 ? CSTR_LESS_THAN : len1 > len2 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

LPWSTR CharNextW(LPCWSTR p) {
    LPWSTR q = const_cast<LPWSTR>(p);
    if (!q || !*q) return q;
    // Reading q[1] needs no length, since *q is not the terminator. An unpaired surrogate counts
    // as one character.
    if (*q >= 0xD800 && *q <= 0xDBFF && q[1] >= 0xDC00 && q[1] <= 0xDFFF) return q + 2;
    return q + 1;
}
