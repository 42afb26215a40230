#include "textfile/ByteUnits.h"

int64_t settleByteUnits(char16_t* units, size_t count, char16_t replacement, UnitPosition& at, TextLoss& settled) {
    // Text has them seldom: a plain scan first, which the compiler vectorises, also counting LFs.
    bool any = false;
    size_t lfs = 0;
    for (size_t i = 0; i < count; ++i) {
        any |= isByteUnit(units[i]);
        lfs += units[i] == 0x0A;
    }
    if (!any) {
        // Only the position moves: by the LFs for the line, and over the units after the last LF
        // for the column, so that a long text is not walked unit by unit a second time.
        size_t i = 0;
        if (lfs != 0) {
            i = count;
            while (units[i - 1] != 0x0A) --i;
            at.line += static_cast<int64_t>(lfs);
            at.column = 0;
            at.last = 0x0A;
        }
        for (; i < count; ++i) {
            char16_t u = units[i];
            if (u == 0x0A) {
                ++at.line;
                at.column = 0;
            } else if (!utf8::isLowSurrogate(u) || !utf8::isHighSurrogate(at.last)) {
                ++at.column;
            }
            at.last = u;
        }
        return 0;
    }
    int64_t replaced = 0;
    for (size_t i = 0; i < count; ++i) {
        char16_t u = units[i];
        if (u == 0x0A) {
            ++at.line;
            at.column = 0;
            at.last = u;
            continue;
        }
        if (!utf8::isLowSurrogate(u) || !utf8::isHighSurrogate(at.last)) ++at.column;
        at.last = u;
        if (!isByteUnit(u)) continue;
        units[i] = replacement;
        if (settled.count++ == 0) {
            settled.line = at.line;
            settled.column = at.column;
        }
        ++replaced;
    }
    return replaced;
}
