#include "tools/pennaro-conv/TextTransfer.h"

#include <cstring>

#include "platform/core/heap.h"

namespace {

// Units handed to the writer per call when the line ends change on the way.
constexpr uint32_t RUN_UNITS = 4096;
constexpr WCHAR LF = 0x0A;
constexpr WCHAR CR = 0x0D;

}  // namespace

bool readAllText(TextFile& file, HeldText& text) {
    for (;;) {
        if (text.capacity - text.length < 2 && !text.grow()) return false;
        // The units go straight into the held text: a store through a WCHAR pointer cannot change
        // the reader's counters, so they stay in registers.
        WCHAR* units = text.units;
        uint32_t length = text.length;
        const uint32_t limit = text.capacity - 1;
        while (length < limit) {
            int32_t n = file.readUnits(units + length);
            if (n == 0) {
                text.length = length;
                return true;
            }
            length += static_cast<uint32_t>(n);
        }
        text.length = length;
    }
}

void skipAllText(TextFile& file) {
    WCHAR c[2];
    while (file.readUnits(c) > 0) {
    }
}

bool writeAllText(TextFile& file, const HeldText& text, NewlineKind newline) {
    const WCHAR* at = text.units;
    const WCHAR* const end = text.units + text.length;
    if (newline == NEWLINE_LF) {
        // The held text goes out as it is, in pieces a signed 32-bit count carries, never between
        // the two units of a pair.
        while (at < end) {
            const WCHAR* to = end - at > 0x40000000 ? at + 0x40000000 : end;
            if (to < end && utf8::isLowSurrogate(*to)) --to;
            file.writeUnits(at, static_cast<int32_t>(to - at));
            at = to;
        }
        return true;
    }
    auto* stage = static_cast<WCHAR*>(allocFixed(RUN_UNITS * sizeof(WCHAR)));
    if (!stage) return false;
    const uint32_t newlineLength = newline == NEWLINE_CRLF ? 2 : 1;
    uint32_t filled = 0;
    while (at < end) {
        const WCHAR* lf = at;
        while (lf < end && *lf != LF) ++lf;
        // The line, in pieces that fit the stage with its line end.
        while (at < lf) {
            uint32_t room = RUN_UNITS - 2 - filled;
            uint32_t n = static_cast<uint32_t>(lf - at) < room ? static_cast<uint32_t>(lf - at) : room;
            if (n < static_cast<uint32_t>(lf - at) && n > 0 && utf8::isLowSurrogate(at[n])) --n;
            std::memcpy(stage + filled, at, n * sizeof(WCHAR));
            filled += n;
            at += n;
            if (at < lf) {
                file.writeUnits(stage, static_cast<int32_t>(filled));
                filled = 0;
            }
        }
        if (lf < end) {
            stage[filled] = newline == NEWLINE_LF ? LF : CR;
            stage[filled + 1] = LF;
            filled += newlineLength;
            at = lf + 1;
        }
        if (filled > RUN_UNITS - 64) {
            file.writeUnits(stage, static_cast<int32_t>(filled));
            filled = 0;
        }
    }
    if (filled) file.writeUnits(stage, static_cast<int32_t>(filled));
    freeIfNotNull(stage);
    return true;
}
