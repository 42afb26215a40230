/*
 * Judges a byte sample by trial reading. mostlyInvalid runs one tally for each of Shift-JIS,
 * EUC-JP and UTF-8, where ASCII bytes are passed over and the other characters are counted along
 * with the invalid ones, and compares the two counts. The UTF-32 and NUL checks work on the raw
 * bytes and share nothing with the tallies.
 */
#include "textfile/SampleChecks.h"

#include <cstring>

#include "textfile/Cp932Tables.h"
#include "textfile/Utf8.h"
#include "textfile/JisCodes.h"

namespace {

struct Tally {
    int64_t characters = 0;  // characters that are not ASCII
    int64_t invalid = 0;
    // With 5 characters, 3 invalid ones are enough (6 >= 5) and 2 are not (4 < 5). A sample of
    // pure ASCII has no characters here and is not mostly invalid.
    bool mostly() const { return characters > 0 && 2 * invalid >= characters; }
};

Tally sjisTally(const uint8_t* p, int32_t n) {
    Tally t;
    for (int32_t i = 0; i < n;) {
        unsigned b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        ++t.characters;
        if (cp932::isLead(b)) {
            // A lead byte at the very end may have lost its trail to the cut, so it is not held to
            // be invalid.
            if (i + 1 >= n) break;
            unsigned trail = p[i + 1];
            if (trail < 0x40 || jis::isMendUnit(cp932::pairUnit(b, trail))) {
                ++t.invalid;
                // Only the lead is passed over, since the next byte may be good by itself: in 0x81
                // 0x0A the line feed is still read as ASCII.
                ++i;
            } else {
                i += 2;
            }
            continue;
        }
        // 0x80, 0xA0 and 0xFD-0xFF are Windows' own additions, not Shift-JIS.
        t.invalid += b == 0x80 || b == 0xA0 || b >= 0xFD || jis::isMendUnit(cp932::singleByte[b]);
        ++i;
    }
    return t;
}

Tally eucTally(const uint8_t* p, int32_t n) {
    Tally t;
    auto graphic = [](unsigned b) { return b >= 0xA1 && b <= 0xFE; };
    for (int32_t i = 0; i < n;) {
        unsigned b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        ++t.characters;
        if (i + 1 >= n) break;
        unsigned d = p[i + 1];
        if ((b == 0x8E && d >= 0xA1 && d <= 0xDF) || (graphic(b) && graphic(d))) {
            i += 2;
        } else if (b == 0x8F && graphic(d) && i + 2 < n && graphic(p[i + 2])) {
            i += 3;
        } else {
            ++t.invalid;
            ++i;
        }
    }
    return t;
}

Tally utf8Tally(const uint8_t* p, int32_t n) {
    Tally t;
    for (int32_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        ++t.characters;
        char32_t c;
        int k = utf8::decode(p + i, static_cast<size_t>(n - i), &c);
        // For example 0xE3 0x81 as the last two bytes: the lead calls for three, so the sequence
        // may be whole in the file.
        if (k == 0 && n - i < utf8::sequenceLength(p[i])) break;  // perhaps cut by the end
        if (k == 0) {
            ++t.invalid;
            k = 1;
        }
        i += k;
    }
    return t;
}

}  // namespace

bool holdsNul(const uint8_t* bytes, int32_t count) {
    // The test of `count` also keeps a negative value from becoming a huge size_t.
    return count > 0 && std::memchr(bytes, 0, static_cast<size_t>(count)) != nullptr;
}

bool wholeUtf32Units(const uint8_t* bytes, int32_t count, bool bigEndian, bool cut) {
    if (count < 4 || (count % 4 != 0 && !cut)) return false;
    for (int32_t i = 0; i + 4 <= count; i += 4) {
        const uint8_t* p = bytes + i;
        // The cast matters for the top byte: as an int, a value of 0x80 or more shifted by 24
        // would not fit.
        uint32_t c = bigEndian ? static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]
                               : static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
        // The mask catches all surrogates, 0xD800 to 0xDFFF. UTF-16 text rarely passes:
        // little-endian "ab" is 61 00 62 00, read as 0x00620061, above 0x10FFFF.
        if (c == 0 || c > 0x10FFFF || (c & 0xFFFFF800) == 0xD800) return false;
    }
    return true;
}

bool mostlyInvalid(const uint8_t* bytes, int32_t count) {
    // One encoding that reads well enough settles the answer as false, and the later tallies are
    // then not run.
    return sjisTally(bytes, count).mostly() && eucTally(bytes, count).mostly() && utf8Tally(bytes, count).mostly();
}
