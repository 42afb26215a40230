#include "textfile/ByteUnits.h"

int64_t settleByteUnits(WCHAR* units, size_t count, WCHAR replacement, TextPosition& at, TextLoss& settled) {
    // Text has them seldom: a plain scan first, which the compiler vectorises.
    bool any = false;
    for (size_t i = 0; i < count; ++i) any |= isByteUnit(units[i]);
    if (!any) {
        // Only the position is wanted: lines and characters are counted without replacing.
        for (size_t i = 0; i < count; ++i) {
            WCHAR u = units[i];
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
        WCHAR u = units[i];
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
