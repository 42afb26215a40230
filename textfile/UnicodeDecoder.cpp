// UTF-16, UTF-32, UTF-8 and UTF-7 read strictly, as characters of one or two UTF-16 units.
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {
constexpr char16_t REPLACEMENT = 0xFFFD;
}  // namespace

int32_t TextFile::decodeUtf16(char16_t* out, bool bigEndian) {
    unsigned u;
    if (queued) {
        u = queue[0];
        queued = 0;
    } else {
        uint8_t b[2];
        uint32_t got = read(b, 2);
        if (got == 0) return 0;
        if (got == 1) {  // an odd byte at the end
            noteInvalid(true);
            out[0] = REPLACEMENT;
            return 1;
        }
        u = bigEndian ? b[0] << 8 | b[1] : b[0] | b[1] << 8;
    }
    if (utf8::isHighSurrogate(u)) {
        uint8_t b[2];
        uint32_t got = read(b, 2);
        if (got == 2) {
            unsigned low = bigEndian ? b[0] << 8 | b[1] : b[0] | b[1] << 8;
            if (utf8::isLowSurrogate(low)) {
                out[0] = static_cast<char16_t>(u);
                out[1] = static_cast<char16_t>(low);
                return 2;
            }
            queue[0] = static_cast<char16_t>(low);
            queued = 1;
        } else if (got == 1) {
            // The odd byte is read again as the end of the file.
            noteInvalid(true);
        }
        // An unpaired surrogate passes as it is.
    } else if (utf8::isEscape(u)) {
        // A lone unit that the text model reserves for bytes of invalid UTF-8.
        noteInvalid(true);
        u = REPLACEMENT;
    }
    out[0] = static_cast<char16_t>(u);
    return 1;
}

int32_t TextFile::decodeUtf32(char16_t* out, bool bigEndian) {
    uint8_t b[4];
    uint32_t got = read(b, 4);
    if (got == 0) return 0;
    char32_t c = bigEndian ? static_cast<char32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]
                           : static_cast<char32_t>(b[3]) << 24 | b[2] << 16 | b[1] << 8 | b[0];
    if (got < 4 || c > 0x10FFFF || (c & 0xFFFFF800) == 0xD800) {
        noteInvalid(true);
        c = REPLACEMENT;
    }
    return storeCodePoint(out, c);
}

int32_t TextFile::decodeUtf8(char16_t* out) {
    int b = readByte();
    if (b < 0) return 0;
    if (b < 0x80) {
        out[0] = static_cast<char16_t>(b);
        return 1;
    }
    const uint8_t lead = static_cast<uint8_t>(b);
    int length = utf8::sequenceLength(lead);
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        int t = peekByte();
        if (t < 0 || !utf8::continues(lead, i, static_cast<uint8_t>(t))) {
            // Each byte taken so far is invalid on its own: the lead byte now, the continuation
            // bytes after it as the next characters. The byte that broke the sequence begins the next.
            queueAt = 0;
            queued = static_cast<uint8_t>(i - 1);
            length = 0;
            break;
        }
        queue[i - 1] = utf8::escapeOf(static_cast<uint8_t>(t));
        readByte();
        c = c << 6 | (t & 0x3F);
    }
    if (length == 0) {
        noteInvalid(false);
        out[0] = utf8::escapeOf(lead);
        return 1;
    }
    return storeCodePoint(out, c);
}

// The end of a base64 run: bits left over that make no unit must be the zero padding of the last
// one; a high surrogate still waiting for its low one passes as it is.
int32_t TextFile::finishUtf7Run(char16_t* out) {
    bool broken = utf7BitCount >= 6 || (utf7Bits & ((1u << utf7BitCount) - 1)) != 0;
    utf7State = -1;
    utf7Bits = 0;
    utf7BitCount = 0;
    char16_t high = utf7High;
    utf7High = 0;
    if (broken) {
        noteInvalid(true);
        out[0] = REPLACEMENT;
        return 1;
    }
    if (high) {
        out[0] = high;
        return 1;
    }
    return 0;
}

int32_t TextFile::decodeUtf7(char16_t* out) {
    for (;;) {
        int32_t unit = -1;
        if (utf7Held >= 0) {
            unit = utf7Held;
            utf7Held = -1;
        } else if (utf7State == -1) {
            int b = readByte();
            if (b < 0) return 0;
            if (b == '+') {
                utf7State = 4;
                // The writer chooses its own runs.
                exactRoundTrip = false;
                continue;
            }
            atStart = 0;
            if (b >= 0x80) {
                noteInvalid(true);
                out[0] = REPLACEMENT;
                return 1;
            }
            // The writer writes the characters outside the direct set in a run.
            if (!utf7Direct(static_cast<uint32_t>(b))) exactRoundTrip = false;
            out[0] = static_cast<char16_t>(b);
            return 1;
        } else {
            int c = peekByte();
            uint8_t v = c < 0 ? 0xFF : base64Value(static_cast<uint8_t>(c));
            if (v == 0xFF) {
                if (utf7State == 4) {
                    // '+-' stands for '+'; a '+' before anything else outside the alphabet is ill-formed
                    // (at the end of the file it is left as nothing).
                    utf7State = -1;
                    if (c < 0) return 0;
                    atStart = 0;
                    if (c == '-') {
                        readByte();
                        out[0] = '+';
                        return 1;
                    }
                    noteInvalid(true);
                    out[0] = REPLACEMENT;
                    return 1;
                }
                // The run ends at '-', which it takes, or implicitly before any other byte.
                if (c == '-') readByte();
                int32_t n = finishUtf7Run(out);
                if (n) {
                    atStart = 0;
                    return n;
                }
                if (c < 0) return 0;
                continue;
            }
            readByte();
            utf7State = 0;
            utf7Bits = (utf7Bits << 6 | v) & 0x3FFFFF;
            utf7BitCount += 6;
            if (utf7BitCount < 16) continue;
            utf7BitCount -= 16;
            unit = static_cast<int32_t>(utf7Bits >> utf7BitCount & 0xFFFF);
            utf7Bits &= (1u << utf7BitCount) - 1;
        }
        if (utf7High) {
            if (utf8::isLowSurrogate(static_cast<unsigned>(unit))) {
                out[0] = utf7High;
                out[1] = static_cast<char16_t>(unit);
                utf7High = 0;
                atStart = 0;
                return 2;
            }
            out[0] = utf7High;  // unpaired: passes as it is
            utf7High = 0;
            utf7Held = unit;
            atStart = 0;
            return 1;
        }
        if (utf8::isHighSurrogate(static_cast<unsigned>(unit))) {
            utf7High = static_cast<char16_t>(unit);
            continue;
        }
        if (unit == 0xFEFF && atStart) {
            atStart = 0;
            signatureRead = true;
            continue;
        }
        atStart = 0;
        if (utf8::isEscape(static_cast<unsigned>(unit))) {
            noteInvalid(true);
            unit = REPLACEMENT;
        }
        out[0] = static_cast<char16_t>(unit);
        return 1;
    }
}
