// Conversion between code page 932 (Windows-31J, the Shift-JIS of Japanese Windows) and UTF-16.
#pragma once

#include <cstdint>

#include "textfile/Cp932Tables.h"

namespace cp932 {

// Every byte string has a UTF-16 form and converts back to the same bytes: byte sequences the
// code page leaves without a character (unassigned pairs, pairs whose trail byte cannot be one,
// lone lead bytes) each convert to a private-use unit of their own from U+E758 on instead of one
// shared replacement character. The exceptions are the characters code page 932 itself gives two
// codes (the NEC-selected IBM extensions and a few NEC row 13 and IBM extension characters): they
// come back as the code Windows-31J prefers. A mend unit converts back to its own bytes, so the
// unit of a lone lead byte followed by a unit whose form begins with a byte of 0x40 or more comes
// back from a second conversion as one pair.
//
// Both conversions fail (return 0) for a null source, a zero or negative length other than -1, a
// negative destination size, a null destination with a non-zero size, and a destination too small.

// Converts `srcLen` bytes (-1: up to and including the terminating zero) of code page 932 to UTF-16.
// With dstLen 0 returns the number of units needed; otherwise the number written, 0 when they do not fit.
int toUtf16(const char* src, int srcLen, char16_t* dst, int dstLen);
// Converts `srcLen` units (-1: up to and including the terminating zero) of UTF-16 to code page 932.
// A unit with no form (a surrogate among them) becomes '?' (one byte), or `defaultChar` when given;
// *usedDefault tells whether that happened. With dstLen 0 returns the number of bytes needed.
// A double-byte character is never split at the end of the destination.
int fromUtf16(const char16_t* src, int srcLen, char* dst, int dstLen, const char* defaultChar = nullptr,
              bool* usedDefault = nullptr);

}  // namespace cp932
