// pennaro-conv: converts Japanese text files between the encodings of the editor's text-file layer.
#include <cerrno>
#include <cstdio>

#include "tools/pennaro-conv/ConvOptions.h"
#include "tools/pennaro-conv/Conversion.h"
#include "tools/pennaro-conv/Diagnostics.h"
#include "tools/pennaro-conv/EncodingNames.h"
#include "tools/pennaro-conv/StandardStreams.h"
#include "tools/pennaro-conv/TempFile.h"

// Returns 2 when the options do not parse, 1 when the help or list text cannot be written, and
// otherwise what the chosen run returns.
int main(int argc, char** argv) {
    guardStandardStreams();
    // Set up before a run starts, so that a signal during it finds the removal in place.
    removeTempFilesOnSignal();
    ConvOptions options;
    char error[512];
    if (!parseOptions(argc - 1, argv + 1, &options, error, sizeof error)) {
        std::fprintf(stderr, "pennaro-conv: %s\n", error);
        printUsage(stderr);
        return 2;
    }
    if (options.mode == MODE_HELP || options.mode == MODE_LIST) {
        if (options.mode == MODE_HELP)
            printUsage(stdout);
        else
            printEncodingList(stdout);
        // Output is buffered, so a full disk may show only at this flush.
        if (std::fflush(stdout) != 0) {
            reportFileError("write", "standard output", errno);
            return 1;
        }
        return 0;
    }
    return options.mode == MODE_GUESS ? runGuess(options) : runConversion(options);
}
