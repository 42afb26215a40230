// Encodings of the text-file layer and the newline conventions a reader counts.
#pragma once

#include <cstdint>

typedef int32_t Encoding;

constexpr Encoding ENC_DETECT = -1;
constexpr Encoding ENC_SJIS = 0;
constexpr Encoding ENC_EUCJP = 1;
constexpr Encoding ENC_JIS = 2;
constexpr Encoding ENC_UTF16LE = 3;
constexpr Encoding ENC_UTF16BE = 4;
constexpr Encoding ENC_UTF7 = 5;
constexpr Encoding ENC_UTF8 = 6;
constexpr Encoding ENC_UTF32LE = 7;
constexpr Encoding ENC_UTF32BE = 8;
constexpr Encoding ENC_EBCDIC = 9;

typedef int32_t NewlineKind;

constexpr NewlineKind NEWLINE_CR = 0;
constexpr NewlineKind NEWLINE_LF = 1;
constexpr NewlineKind NEWLINE_CRLF = 2;
