#include "tools/pennaro-conv/TextTransfer.h"

#include <cstring>
#include <memory>
#include <new>

#include "textfile/WordLanes.h"

namespace {

// Units read per block, and the room for them once each line end may take two.
constexpr int32_t BLOCK_UNITS = 32768;
constexpr char16_t LF = 0x0A;
constexpr char16_t CR = 0x0D;

// The reader counts line ends in 32 bits: after each block its counts are taken into these 64-bit
// totals and cleared, so that no text is too long for them. The line of the first invalid input,
// which the reader numbers by its own counts, moves on by the lines taken before it.
class LineEndTally {
public:
    void take(TextFile& in) {
        if (in.invalidInput.count > 0 && !invalidPlaced) {
            in.invalidInput.line += totals.total();
            invalidPlaced = true;
        }
        totals.cr += in.crCount;
        totals.lf += in.lfCount;
        totals.crlf += in.crlfCount;
        in.crCount = in.lfCount = in.crlfCount = 0;
    }

    LineEndCounts totals;

private:
    bool invalidPlaced = false;
};

// Copies units[0..count) to `to` with each LF as CR LF (`crlf`) or CR; returns the units written.
int32_t expandLineEnds(const char16_t* units, int32_t count, char16_t* to, bool crlf) {
    const char16_t* at = units;
    const char16_t* const end = units + count;
    char16_t* o = to;
    while (at < end) {
        if (lanes::wordLanes) {
            // The units before the next LF, four at a time: all four copied, those kept.
            while (end - at >= 4) {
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
            if (at == end) break;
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
    return static_cast<int32_t>(o - to);
}

// Reads up to about `room` units of whole characters, each line end as the input has it (CR, LF or
// CR LF); 0 at the end.
int32_t readKeepingLineEnds(TextFile& in, char16_t* out, int32_t room, bool settle, UnitPosition& at,
                            TextLoss& settled) {
    char16_t* o = out;
    while (room - (o - out) >= 3) {
        int32_t crlfs = in.crlfCount, crs = in.crCount;
        int32_t n = in.readUnits(o);
        if (n == 0) break;
        if (settle) settleByteUnits(o, static_cast<size_t>(n), 0xFFFD, at, settled);
        if (n == 1 && o[0] == LF) {
            if (in.crlfCount != crlfs) {
                o[0] = CR;
                o[1] = LF;
                ++n;
            } else if (in.crCount != crs) {
                o[0] = CR;
            }
        }
        o += n;
    }
    return static_cast<int32_t>(o - out);
}

}  // namespace

void skipAllText(TextFile& file, LineEndCounts* counts) {
    char16_t units[4096];
    LineEndTally tally;
    while (file.readRun(units, 4096) > 0) tally.take(file);
    tally.take(file);
    *counts = tally.totals;
}

void transferText(TextFile& in, TextFile& out, const TransferPlan& plan, bool known, NewlineKind keptNewline,
                  TransferResult* result) {
    std::unique_ptr<char16_t[]> block(new char16_t[BLOCK_UNITS]);
    std::unique_ptr<char16_t[]> wide(new char16_t[2 * BLOCK_UNITS]);
    const bool asis = plan.newline == NEWLINE_ASIS;
    NewlineKind newline = plan.newline;
    bool decided = plan.newline >= 0 || asis;
    if (plan.newline == NEWLINE_KEEP && known) {
        newline = keptNewline;
        decided = true;
    }
    UnitPosition at;
    LineEndTally tally;
    for (;;) {
        int32_t n = asis ? readKeepingLineEnds(in, block.get(), BLOCK_UNITS, plan.settle, at, result->settled)
                         : in.readRun(block.get(), BLOCK_UNITS);
        if (n == 0) break;
        tally.take(in);
        // The Shift-JIS and ISO-2022-JP readers count every byte unit they make as invalid input:
        // none counted, none there.
        if (plan.settle && !asis && !((in.encoding == ENC_SJIS || in.encoding == ENC_JIS) && in.invalidInput.count == 0))
            settleByteUnits(block.get(), static_cast<size_t>(n), 0xFFFD, at, result->settled);
        if (!decided && tally.totals.total() > 0) {
            // Not known before the text: the first block decides, or the first line end after it.
            newline = tally.totals.dominant();
            decided = true;
        }
        if (!result->begun) {
            out.beginWrite(plan.to, plan.signature);
            result->begun = true;
        }
        if (asis || !decided || newline == NEWLINE_LF) {
            out.writeUnits(block.get(), n);
        } else {
            out.writeUnits(wide.get(), expandLineEnds(block.get(), n, wide.get(), newline == NEWLINE_CRLF));
        }
        if (out.writeFailed()) {
            result->stopped = true;
            break;
        }
    }
    if (result->begun) out.endWrite();
    result->written = decided && !asis ? newline : NEWLINE_LF;
    tally.take(in);
    result->lineEnds = tally.totals;
}
