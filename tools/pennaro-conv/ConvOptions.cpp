/*
 * Turns the command line into a ConvOptions and holds the usage text. One pass over the arguments
 * records each option and gathers the inputs at the front of argv; the rules that depend on
 * several options together are checked only after that pass, so the order of the arguments does
 * not matter to them. A usage error leaves its message in the caller's buffer and gives false.
 */
#include "tools/pennaro-conv/ConvOptions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "tools/pennaro-conv/EncodingNames.h"
#include "tools/pennaro-conv/ShownName.h"
#include "tools/pennaro-conv/TextTransfer.h"

namespace {

// The defaults named here are the ones parseOptions assigns at its start (detect, utf8, keep), so
// a change to either belongs in both.
const char USAGE[] =
    "usage: pennaro-conv [-f FROM] [-t TO] [-n NEWLINE] [--bom|--no-bom] [--strict] [-o OUTPUT] [INPUT]\n"
    "       pennaro-conv --guess INPUT...\n"
    "       pennaro-conv --list | --help\n"
    "\n"
    "Converts INPUT (default or '-': standard input) to OUTPUT (default or '-': standard output),\n"
    "as a stream: any size of text in the same small memory.\n"
    "  -f FROM     detect (the default), or an encoding: sjis, eucjp, jis, utf8, utf16le, utf16be,\n"
    "              utf32le, utf32be, utf7, ebcdic, or any name --list shows (shift_jis, cp932,\n"
    "              euc-jp, iso-2022-jp, utf-8, ...), in any case, with '-' and '_' alike. A stream\n"
    "              is detected from its start (64 KB, more while it is plain ASCII)\n"
    "  -t TO       an encoding as for -f, not detect; default utf8\n"
    "  -n NEWLINE  keep (the default): every line end as the input's most frequent one, counted\n"
    "              over the whole file when INPUT is a regular file; a stream cannot be read twice,\n"
    "              so there the first block of text decides (or its first line end when the block\n"
    "              has none). asis: every line end as it is. crlf, lf or cr: every line end so.\n"
    "  --bom       start with a byte-order mark: UTF-8 gets none unless asked (UTF-7: U+FEFF)\n"
    "  --no-bom    no byte-order mark, also for UTF-16 and UTF-32, which have one by default\n"
    "  --strict    fail when the text cannot be kept exactly: bytes not valid in FROM, characters\n"
    "              TO has no form for or only a near form for, line ends that -n keep changed;\n"
    "              then OUTPUT is left as it was and standard output gets nothing\n"
    "  -o OUTPUT   replaced only once the whole conversion has succeeded; a file with more than\n"
    "              one hard link is rewritten in place, so that every link keeps the new text\n"
    "  --guess     print the detected encoding and newline of each INPUT, as 'sjis crlf' ('none'\n"
    "              for a text without line ends)\n"
    "  --list      print every encoding with the names it is known by\n"
    "\n"
    "Every character goes through Unicode. Invalid input of utf8 is kept as its bytes when TO is\n"
    "utf8 and becomes U+FFFD or '?' otherwise, as do characters TO has no form for. The seven\n"
    "characters that Shift-JIS, EUC-JP and ISO-2022-JP write as a near form (U+00A2, U+00A3,\n"
    "U+00AC, U+2016, U+2212, U+301C, U+2014: read back, they become other characters) are counted,\n"
    "and so are the line ends -n keep changed: a warning on standard error tells how many there\n"
    "were and the line:column of the first. An empty input gives an empty output.\n"
    "\n"
    "Exit status: 0 success (also with warnings), 1 a file could not be read or written or, with\n"
    "--strict, the text could not be converted exactly, 2 a usage error.\n";

// Writes the reason for a usage error, `format` with `arg` quoted for its %s; returns false.
bool fail(char* error, size_t errorSize, const char* format, const char* arg = "") {
    // The format must hold at most one %s; one without any simply ignores the argument. A message
    // longer than the buffer is cut to fit.
    std::snprintf(error, errorSize, format, quotedName(arg).c_str());
    return false;
}

}  // namespace

void printUsage(FILE* to) { std::fputs(USAGE, to); }

// Expects argv without the program name, since index 0 is already read as an argument. It reorders
// argv, and the result points into it, so argv must outlive the options. After a failure, the
// options may be partly filled in.
bool parseOptions(int argc, char** argv, ConvOptions* options, char* error, size_t errorSize) {
    *options =
        ConvOptions{MODE_CONVERT, ENC_DETECT, ENC_UTF8, NEWLINE_KEEP, SIGNATURE_DEFAULT, false, nullptr, nullptr, 0};
    // Set by any option that only a conversion uses, even when it restates a default, so that
    // '--guess -n keep' is refused too.
    bool conversionOption = false;
    bool optionsEnded = false;
    bool list = false;
    int inputCount = 0;  // the inputs seen so far, moved in order to the front of argv
    for (int i = 0; i < argc; ++i) {
        char* arg = argv[i];
        // A lone '-' counts as an input, as does an empty argument, and so does everything after
        // '--'.
        if (optionsEnded || arg[0] != '-' || arg[1] == 0) {
            // Moves this input down behind the earlier ones and shifts the options between them up
            // by one: {a, --strict, b} becomes {a, b, --strict}. Slots after i are untouched, so
            // the loop still meets each remaining argument once.
            std::rotate(argv + inputCount, argv + i, argv + i + 1);
            ++inputCount;
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Returns at once, so nothing after --help is checked, but a wrong option before it
            // has already failed.
            options->mode = MODE_HELP;
            return true;
        }
        if (std::strcmp(arg, "--list") == 0) {
            // Kept apart from the mode so that --list together with --guess is noticed below in
            // whichever order they come.
            list = true;
            continue;
        }
        if (std::strcmp(arg, "--guess") == 0) {
            options->mode = MODE_GUESS;
            continue;
        }
        if (std::strcmp(arg, "--bom") == 0 || std::strcmp(arg, "--no-bom") == 0) {
            // The third character tells them apart: 'b' in --bom, 'n' in --no-bom. Repeating the
            // same one is accepted; only the opposite one fails.
            int wanted = arg[2] == 'b' ? SIGNATURE_ON : SIGNATURE_OFF;
            if (options->signature != SIGNATURE_DEFAULT && options->signature != wanted)
                return fail(error, errorSize, "--bom and --no-bom together");
            options->signature = wanted;
            conversionOption = true;
            continue;
        }
        if (std::strcmp(arg, "--strict") == 0) {
            options->strict = true;
            conversionOption = true;
            continue;
        }
        // The match is exact, so a value must be an argument of its own: '-fsjis' is an unknown
        // option.
        bool takesValue = std::strcmp(arg, "-f") == 0 || std::strcmp(arg, "-t") == 0 || std::strcmp(arg, "-n") == 0 ||
                          std::strcmp(arg, "-o") == 0;
        if (!takesValue) return fail(error, errorSize, "unknown option %s", arg);
        if (i + 1 >= argc) return fail(error, errorSize, "missing value after %s", arg);
        // The next argument is taken whatever it looks like, so '-o -' works and '-o --strict'
        // names a file. Advancing i also keeps the value from being counted as an input.
        const char* value = argv[++i];
        conversionOption = true;
        // Only f, t, n or o can get here, so the default case is -o. When one of them is repeated,
        // the last value wins.
        switch (arg[1]) {
            case 'f':
                if (!encodingFromName(value, true, &options->from))
                    return fail(error, errorSize, "unknown encoding %s (--list shows the names)", value);
                break;
            case 't':
                if (!encodingFromName(value, false, &options->to))
                    return fail(error, errorSize, "unknown encoding %s (--list shows the names)", value);
                break;
            case 'n':
                // keep and asis are policies rather than line ends, so they are handled here
                // before newlineFromName is asked.
                if (strcasecmp(value, "keep") == 0) {
                    options->newline = NEWLINE_KEEP;
                } else if (strcasecmp(value, "asis") == 0) {
                    options->newline = NEWLINE_ASIS;
                } else if (!newlineFromName(value, &options->newline)) {
                    return fail(error, errorSize, "unknown newline %s", value);
                }
                break;
            default: options->output = value; break;
        }
    }
    // Only the first inputCount entries are inputs; the options and their values follow them. With
    // a count of 0, argv[0] may still be an option, so readers must go by the count.
    options->inputs = argv;
    options->inputCount = inputCount;
    if (list) {
        // At this point a mode other than MODE_CONVERT can only mean --guess, as --help has
        // already returned.
        if (conversionOption || inputCount > 0 || options->mode != MODE_CONVERT)
            return fail(error, errorSize, "--list takes no other options");
        options->mode = MODE_LIST;
        return true;
    }
    if (options->mode == MODE_GUESS) {
        if (conversionOption) return fail(error, errorSize, "--guess takes no conversion options");
        if (inputCount == 0) return fail(error, errorSize, "--guess needs at least one input");
    } else if (inputCount > 1) {
        // The inputs now stand first, so argv[1] is the second of them: 'a -t utf8 b' reports b.
        // Having none is no error here, because a conversion then reads standard input.
        return fail(error, errorSize, "more than one input: %s", argv[1]);
    }
    // Checked last because -t may follow --bom, and only the final target counts. In guess mode
    // the signature is still the default, so this test does not apply there.
    if (options->signature == SIGNATURE_ON && !encodingHasSignature(options->to))
        return fail(error, errorSize, "--bom: %s has no byte-order mark", encodingName(options->to));
    return true;
}
