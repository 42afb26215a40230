/*
 * Sorts the arguments into files, switches and the first unknown option in one pass; it only
 * records them, and acting on help, version or refused is left to the caller.
 */
#include "shell/StartOptions.h"

#include <cstring>

StartOptions parseStartOptions(int argc, const char* const* argv) {
    StartOptions o;
    bool optionsEnd = false;
    // Starts at index 0, so the program's name must already be gone from argv, or it would count
    // as a file.
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        if (!a || !a[0]) continue;
        if (optionsEnd || a[0] != '-') {
            o.files.emplace_back(a);
        } else if (std::strcmp(a, "--") == 0) {
            optionsEnd = true;
        } else if (std::strcmp(a, "--new-window") == 0) {
            o.newWindow = true;
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            o.help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            o.version = true;
        } else if (o.refused.empty()) {
            // Only the first unknown option is kept: "-x -y a" gives refused "-x" and the file
            // "a". A lone "-" is refused too.
            o.refused = a;
        }
    }
    return o;
}

const char* usageText() {
    return "Usage: pennaro [--new-window] [--] [FILE...]\n"
           "Edit plain text files. A running copy of the program opens the files itself, each in a\n"
           "window of its own.\n"
           "\n"
           "  --new-window  open a new empty window (in the running copy, if there is one)\n"
           "  --help        show this text and exit\n"
           "  --version     show the version and exit\n"
           "  --            every argument after this is a file\n"
           "\n"
           "Exit status: 0 when every file opened, 1 when one could not be opened (the reason is on\n"
           "standard error), 2 for an unknown option.\n";
}
