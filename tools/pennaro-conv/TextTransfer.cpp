#include "tools/pennaro-conv/TextTransfer.h"

#include <cstring>

#include "platform/core/heap.h"
#include "textfile/WordLanes.h"

namespace {

// Units handed to the writer per call when the line ends change on the way.
constexpr uint32_t RUN_UNITS = 4096;
constexpr char16_t LF = 0x0A;
constexpr char16_t CR = 0x0D;

}  // namespace

bool readAllText(TextFile& file, HeldText& text) {
    for (;;) {
        if (text.capacity - text.length < 2 && !text.grow()) return false;
        uint32_t room = text.capacity - text.length;
        int32_t n = file.readRun(text.units + text.length, room > 0x40000000 ? 0x40000000 : static_cast<int32_t>(room));
        if (n == 0) return true;
        text.length += static_cast<uint32_t>(n);
    }
}

void skipAllText(TextFile& file) {
    char16_t units[4096];
    while (file.readRun(units, 4096) > 0) {
    }
}

bool writeAllText(TextFile& file, const HeldText& text, NewlineKind newline) {
    const char16_t* at = text.units;
    const char16_t* const end = text.units + text.length;
    if (newline == NEWLINE_LF) {
        // The held text goes out as it is, in pieces a signed 32-bit count carries, never between
        // the two units of a pair.
        while (at < end) {
            const char16_t* to = end - at > 0x40000000 ? at + 0x40000000 : end;
            if (to < end && utf8::isLowSurrogate(*to)) --to;
            file.writeUnits(at, static_cast<int32_t>(to - at));
            at = to;
        }
        return true;
    }
    auto* stage = static_cast<char16_t*>(allocFixed(RUN_UNITS * sizeof(char16_t)));
    if (!stage) return false;
    // One pass: each LF becomes the line end, in runs that end on a character boundary.
    const bool crlf = newline == NEWLINE_CRLF;
    while (at < end) {
        char16_t* o = stage;
        const char16_t* stop = end - at > RUN_UNITS / 2 ? at + RUN_UNITS / 2 : end;
        while (at < stop) {
            if (lanes::wordLanes) {
                // The units before the next LF, four at a time: all four copied, those kept.
                while (stop - at >= 4) {
                    const uint64_t marks = lanes::unitsOtherThanLf(at);
                    std::memcpy(o, at, 8);
                    if (marks != 0) {
                        const int n = lanes::unitsBefore(marks);
                        o += n;
                        at += n;
                        break;
                    }
                    o += 4;
                    at += 4;
                }
                if (at == stop) break;
            }
            char16_t u = *at++;
            if (u != LF) {
                *o++ = u;
            } else if (crlf) {
                o[0] = CR;
                o[1] = LF;
                o += 2;
            } else {
                *o++ = CR;
            }
        }
        if (at < end && utf8::isLowSurrogate(*at) && utf8::isHighSurrogate(at[-1])) *o++ = *at++;
        file.writeUnits(stage, static_cast<int32_t>(o - stage));
    }
    freeIfNotNull(stage);
    return true;
}
