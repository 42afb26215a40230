#include "tools/pennaro-conv/Conversion.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/core/files.h"
#include "textfile/ByteUnits.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/EncodingNames.h"
#include "tools/pennaro-conv/HeldText.h"
#include "tools/pennaro-conv/InputSource.h"
#include "tools/pennaro-conv/OutputFile.h"
#include "tools/pennaro-conv/TextTransfer.h"

namespace {

// Reads the whole input into `text`; the line ends as given, or the input's most frequent one.
// `lost` gets the reader's count of invalid input.
bool readInput(const ConvOptions& options, HeldText& text, NewlineKind* newline, Encoding* from, TextLoss* lost) {
    const char* name = options.inputCount > 0 ? options.inputs[0] : nullptr;
    TextFile input;
    if (!openInput(input, name)) return false;
    input.beginRead(options.from);
    // No encoding gives more units than the file has bytes, nor UTF-16 and UTF-32 more than half as
    // many; reserving that many at once saves regrowing.
    uint32_t size = input.size();
    bool wide = input.encoding == ENC_UTF16LE || input.encoding == ENC_UTF16BE || input.encoding == ENC_UTF32LE ||
                input.encoding == ENC_UTF32BE;
    if (size != INVALID_FILE_SIZE && !text.reserve((wide ? size / 2 + 1 : size) + 16)) {
        reportFileError("hold the text of", inputDisplayName(name), ENOMEM);
        return false;
    }
    if (!readAllText(input, text)) {
        reportFileError("hold the text of", inputDisplayName(name), ENOMEM);
        return false;
    }
    if (inputReadFailed(input, name)) return false;
    *newline = options.newline == NEWLINE_KEEP ? input.dominantNewline() : options.newline;
    *from = input.encoding;
    *lost = input.invalidInput;
    return true;
}

// Byte units become U+FFFD between two different encodings: read from Shift-JIS they were counted
// by the reader already, into Shift-JIS or EBCDIC the writer counts the U+FFFD it cannot hold.
// EBCDIC's reader does not count its bytes without a character, so they are counted here as
// invalid input.
void settleText(HeldText& text, Encoding from, Encoding to, TextLoss* invalid) {
    if (!settlesByteUnits(from, to)) return;
    // The Shift-JIS and ISO-2022-JP readers count every byte unit they make as invalid input: none
    // counted, none there.
    if ((from == ENC_SJIS || from == ENC_JIS) && invalid->count == 0) return;
    UnitPosition at;
    TextLoss settled{0, 0, 0};
    settleByteUnits(text.units, text.length, 0xFFFD, at, settled);
    if (from != ENC_EBCDIC || settled.count == 0) return;
    if (invalid->count == 0) {
        invalid->line = settled.line;
        invalid->column = settled.column;
    }
    invalid->count += settled.count;
}

// One line on standard error about what the conversion of `name` could not keep.
void reportLosses(const char* name, Encoding from, const TextLoss& invalid, Encoding to, const TextLoss& unmappable,
                  bool strict) {
    char what[320];
    int n = 0;
    if (invalid.count > 0)
        n += std::snprintf(what + n, sizeof what - static_cast<size_t>(n),
                           "%" PRId64 " invalid %s sequence%s (the first at %" PRId64 ":%" PRId64 ")", invalid.count,
                           encodingName(from), invalid.count == 1 ? "" : "s", invalid.line, invalid.column);
    if (unmappable.count > 0 && n < static_cast<int>(sizeof what))
        n += std::snprintf(what + n, sizeof what - static_cast<size_t>(n),
                           "%s%" PRId64 " character%s with no form in %s (the first at %" PRId64 ":%" PRId64 ")",
                           n ? ", " : "", unmappable.count, unmappable.count == 1 ? "" : "s", encodingName(to),
                           unmappable.line, unmappable.column);
    std::fprintf(stderr, "pennaro-conv: %s: %s: %s\n", strict ? "error" : "warning", name, what);
}

}  // namespace

int runConversion(const ConvOptions& options) {
    HeldText text;
    NewlineKind newline;
    Encoding from;
    TextLoss invalid;
    if (!readInput(options, text, &newline, &from, &invalid)) return 1;
    const char* inputName = inputDisplayName(options.inputCount > 0 ? options.inputs[0] : nullptr);
    const TextLoss none{0, 0, 0};
    settleText(text, from, options.to, &invalid);
    if (options.strict && invalid.count > 0) {
        reportLosses(inputName, from, invalid, options.to, none, true);
        return 1;
    }
    // The input is closed by now, so the output may replace it.
    OutputFile target;
    TextFile output;
    if (!target.open(output, options.output)) return 1;
    if (options.noSignature) output.beginWrite(options.to, false);
    else output.beginWrite(options.to);
    if (!writeAllText(output, text, newline)) {
        bool toStandardOutput = !options.output || std::strcmp(options.output, "-") == 0;
        reportFileError("write", toStandardOutput ? "standard output" : options.output, ENOMEM);
        return 1;
    }
    output.endWrite();
    if (invalid.count > 0 || output.unmappable.count > 0)
        reportLosses(inputName, from, invalid, options.to, output.unmappable, options.strict);
    // Not committed, the output is dropped and the old one stays as it was.
    if (options.strict && output.unmappable.count > 0) return 1;
    return target.commit(output) ? 0 : 1;
}

int runGuess(const ConvOptions& options) {
    int status = 0;
    for (int i = 0; i < options.inputCount; ++i) {
        const char* name = options.inputs[i];
        TextFile input;
        if (!openInput(input, name)) {
            status = 1;
            continue;
        }
        input.beginRead(ENC_DETECT);
        skipAllText(input);
        if (inputReadFailed(input, name)) {
            status = 1;
            continue;
        }
        if (options.inputCount > 1) std::printf("%s: ", name);
        std::printf("%s %s\n", encodingName(input.encoding), newlineName(input.dominantNewline()));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        reportFileError("write", "standard output", errno);
        status = 1;
    }
    return status;
}
