// Conversion between the system multibyte code page (code page 932, Windows-31J) and UTF-16.
#pragma once

#include "platform/core/errors.h"
#include "platform/core/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_SJIS 932

// Every code page these calls accept (CP_ACP, CP_OEMCP, CP_THREAD_ACP, CP_SJIS) is code page 932.
// Other code pages fail with ERROR_INVALID_PARAMETER, as do a null source, a zero or negative
// length other than -1, and a null destination with a non-zero size. `flags` is ignored.
//
// Every byte string has a UTF-16 form and converts back to the same bytes: byte sequences the
// code page leaves without a character (unassigned pairs, pairs whose trail byte cannot be one,
// lone lead bytes) each convert to a private-use unit of their own from U+E758 on instead of one
// shared replacement character. The exceptions are the characters code page 932 itself gives two
// codes (the NEC-selected IBM extensions and a few NEC row 13 and IBM extension characters): they
// come back as the code Windows-31J prefers. A mend unit converts back to its own bytes, so the
// unit of a lone lead byte followed by a unit whose form begins with a byte of 0x40 or more comes
// back from a second conversion as one pair.

// Converts `srcLen` bytes (−1: up to and including the terminating zero) of code page 932 to UTF-16.
// With dstLen 0 returns the number of units needed; otherwise the number written, 0 when they do not fit.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);
// Converts `srcLen` units (−1: up to and including the terminating zero) of UTF-16 to code page 932.
// A unit with no form (a surrogate among them) becomes '?' (one byte), or `defaultChar` when given;
// *usedDefault tells whether that happened. With dstLen 0 returns the number of bytes needed.
// A double-byte character is never split at the end of the destination.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, BOOL* usedDefault);
// True for the lead bytes of code page 932's double-byte characters: 0x81–0x9F and 0xE0–0xFC.
BOOL IsDBCSLeadByte(BYTE b);
