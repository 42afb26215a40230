// Conversion between the system multibyte code page (code page 932, Windows-31J) and UTF-16.
#pragma once

#include "platform/core/wintypes.h"

#define CP_ACP 0
#define CP_SJIS 932

// Converts `srcLen` bytes (−1: up to and including the terminating zero) of code page 932 to UTF-16.
// With dstLen 0 returns the number of units needed; otherwise the number written, 0 when they do not fit.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);
// Converts `srcLen` units (−1: up to and including the terminating zero) of UTF-16 to code page 932.
// A unit with no form becomes '?' (one byte). With dstLen 0 returns the number of bytes needed.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, BOOL* usedDefault);
// True for the lead bytes of code page 932's double-byte characters: 0x81–0x9F and 0xE0–0xFC.
BOOL IsDBCSLeadByte(BYTE b);
