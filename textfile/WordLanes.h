// Word-at-a-time scans of bytes and UTF-16 units, eight bytes or four units in one 64-bit word.
//
// Each test gives the marks of its word: the top bit of every lane that is not of the plain kind
// set, 0 when all are plain. The range tests mark through the borrow of a subtraction, which may
// also mark lanes above a marked one, never one below it, so the lowest mark is exact and
// bytesBefore / unitsBefore tell how many lanes in a row, from the first, are plain. The lanes are
// taken in memory order, the first in the low bits, which holds on little-endian machines only:
// callers test `wordLanes` first and take their lane-by-lane path otherwise.
//
// Loops over many words go on while the marks are 0, with a fixed stride, and count the plain
// lanes only of the word that ends the run: a stride taken from the count of every word would make
// each load wait for the test of the word before it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>


namespace lanes {

constexpr bool wordLanes = std::endian::native == std::endian::little;

constexpr uint64_t byteOnes = 0x0101010101010101u;
constexpr uint64_t byteHighs = 0x8080808080808080u;
constexpr uint64_t unitOnes = 0x0001000100010001u;
constexpr uint64_t unitHighs = 0x8000800080008000u;

inline uint64_t load(const void* p) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

inline int bytesBefore(uint64_t marks) { return marks == 0 ? 8 : std::countr_zero(marks) / 8; }
inline int unitsBefore(uint64_t marks) { return marks == 0 ? 4 : std::countr_zero(marks) / 16; }

// Of the eight bytes at `p`: ASCII other than the bytes below 0x0E (so neither CR nor LF).
inline uint64_t plainAsciiBytes(const uint8_t* p) {
    const uint64_t x = load(p);
    return (x | ((x - byteOnes * 0x0E) & ~x)) & byteHighs;
}

// Of the four UTF-16LE units at `p`: neither surrogates nor below U+000E (so neither CR nor LF).
inline uint64_t plainUnitsLe(const uint8_t* p) {
    const uint64_t x = load(p);
    const uint64_t s = (x & (unitOnes * 0xF800)) ^ (unitOnes * 0xD800);  // 0 in a surrogate's lane
    return (((x - unitOnes * 0x0E) & ~x) | ((s - unitOnes) & ~s)) & unitHighs;
}

// Of the four units at `u`: below U+0080.
inline uint64_t asciiUnits(const char16_t* u) { return load(u) & (unitOnes * 0xFF80); }

// Of the four units at `u`: ASCII, or U+0800 and above but the surrogates (one or three bytes each
// in UTF-8). The lanes tested for 0 here hold multiples of 0x80, so that no borrow marks a lane
// above: every mark is exact.
inline uint64_t asciiOrThreeByteUnits(const char16_t* u) {
    const uint64_t x = load(u);
    const uint64_t v = x & (unitOnes * 0xFF80);  // 0 in an ASCII lane
    const uint64_t a = x & (unitOnes * 0xF800);  // 0 in the lane of a unit below U+0800
    const uint64_t s = a ^ (unitOnes * 0xD800);  // 0 in a surrogate's lane
    const uint64_t ascii = (v - unitOnes) & ~v, small = (a - unitOnes) & ~a, surrogate = (s - unitOnes) & ~s;
    return ((small & ~ascii) | surrogate) & unitHighs;
}

// Of the four units at `u`: other than LF.
inline uint64_t unitsOtherThanLf(const char16_t* u) {
    const uint64_t v = load(u) ^ (unitOnes * 0x0A);  // 0 in an LF's lane
    return (v - unitOnes) & ~v & unitHighs;
}

}  // namespace lanes
