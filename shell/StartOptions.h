// The program's command line once Qt has taken its own options out: the files to open, --new-window
// (the desktop entry's action), --help and --version. Any other argument starting with '-' is refused;
// after "--" every argument is a file.
#pragma once

#include <string>
#include <vector>

struct StartOptions {
    std::vector<std::string> files;  // native bytes as given (relative names too)
    bool newWindow = false;
    bool help = false;
    bool version = false;
    std::string refused;  // the first option not known; the start then ends with usage()
};

StartOptions parseStartOptions(int argc, const char* const* argv);
// The text of --help.
const char* usageText();
