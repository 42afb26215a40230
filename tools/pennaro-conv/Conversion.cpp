#include "tools/pennaro-conv/Conversion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/files.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/EncodingNames.h"
#include "tools/pennaro-conv/HeldText.h"
#include "tools/pennaro-conv/InputSource.h"
#include "tools/pennaro-conv/OutputFile.h"
#include "tools/pennaro-conv/TextTransfer.h"

namespace {

// Reads the whole input into `text`; the line ends as given, or the input's most frequent one.
bool readInput(const ConvOptions& options, HeldText& text, NewlineKind* newline) {
    const char* name = options.inputCount > 0 ? options.inputs[0] : nullptr;
    TextFile input;
    if (!openInput(input, name)) return false;
    // The held text is never longer than the file; reserving that much at once saves regrowing.
    DWORD size = input.size();
    if (size != INVALID_FILE_SIZE && !text.reserve(size + 16)) {
        reportFileError("hold the text of", inputDisplayName(name), ENOMEM);
        return false;
    }
    input.beginRead(options.from);
    if (!readAllText(input, text)) {
        reportFileError("hold the text of", inputDisplayName(name), ENOMEM);
        return false;
    }
    if (inputReadFailed(input, name)) return false;
    *newline = options.newline == NEWLINE_KEEP ? input.dominantNewline() : options.newline;
    return true;
}

}  // namespace

int runConversion(const ConvOptions& options) {
    HeldText text;
    NewlineKind newline;
    if (!readInput(options, text, &newline)) return 1;
    // The input is closed by now, so the output may replace it.
    OutputFile target;
    TextFile output;
    if (!target.open(output, options.output)) return 1;
    output.beginWrite(options.to);
    // The signature is still in the file buffer: dropping the buffered bytes drops it.
    if (options.noSignature && encodingHasSignature(options.to)) output.pos = 0;
    if (!writeAllText(output, text, newline)) {
        bool toStandardOutput = !options.output || std::strcmp(options.output, "-") == 0;
        reportFileError("write", toStandardOutput ? "standard output" : options.output, ENOMEM);
        return 1;
    }
    output.endWrite();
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
