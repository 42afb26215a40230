#include "tools/pennaro-conv/TextTransfer.h"

#include <cstring>

#include "platform/core/heap.h"

namespace {

// Bytes handed to the writer per call: large enough that the per-call work disappears, small enough
// that the Unicode writers' temporary buffers stay in the cache.
constexpr uint32_t RUN_BYTES = 32768;

constexpr BYTE LF = 0x0A;
constexpr BYTE CR = 0x0D;

// End of the longest stretch of whole characters from `from` that stays within `limit` bytes of it
// and before `end`, stopping before the first LF when `stopAtLf` is set. `from` and `end` lie on
// character boundaries of a stretch without odd characters.
const BYTE* runEnd(const BYTE* from, const BYTE* end, uint32_t limit, bool stopAtLf) {
    const BYTE* stop = end - from > limit ? from + limit - 1 : end;
    const BYTE* p = from;
    while (p < stop) {
        BYTE b = *p;
        if (b == LF && stopAtLf) break;
        p += isLeadByte(b) ? 2 : 1;
    }
    return p;
}

// Collects text and line ends and hands them to the writer in runs of up to RUN_BYTES.
class RunWriter {
public:
    RunWriter(TextFile& file, NewlineKind newline) : file(file), stage(nullptr), filled(0) {
        if (newline == NEWLINE_CR) {
            newlineBytes[0] = CR;
            newlineLength = 1;
        } else if (newline == NEWLINE_LF) {
            newlineBytes[0] = LF;
            newlineLength = 1;
        } else {
            newlineBytes[0] = CR;
            newlineBytes[1] = LF;
            newlineLength = 2;
        }
    }
    virtual ~RunWriter() { freeIfNotNull(stage); }

    bool start() {
        if (newlineLength == 1 && newlineBytes[0] == LF) return true;  // the held text goes out as it is
        stage = static_cast<BYTE*>(allocFixed(RUN_BYTES));
        return stage != nullptr;
    }

    // Writes a stretch of whole characters without odd characters.
    void writeStretch(const BYTE* from, const BYTE* end) {
        if (!stage) {
            while (from < end) {
                const BYTE* to = runEnd(from, end, RUN_BYTES, false);
                file.writeText(from, static_cast<int32_t>(to - from));
                from = to;
            }
            return;
        }
        while (from < end) {
            const BYTE* to = runEnd(from, end, RUN_BYTES - filled, true);
            std::memcpy(stage + filled, from, static_cast<size_t>(to - from));
            filled += static_cast<uint32_t>(to - from);
            from = to;
            if (from < end && *from == LF) {
                if (RUN_BYTES - filled < newlineLength) flush();
                std::memcpy(stage + filled, newlineBytes, newlineLength);
                filled += newlineLength;
                ++from;
            }
            if (RUN_BYTES - filled < 2) flush();
        }
    }

    // Writes one odd character in a call of its own, so that the writer treats it as it stands.
    void writeOdd(const BYTE* c, uint32_t n) {
        flush();
        file.writeText(c, static_cast<int32_t>(n));
    }

    void flush() {
        if (filled) file.writeText(stage, static_cast<int32_t>(filled));
        filled = 0;
    }

private:
    TextFile& file;
    BYTE* stage;  // null when the line ends need no change
    uint32_t filled;
    BYTE newlineBytes[2];
    uint32_t newlineLength;
};

}  // namespace

bool readAllText(TextFile& file, HeldText& text) {
    BYTE c[2];
    for (;;) {
        int32_t n = file.readChar(c);
        if (n <= 0) return true;
        if (!text.append(c, n)) return false;
    }
}

void skipAllText(TextFile& file) {
    BYTE c[2];
    while (file.readChar(c) > 0) {
    }
}

bool writeAllText(TextFile& file, const HeldText& text, NewlineKind newline) {
    RunWriter writer(file, newline);
    if (!writer.start()) return false;
    const BYTE* at = text.bytes;
    for (uint32_t i = 0; i < text.oddCount; ++i) {
        const OddChar& odd = text.odd[i];
        writer.writeStretch(at, text.bytes + odd.offset);
        writer.writeOdd(text.bytes + odd.offset, odd.length);
        at = text.bytes + odd.offset + odd.length;
    }
    writer.writeStretch(at, text.bytes + text.length);
    writer.flush();
    return true;
}
