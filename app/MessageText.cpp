/*
 * Builds message texts from string resources and numbers. MessageText collects its pieces in a
 * fixed buffer that stays terminated and cuts off what does not fit.
 */
#include "app/MessageText.h"

#include "app/PathName.h"

std::u16string formatString(HINSTANCE instance, UINT id, LPCWSTR name) {
    WCHAR text[512];
    int n = LoadStringW(instance, id, text, 512);
    std::u16string s(text, static_cast<size_t>(n > 0 ? n : 0));
    // Only the first %s is replaced; a null name replaces it with nothing.
    size_t at = s.find(u"%s");
    if (at != std::u16string::npos) s.replace(at, 2, name ? name : u"");
    return s;
}

size_t formatDecimal(int64_t value, WCHAR* out) {
    WCHAR digits[kDecimalUnits];
    size_t n = 0;
    bool negative = value < 0;
    // Adding 1 before negating keeps the smallest int64_t from overflowing; the 1 is given back in
    // unsigned arithmetic.
    uint64_t v = negative ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<WCHAR>(u'0' + v % 10);
        v /= 10;
    } while (v);
    size_t length = 0;
    if (negative) out[length++] = u'-';
    while (n) out[length++] = digits[--n];
    out[length] = 0;
    return length;
}

LPCWSTR fileNamePart(LPCWSTR path) { return path + lastSeparatorIndex(path) + 1; }

void MessageText::append(LPCWSTR s) {
    for (; s && *s && length + 1 < CAPACITY; ++s) units[length++] = *s;
    units[length] = 0;
}

void MessageText::appendString(HINSTANCE instance, UINT id, const LPCWSTR* args, int32_t argCount) {
    LPCWSTR pattern = nullptr;
    // With a size of 0, LoadStringW returns a pointer to the resource itself, which need not be
    // terminated, so n bounds the loop.
    int n = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&pattern), 0);
    for (int i = 0; pattern && i < n && length + 1 < CAPACITY; ++i) {
        WCHAR c = pattern[i];
        // With two arguments, "%2" inserts args[1], while "%3" is copied as it stands.
        if (c == u'%' && i + 1 < n && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9' &&
            pattern[i + 1] - u'1' < argCount) {
            append(args[pattern[i + 1] - u'1']);
            ++i;
            continue;
        }
        units[length++] = c;
    }
    units[length] = 0;
}

void MessageText::number(int64_t value, WCHAR (&out)[24]) {
    WCHAR digits[24];
    int n = 0;
    // Negative values are shown as 0.
    uint64_t v = value < 0 ? 0 : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<WCHAR>(u'0' + v % 10);
        v /= 10;
    } while (v);
    int k = 0;
    while (n) out[k++] = digits[--n];
    out[k] = 0;
}
