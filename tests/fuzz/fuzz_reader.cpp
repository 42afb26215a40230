// Arbitrary bytes read in every encoding and with detection, through the Unicode interface and the
// system-code-page one: each call yields whole characters, every character consumes input, the end
// stays the end, the newline counts add up, and a file read as exactly round-tripping is written
// back byte for byte (when it holds no CR, whose line ends the reader folds); runs read alike.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "textfile/Utf8.h"
#include "textfile/TextFile.h"

namespace {

void readThrough(const FuzzFile& file, FuzzFile& copy, Encoding e, size_t size, bool hasCr) {
    TextFile text;
    check(text.open(file.widePath(), 1, 0));
    text.beginRead(e);
    if (e == ENC_DETECT) check(text.encoding >= ENC_SJIS && text.encoding <= ENC_UTF32BE);
    else check(text.encoding == e);
    if (text.binary) check(e == ENC_DETECT && text.encoding == ENC_UTF8);
    std::vector<char16_t> units;
    char16_t u[2];
    size_t chars = 0, lfs = 0;
    for (;;) {
        int32_t n = text.readUnits(u);
        check(n >= 0 && n <= 2);
        if (n == 0) break;
        if (n == 2) check(utf8::isHighSurrogate(u[0]) && utf8::isLowSurrogate(u[1]));
        ++chars;
        check(chars <= size);  // every character takes at least one byte of the file
        if (n == 1 && u[0] == 0x0A) ++lfs;
        units.insert(units.end(), u, u + n);
    }
    check(text.readUnits(u) == 0);
    check(text.readUnits(u) == 0);
    check(static_cast<size_t>(text.crCount) + text.lfCount + text.crlfCount == lfs);
    check(text.invalidInput.count >= 0 && static_cast<size_t>(text.invalidInput.count) <= size);
    check((text.invalidInput.count == 0) == (text.invalidInput.line == 0));
    NewlineKind kind = text.dominantNewline();
    check(kind >= NEWLINE_CR && kind <= NEWLINE_CRLF);
    if (text.encoding == ENC_UTF8) check(text.exactRoundTrip);  // escape units give every byte back

    if (text.exactRoundTrip && !hasCr) {
        TextFile out;
        check(out.open(copy.widePath(), 0, 1));
        out.beginWrite(text.encoding, text.signatureRead);
        out.writeUnits(units.data(), static_cast<int32_t>(units.size()));
        out.endWrite();
        out.close();
        check(copy.get() == file.get());
    }

    // Runs of characters are the same characters with the same counts, in rooms too small for the
    // word-at-a-time loops and in rooms that take them.
    // Read again as asked the first time: a detected binary file keeps its CR bytes as characters,
    // the same bytes read as UTF-8 by choice do not.
    for (int32_t size : {5, 61}) {
        text.beginRead(e);
        std::vector<char16_t> run;
        char16_t room[61];
        for (int32_t n; (n = text.readRun(room, size)) > 0;) run.insert(run.end(), room, room + n);
        check(run == units);
        check(static_cast<size_t>(text.crCount) + text.lfCount + text.crlfCount == lfs);
    }

    // The system-code-page adapter gives as many characters.
    text.beginRead(e);
    uint8_t b[2];
    size_t again = 0;
    for (int32_t n; (n = text.readChar(b)) > 0;) {
        check(n <= 2);
        ++again;
    }
    check(again == chars);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file;
    static FuzzFile copy;
    file.put(data, size);
    bool hasCr = false;
    for (size_t i = 0; i < size; ++i) hasCr |= data[i] == 0x0D;
    for (Encoding e = ENC_DETECT; e <= ENC_EBCDIC; ++e) readThrough(file, copy, e, size, hasCr);
    return 0;
}
