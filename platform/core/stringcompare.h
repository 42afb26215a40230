// Locale text comparison and character stepping over UTF-16.
#pragma once

#include "platform/core/errors.h"
#include "platform/core/wintypes.h"

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800

#define NORM_IGNORECASE 0x00000001u

#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

// Compares n1 units of s1 with n2 units of s2 (-1: up to the terminating zero, which is not
// compared). Every locale compares alike: unit by unit, a string that is a proper prefix of the
// other being the smaller. With NORM_IGNORECASE, letters with a simple case pair compare equal to
// their pair: Basic Latin, Latin-1, Latin Extended-A, Greek, Cyrillic, Roman numerals, circled
// Latin letters and full-width Latin. Returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, or 0
// for a null string, a length below -1 (ERROR_INVALID_PARAMETER) or an unknown flag
// (ERROR_INVALID_FLAGS).
int CompareStringW(DWORD locale, DWORD flags, LPCWSTR s1, int n1, LPCWSTR s2, int n2);

// The character after the one at p: a surrogate pair is one character. At the terminating zero,
// and for a null p, returns p.
LPWSTR CharNextW(LPCWSTR p);
