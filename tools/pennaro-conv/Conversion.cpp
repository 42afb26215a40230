#include "tools/pennaro-conv/Conversion.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "textfile/ByteUnits.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/EncodingNames.h"
#include "tools/pennaro-conv/InputSource.h"
#include "tools/pennaro-conv/LineEndScan.h"
#include "tools/pennaro-conv/OutputFile.h"
#include "tools/pennaro-conv/ShownName.h"
#include "tools/pennaro-conv/TextTransfer.h"

namespace {

// What the conversion of one text changed or could not keep.
struct Losses {
    TextLoss invalid{0, 0, 0};     // input not valid in its encoding
    TextLoss unmappable{0, 0, 0};  // characters without a form in the output encoding
    TextLoss nearForm{0, 0, 0};    // characters written as a near form
    int64_t lineEndsChanged = 0;   // line ends of another kind than the one -n keep wrote
    NewlineKind keptNewline = NEWLINE_LF;
    bool any() const { return invalid.count || unmappable.count || nearForm.count || lineEndsChanged; }
};

// Appends ", " between parts, then the printf-style `format`.
template <typename... Args>
void addPart(std::string& what, const char* format, Args... args) {
    char part[200];
    std::snprintf(part, sizeof part, format, args...);
    if (!what.empty()) what += ", ";
    what += part;
}

// One line on standard error about what the conversion of `name` changed or could not keep.
void reportLosses(const char* name, Encoding from, Encoding to, const Losses& l, bool strict) {
    std::string what;
    const char* plural[] = {"", "s"};
    if (l.invalid.count > 0)
        addPart(what, "%" PRId64 " invalid %s sequence%s (the first at %" PRId64 ":%" PRId64 ")", l.invalid.count,
                encodingName(from), plural[l.invalid.count != 1], l.invalid.line, l.invalid.column);
    if (l.unmappable.count > 0)
        addPart(what, "%" PRId64 " character%s with no form in %s (the first at %" PRId64 ":%" PRId64 ")",
                l.unmappable.count, plural[l.unmappable.count != 1], encodingName(to), l.unmappable.line,
                l.unmappable.column);
    if (l.nearForm.count > 0)
        addPart(what, "%" PRId64 " character%s written as a near form (the first at %" PRId64 ":%" PRId64 ")",
                l.nearForm.count, plural[l.nearForm.count != 1], l.nearForm.line, l.nearForm.column);
    if (l.lineEndsChanged > 0)
        addPart(what, "%" PRId64 " line end%s changed to %s", l.lineEndsChanged, plural[l.lineEndsChanged != 1],
                newlineName(l.keptNewline));
    std::fprintf(stderr, "pennaro-conv: %s: %s: %s\n", strict ? "error" : "warning", shownName(name).c_str(),
                 what.c_str());
}

bool wantsSignature(const ConvOptions& options) {
    if (options.signature != SIGNATURE_DEFAULT) return options.signature == SIGNATURE_ON;
    return options.to == ENC_UTF16LE || options.to == ENC_UTF16BE || options.to == ENC_UTF32LE ||
           options.to == ENC_UTF32BE;
}

}  // namespace

int runConversion(const ConvOptions& options) {
    InputSource input;
    if (!input.open(options.inputCount > 0 ? options.inputs[0] : nullptr, options.from)) return 1;
    const Encoding from = input.file.encoding;
    // Only a file can be read twice: then its line ends are counted by a pass of their own, which
    // runs beside the conversion.
    const bool counting = options.newline == NEWLINE_KEEP && input.rereadable();
    LineEndPass pass;
    LineEndCounts counts;
    if (counting) pass.start(input.path, from);
    OutputFile target;
    TextFile output;
    if (!target.open(output, options.output, options.strict)) return 1;
    // Output that can be started again need not wait for the count: the text is converted with the
    // line end of its first block, and converted again in the rare text whose first block misleads.
    const bool ahead = counting && target.restartable();
    if (counting && !ahead && !pass.result(&counts)) {
        reportFileError("read", input.shown, errno);
        return 1;
    }
    TransferPlan plan{options.to, wantsSignature(options), options.newline, settlesByteUnits(from, options.to)};
    TransferResult result;
    transferText(input.file, output, plan, counting && !ahead, counts.dominant(), &result);
    if (ahead && !result.stopped) {
        if (!pass.result(&counts)) {
            reportFileError("read", input.shown, errno);
            return 1;
        }
        if (counts.total() > 0 && counts.dominant() != result.written) {
            if (!target.restart(output)) return 1;
            input.file.beginRead(from);
            result = TransferResult{};
            transferText(input.file, output, plan, true, counts.dominant(), &result);
        }
    }
    if (result.stopped) {
        // The message names the output once it is closed.
        input.close();
        target.commit(output);
        return 1;
    }
    if (input.readFailed()) return 1;
    Losses losses;
    losses.invalid = input.file.invalidInput;
    // EBCDIC's reader does not count its bytes without a character: they count as invalid input here.
    if (from == ENC_EBCDIC && result.settled.count > 0) {
        if (losses.invalid.count == 0) {
            losses.invalid.line = result.settled.line;
            losses.invalid.column = result.settled.column;
        }
        losses.invalid.count += result.settled.count;
    }
    losses.unmappable = output.unmappable;
    losses.nearForm = output.nearForm;
    if (options.newline == NEWLINE_KEEP) {
        losses.keptNewline = result.written;
        losses.lineEndsChanged = result.lineEnds.total() - result.lineEnds.of(result.written);
    }
    // The input is closed before the output may replace it or be rewritten in place.
    input.close();
    if (losses.any()) reportLosses(input.shown, from, options.to, losses, options.strict);
    // Not committed, the output is dropped and the old one stays as it was.
    if (options.strict && losses.any()) return 1;
    return target.commit(output) ? 0 : 1;
}

int runGuess(const ConvOptions& options) {
    int status = 0;
    for (int i = 0; i < options.inputCount; ++i) {
        const char* name = options.inputs[i];
        InputSource input;
        if (!input.open(name, ENC_DETECT)) {
            status = 1;
            continue;
        }
        LineEndCounts counts;
        skipAllText(input.file, &counts);
        if (input.readFailed()) {
            status = 1;
            continue;
        }
        const TextFile& f = input.file;
        if (options.inputCount > 1) std::printf("%s: ", shownName(name).c_str());
        std::printf("%s %s\n", encodingName(f.encoding), counts.total() == 0 ? "none" : newlineName(counts.dominant()));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        reportFileError("write", "standard output", errno);
        status = 1;
    }
    return status;
}
