#include "app/MessageText.h"

#include "app/PathName.h"

std::u16string formatString(HINSTANCE instance, UINT id, LPCWSTR name) {
    WCHAR text[512];
    int n = LoadStringW(instance, id, text, 512);
    std::u16string s(text, static_cast<size_t>(n > 0 ? n : 0));
    size_t at = s.find(u"%s");
    if (at != std::u16string::npos) s.replace(at, 2, name ? name : u"");
    return s;
}

size_t formatDecimal(int64_t value, WCHAR* out) {
    WCHAR digits[kDecimalUnits];
    size_t n = 0;
    bool negative = value < 0;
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
