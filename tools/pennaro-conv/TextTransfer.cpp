#include "tools/pennaro-conv/TextTransfer.h"

#include <cstring>

#include "platform/core/heap.h"

namespace {

// Bytes handed to the writer per call. At most as many UTF-16 units result, which the Unicode
// writers convert in buffers of their own stack, so no call allocates and the work stays in the cache.
constexpr uint32_t RUN_BYTES = 1024;

constexpr BYTE LF = 0x0A;
constexpr BYTE CR = 0x0D;

// End of the longest run of whole characters from `from` within `limit` (at least 2) bytes.
// `from` lies on a character boundary of a stretch without odd characters that goes on for more
// than `limit` bytes.
const BYTE* wholeCharsWithin(const BYTE* from, uint32_t limit) {
    const BYTE* stop = from + limit - 1;
    const BYTE* p = from;
    while (p < stop) p += isLeadByte(*p) ? 2 : 1;
    return p;
}

// Hands text and line ends to the writer in runs of up to RUN_BYTES.
class RunWriter {
public:
    RunWriter(TextFile& file, NewlineKind newline) : file(file), stage(nullptr), filled(0) {
        newlineLength = newline == NEWLINE_CRLF ? 2 : 1;
        newlineBytes[0] = newline == NEWLINE_LF ? LF : CR;
        newlineBytes[1] = LF;
    }
    virtual ~RunWriter() { freeIfNotNull(stage); }

    bool start() {
        if (newlineLength == 1 && newlineBytes[0] == LF) return true;  // the held text goes out as it is
        stage = static_cast<BYTE*>(allocFixed(RUN_BYTES));
        return stage != nullptr;
    }

    // Writes a stretch without odd characters: in it every LF byte is a line end.
    void writeStretch(const BYTE* from, const BYTE* end) {
        if (!stage) {
            writeDirect(from, end);
            return;
        }
        while (from < end) {
            const BYTE* lf = static_cast<const BYTE*>(std::memchr(from, LF, static_cast<size_t>(end - from)));
            const BYTE* lineEnd = lf ? lf : end;
            size_t lineLength = static_cast<size_t>(lineEnd - from);
            if (lineLength > RUN_BYTES - filled) {
                flush();
                if (lineLength > RUN_BYTES) {
                    writeDirect(from, lineEnd);
                    from = lineEnd;
                }
            }
            std::memcpy(stage + filled, from, static_cast<size_t>(lineEnd - from));
            filled += static_cast<uint32_t>(lineEnd - from);
            from = lineEnd;
            if (lf) {
                if (RUN_BYTES - filled < newlineLength) flush();
                std::memcpy(stage + filled, newlineBytes, newlineLength);
                filled += newlineLength;
                from = lf + 1;
            }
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
    // Writes part of a stretch straight from the held text, its line ends unchanged.
    void writeDirect(const BYTE* from, const BYTE* end) {
        while (from < end) {
            const BYTE* to = end;
            if (static_cast<size_t>(end - from) > RUN_BYTES) {
                // Right after a line end is a character boundary; a longer line is cut by its lead bytes.
                const BYTE* lf = static_cast<const BYTE*>(memrchr(from, LF, RUN_BYTES));
                to = lf ? lf + 1 : wholeCharsWithin(from, RUN_BYTES);
            }
            file.writeText(from, static_cast<int32_t>(to - from));
            from = to;
        }
    }

    TextFile& file;
    BYTE* stage;  // null when the line ends need no change
    uint32_t filled;
    BYTE newlineBytes[2];
    uint32_t newlineLength;
};

}  // namespace

bool readAllText(TextFile& file, HeldText& text) {
    // The characters are collected on the stack and moved to the text in blocks: stores into the
    // text through a byte pointer could alias any field of the reader, a local block cannot.
    constexpr uint32_t STAGE_BYTES = 4096;
    BYTE stage[STAGE_BYTES];
    uint32_t staged = 0;
    for (;;) {
        BYTE* c = stage + staged;
        int32_t n = file.readChar(c);
        if (n <= 0) break;
        if (HeldText::isOdd(c, n)) {
            // The text before it goes first, so that the odd character is recorded at its offset.
            if (!text.appendRun(stage, staged) || !text.recordOdd(static_cast<uint32_t>(n)) ||
                !text.appendRun(c, static_cast<uint32_t>(n)))
                return false;
            staged = 0;
            continue;
        }
        staged += static_cast<uint32_t>(n);
        if (staged > STAGE_BYTES - 2) {
            if (!text.appendRun(stage, staged)) return false;
            staged = 0;
        }
    }
    return text.appendRun(stage, staged);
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
