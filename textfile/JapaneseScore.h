// How much a sample of bytes reads as Japanese text in Shift-JIS or in EUC-JP, to choose between the
// two when the bytes are valid in both.
#pragma once

#include <cstdint>

#include "textfile/Encoding.h"

// The sum over the characters of `bytes` read in `e` (ENC_SJIS or ENC_EUCJP) of a weight by kind of
// character: kana, the common kanji and Japanese punctuation score high, the other kanji of level 1
// and half-width katakana less, ASCII nothing, and what Japanese text seldom holds (level 2 kanji,
// JIS X 0212, vendor and user-defined codes, unassigned codes, invalid bytes) counts against.
int64_t japaneseScore(const uint8_t* bytes, int32_t count, Encoding e);
