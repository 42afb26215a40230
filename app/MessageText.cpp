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

LPCWSTR fileNamePart(LPCWSTR path) { return path + lastSeparatorIndex(path) + 1; }
