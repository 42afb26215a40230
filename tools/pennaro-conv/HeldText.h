// A whole text held in memory as system-code-page (Shift-JIS) characters, exactly as a reader
// delivered them, so that it can be written out once its newline convention is known.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

// True for the first byte of a double-byte character of the system code page.
inline bool isLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A character that a scan of the held bytes by lead bytes and line ends would misread: a lead byte
// alone (a character cut short), two bytes without a lead byte (a pair a decoder passed on
// unconverted), or a double-byte character whose second byte is LF. Each one is recorded, so that
// between them every LF byte is a line end and every lead byte starts a two-byte character.
struct OddChar {
    uint32_t offset;
    uint32_t length;
};

class HeldText {
public:
    HeldText();
    virtual ~HeldText();
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;

    // Makes room for `bytes` bytes of text up front; false when they cannot be allocated.
    bool reserve(uint32_t bytes);

    // True when the character `c` of `n` bytes is an odd one (see OddChar).
    static bool isOdd(const BYTE* c, int32_t n) {
        return n == 2 ? (!isLeadByte(c[0]) || c[1] == 0x0A) : isLeadByte(c[0]);
    }

    // Appends one character of 1 or 2 bytes; false when memory runs out.
    bool append(const BYTE* c, int32_t n) {
        if (capacity - length < 2 && !grow()) return false;
        if (isOdd(c, n) && !recordOdd(static_cast<uint32_t>(n))) return false;
        bytes[length] = c[0];
        if (n == 2) bytes[length + 1] = c[1];
        length += static_cast<uint32_t>(n);
        return true;
    }

    BYTE* bytes;
    uint32_t length;
    uint32_t capacity;
    OddChar* odd;  // in order of offset
    uint32_t oddCount;

    // Appends `n` bytes holding no odd character; false when memory runs out.
    bool appendRun(const BYTE* run, uint32_t n);

    // Room for at least two more bytes; false when memory runs out.
    bool grow();
    // Records the character of `n` bytes about to be appended at `length` as odd.
    bool recordOdd(uint32_t n);

private:
    uint32_t oddCapacity;
};
