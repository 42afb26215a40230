// Arbitrary bytes read in every encoding and with detection: each call yields 0, 1 or 2 bytes,
// every character consumes input, the end stays the end, and the newline counts add up.
#include <cstddef>
#include <cstdint>

#include "FuzzFile.h"
#include "textfile/TextFile.h"

namespace {

void readThrough(const FuzzFile& file, Encoding e, size_t size) {
    TextFile text;
    check(text.open(file.widePath(), 1, 0));
    text.beginRead(e);
    if (e == ENC_DETECT) check(text.encoding >= ENC_SJIS && text.encoding <= ENC_UTF32BE);
    else check(text.encoding == e);
    BYTE out[2];
    size_t chars = 0, lfs = 0;
    for (;;) {
        int32_t n = text.readChar(out);
        check(n >= 0 && n <= 2);
        if (n == 0) break;
        ++chars;
        check(chars <= size);  // every character takes at least one byte of the file
        if (n == 1 && out[0] == 0x0A) ++lfs;
        check(text.crCount >= 0 && text.lfCount >= 0 && text.crlfCount >= 0);
    }
    check(text.readChar(out) == 0);
    check(text.readChar(out) == 0);
    check(static_cast<size_t>(text.crCount) + text.lfCount + text.crlfCount == lfs);
    NewlineKind kind = text.dominantNewline();
    check(kind >= NEWLINE_CR && kind <= NEWLINE_CRLF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file;
    file.put(data, size);
    for (Encoding e = ENC_DETECT; e <= ENC_EBCDIC; ++e) readThrough(file, e, size);
    return 0;
}
