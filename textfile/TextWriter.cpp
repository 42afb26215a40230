// Writing set-up, the system-code-page adapter, the closing sequences and the count of characters
// the writer had no form for or wrote as a near form.
#include <algorithm>
#include <cstring>

#include "textfile/Cp932.h"
#include "textfile/FailureHooks.h"
#include "textfile/TextFile.h"

namespace {
// The most units writeText converts in its stack buffer; a longer text takes a heap buffer.
constexpr int32_t STACK_UNITS = 1024;
constexpr char16_t CR = 0x0D;
constexpr char16_t LF = 0x0A;
}  // namespace

// ENC_DETECT has nothing to look at when writing and falls back to Shift-JIS. Asking for a
// signature with Shift-JIS, EUC-JP or EBCDIC writes none.
void TextFile::beginWrite(Encoding e, bool signature) {
    encoding = e == ENC_DETECT ? ENC_SJIS : e;
    unmappable = TextLoss{0, 0, 0};
    nearForm = TextLoss{0, 0, 0};
    writeLine = 1;
    writeColumn = 0;
    writeAfterCr = 0;
    subpartLead = 0;
    subpartTaken = 0;
    // ISO-2022-JP output begins in ASCII. The signature ESC ( B designates that same set, so g0
    // stays right with or without it.
    g0 = SET_ASCII;
    utf7State = -1;
    utf7Bits = 0;
    utf7BitCount = 0;
    static const uint8_t jisAscii[] = {0x1B, 0x28, 0x42};
    static const uint8_t utf16le[] = {0xFF, 0xFE}, utf16be[] = {0xFE, 0xFF}, utf8Mark[] = {0xEF, 0xBB, 0xBF};
    static const uint8_t utf32le[] = {0xFF, 0xFE, 0x00, 0x00}, utf32be[] = {0x00, 0x00, 0xFE, 0xFF};
    switch (encoding) {
        case ENC_JIS: if (signature) write(jisAscii, 3); break;
        case ENC_UTF16LE: if (signature) write(utf16le, 2); break;
        case ENC_UTF16BE: if (signature) write(utf16be, 2); break;
        case ENC_UTF8: if (signature) write(utf8Mark, 3); break;
        case ENC_UTF32LE: if (signature) write(utf32le, 4); break;
        case ENC_UTF32BE: if (signature) write(utf32be, 4); break;
        // The mark goes through the ordinary encoder, so utf7State carries on from it into the
        // text that follows.
        case ENC_UTF7:
            if (signature) {
                static const char16_t mark = 0xFEFF;
                writeUtf7(&mark, 1);
            }
            break;
        default: break;
    }
}

void TextFile::writeUnits(const char16_t* units, int32_t count) {
    if (!units || count <= 0) return;
    // The rest of a subpart of invalid UTF-8 that the last call began has been written with it.
    const int32_t carried = encoding == ENC_UTF8 ? 0 : subpartCarried(units, count);
    if (carried > 0) {
        // The position moves past the carried units before the pointer does, so that an index
        // noted later counts from the new start. Once both losses have their first place, nobody
        // needs the position and the counting stops.
        if (unmappable.count == 0 || nearForm.count == 0) advanceWritePosition(units, carried);
        units += carried;
        count -= carried;
        if (count == 0) return;
    }
    switch (encoding) {
        case ENC_UTF16LE:
        case ENC_UTF16BE:
        case ENC_UTF8:
        case ENC_UTF32LE:
        case ENC_UTF32BE: writeUnicode(units, count); break;
        case ENC_UTF7: writeUtf7(units, count); break;
        case ENC_SJIS:
        case ENC_EUCJP:
        case ENC_JIS:
        case ENC_EBCDIC: writeJapanese(units, count); break;
        default: return;
    }
    // This runs after the encoder because noteWriteLoss counts from the position at the start of
    // the units being written.
    if (unmappable.count == 0 || nearForm.count == 0) advanceWritePosition(units, count);
}

// Finds the last line end first: units before it matter only for the line count, those after it
// only for the column. For a, CR, LF, b the loop adds nothing, the last line end adds 1, and
// writeColumn becomes 1.
void TextFile::advanceWritePosition(const char16_t* units, int32_t count) {
    auto characters = [units](int32_t from, int32_t to) {
        int64_t n = 0;
        for (int32_t i = from; i < to; ++i) n += !(utf8::isLowSurrogate(units[i]) && i > 0 && utf8::isHighSurrogate(units[i - 1]));
        return n;
    };
    int32_t last = count - 1;
    while (last >= 0 && units[last] != LF && units[last] != CR) --last;
    if (last < 0) {
        writeColumn += characters(0, count);
        writeAfterCr = 0;
        return;
    }
    // Line ends: LF, CR, and CR LF as one (also when a call ends between the two).
    uint32_t ends = 0;
    for (int32_t i = 0; i < last; ++i) ends += (units[i] == LF) | ((units[i] == CR) & (units[i + 1] != LF));
    ends += 1;
    // The CR that closed the previous call has already counted this line end.
    if (writeAfterCr && units[0] == LF) --ends;
    writeLine += ends;
    writeColumn = characters(last + 1, count);
    writeAfterCr = last == count - 1 && units[last] == CR;
}

// Returns how many opening units continue the subpart that subpartLength recorded at the end of
// the last call. If a four-byte lead was cut after 2 bytes, at most 2 more are taken here.
int32_t TextFile::subpartCarried(const char16_t* units, int32_t count) {
    int32_t n = 0;
    while (subpartLead != 0 && n < count && utf8::isEscape(units[n]) &&
           subpartTaken < utf8::sequenceLength(subpartLead) &&
           utf8::continues(subpartLead, subpartTaken, static_cast<uint8_t>(units[n]))) {
        ++subpartTaken;
        ++n;
    }
    // A call that held nothing but the subpart's next bytes leaves the rest of it to the next one.
    if (n < count || subpartTaken >= utf8::sequenceLength(subpartLead)) subpartLead = 0;
    return n;
}

// Counts the units from i that belong to one subpart, at least 1. A subpart reaching the end of
// the call unfinished is left in subpartLead and subpartTaken for subpartCarried.
int32_t TextFile::subpartLength(const char16_t* units, int32_t i, int32_t count) {
    const uint8_t lead = static_cast<uint8_t>(units[i]);
    const int length = utf8::sequenceLength(lead);
    int32_t n = 1;
    if (length < 2) return n;
    while (n < length && i + n < count && utf8::isEscape(units[i + n]) &&
           utf8::continues(lead, n, static_cast<uint8_t>(units[i + n])))
        ++n;
    // Cut by the end of the call: the next call may go on with it.
    if (n < length && i + n == count) {
        subpartLead = lead;
        subpartTaken = static_cast<uint8_t>(n);
    }
    return n;
}

void TextFile::noteWriteLoss(TextLoss& loss, const char16_t* units, int32_t index) {
    if (loss.count++ != 0) return;
    int64_t line = writeLine, column = writeColumn;
    for (int32_t i = 0; i < index; ++i) {
        char16_t u = units[i];
        if (u == LF) {
            // An LF after a CR adds no line; for the first unit, writeAfterCr tells what the
            // previous call ended with.
            if (!(i > 0 ? units[i - 1] == CR : writeAfterCr)) ++line;
            column = 0;
        } else if (u == CR) {
            ++line;
            column = 0;
        } else if (!(utf8::isLowSurrogate(u) && i > 0 && utf8::isHighSurrogate(units[i - 1]))) {
            ++column;
        }
    }
    loss.line = line;
    loss.column = column + 1;
}

void TextFile::writeText(const uint8_t* bytes, int32_t count) {
    if (!bytes || count <= 0) return;
    // These bytes bypass writeUnits, so the write position and the loss counts stay as they are.
    if (encoding == ENC_SJIS) {  // the system code page itself
        write(bytes, count);
        return;
    }
    // Every unit comes from at least one byte, so `count` units always hold the conversion.
    char16_t local[STACK_UNITS];
    char16_t* units = local;
    if (count > STACK_UNITS) {
        // If the allocation fails, the write is marked as failed and none of this text is written.
        units = textfile::allocateArray<char16_t>(static_cast<size_t>(count));
        if (!units) {
            markWriteFailed();
            return;
        }
    }
    int converted = cp932::toUtf16(reinterpret_cast<const char*>(bytes), count, units, count);
    if (converted > 0) writeUnits(units, converted);
    if (units != local) delete[] units;
}

// Call after the last text. The state is reset along with the closing bytes, so a second call adds
// nothing.
void TextFile::endWrite() {
    if (encoding == ENC_JIS) {
        if (g0 != SET_ASCII) {
            static const uint8_t ascii[] = {0x1B, 0x28, 0x42};
            write(ascii, 3);
            g0 = SET_ASCII;
        }
    } else if (encoding == ENC_UTF7) {
        if (utf7State != -1) {
            uint8_t tail[2];
            int32_t n = 0;
            // In states 1 and 2 bits are still waiting for a base64 character, which must precede
            // the closing hyphen.
            if (utf7State == 1 || utf7State == 2) tail[n++] = static_cast<uint8_t>(base64Char(utf7Bits));
            tail[n++] = '-';
            write(tail, n);
            utf7State = -1;
        }
    }
}
