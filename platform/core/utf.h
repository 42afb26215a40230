// Conversions between the UTF-16 of the platform interface and the UTF-8 of the operating system.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

// Length of a zero-terminated UTF-16 string in units.
size_t wideLength(LPCWSTR s);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const WCHAR* s, size_t n);
std::string utf16ToUtf8(LPCWSTR s);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const char* s, size_t n);
std::u16string utf8ToUtf16(const std::string& s);
