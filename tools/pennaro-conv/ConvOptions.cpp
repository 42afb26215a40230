/*
 * Turns the command line into a ConvOptions record and holds the usage text. One pass over the
 * arguments sorts each into input, flag or option with a value, starting from defaults that
 * convert to UTF-8. Errors within a single argument end the pass at once, while conflicts between
 * mode, options and number of inputs are judged after it, so the order of the arguments does not
 * matter to them. The record points into argv and copies no strings, so argv must outlive it.
 */
#include "tools/pennaro-conv/ConvOptions.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "tools/pennaro-conv/EncodingNames.h"

namespace {

const char USAGE[] =
    "usage: pennaro-conv [-f FROM] [-t TO] [-n NEWLINE] [--no-bom] [--strict] [-o OUTPUT] [INPUT]\n"
    "       pennaro-conv --guess INPUT...\n"
    "       pennaro-conv --help\n"
    "\n"
    "Converts INPUT (default or '-': standard input) to OUTPUT (default or '-': standard output).\n"
    "  -f FROM     detect (the default), sjis, eucjp, jis, utf16le, utf16be, utf7, utf8,\n"
    "              utf32le, utf32be or ebcdic\n"
    "  -t TO       one of the encodings above except detect; default utf8\n"
    "  -n NEWLINE  keep (the default: the input's most frequent line end), crlf, lf or cr\n"
    "  --no-bom    write no byte-order mark (utf8, utf16*, utf32*)\n"
    "  --strict    fail instead of warning when the input holds bytes that are not valid in FROM\n"
    "              or characters that TO has no form for; OUTPUT is then left as it was\n"
    "  -o OUTPUT   replaced only once the whole conversion has succeeded\n"
    "  --guess     print the detected encoding and newline of each INPUT, as 'sjis crlf'\n"
    "\n"
    "Every character goes through Unicode. Invalid input of utf8 is kept as its bytes when TO is\n"
    "utf8 and becomes U+FFFD or '?' otherwise, as do characters TO has no form for; a warning on\n"
    "standard error then tells how many there were and the line:column of the first.\n"
    "\n"
    "Exit status: 0 success (also with warnings), 1 a file could not be read or written or, with\n"
    "--strict, the text could not be converted exactly, 2 a usage error.\n";

// Writes the reason for a usage error, `format` with `arg` for its %s; returns false.
bool fail(char* error, size_t errorSize, const char* format, const char* arg = "") {
    // A reason longer than errorSize is cut but still terminated. A format without %s leaves `arg`
    // unused.
    std::snprintf(error, errorSize, format, arg);
    return false;
}

}  // namespace

void printUsage(FILE* to) { std::fputs(USAGE, to); }

bool parseOptions(int argc, char** argv, ConvOptions* options, char* error, size_t errorSize) {
    *options = ConvOptions{MODE_CONVERT, ENC_DETECT, ENC_UTF8, NEWLINE_KEEP, false, false, nullptr, nullptr, 0};
    bool conversionOption = false;
    bool optionsEnded = false;
    int inputCount = 0;  // the inputs seen so far, moved in order to the front of argv
    for (int i = 0; i < argc; ++i) {
        char* arg = argv[i];
        // A lone '-' is an input, and after '--' so is a name such as '-x'. An empty argument also
        // lands here.
        if (optionsEnded || arg[0] != '-' || arg[1] == 0) {
            // Only slots up to i change, so the arguments still to be read stay in place. With
            // {"-t", "sjis", "a"} at i = 2 the result is {"a", "-t", "sjis"}.
            std::rotate(argv + inputCount, argv + i, argv + i + 1);
            ++inputCount;
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Later arguments are not looked at, and `inputs` stays null, but an error in an
            // earlier argument has already won.
            options->mode = MODE_HELP;
            return true;
        }
        if (std::strcmp(arg, "--guess") == 0) {
            options->mode = MODE_GUESS;
            continue;
        }
        if (std::strcmp(arg, "--no-bom") == 0) {
            options->noSignature = true;
            conversionOption = true;
            continue;
        }
        if (std::strcmp(arg, "--strict") == 0) {
            options->strict = true;
            conversionOption = true;
            continue;
        }
        bool takesValue = std::strcmp(arg, "-f") == 0 || std::strcmp(arg, "-t") == 0 || std::strcmp(arg, "-n") == 0 ||
                          std::strcmp(arg, "-o") == 0;
        if (!takesValue) return fail(error, errorSize, "unknown option '%s'", arg);
        if (i + 1 >= argc) return fail(error, errorSize, "missing value after '%s'", arg);
        // The value is taken whatever it looks like: '-o --strict' names an output '--strict'.
        // Advancing i keeps the loop from reading it again as an argument.
        const char* value = argv[++i];
        conversionOption = true;
        // Only the four options tested above get here, so the second character tells them apart
        // and the default is '-o'.
        switch (arg[1]) {
            case 'f':
                if (!encodingFromName(value, true, &options->from)) return fail(error, errorSize, "unknown encoding '%s'", value);
                break;
            case 't':
                if (!encodingFromName(value, false, &options->to)) return fail(error, errorSize, "unknown encoding '%s'", value);
                break;
            case 'n':
                if (strcasecmp(value, "keep") == 0) {
                    options->newline = NEWLINE_KEEP;
                } else if (!newlineFromName(value, &options->newline)) {
                    return fail(error, errorSize, "unknown newline '%s'", value);
                }
                break;
            default: options->output = value; break;
        }
    }
    // Set only now that the last rotation is done; after a usage error inside the loop they keep
    // their defaults.
    options->inputs = argv;
    options->inputCount = inputCount;
    if (options->mode == MODE_GUESS) {
        if (conversionOption) return fail(error, errorSize, "--guess takes no conversion options");
        if (inputCount == 0) return fail(error, errorSize, "--guess needs at least one input");
    } else if (inputCount > 1) {
        // The inputs are at the front by now, so argv[1] is the first one too many: 'a b c'
        // reports 'b'.
        return fail(error, errorSize, "more than one input: '%s'", argv[1]);
    }
    return true;
}
