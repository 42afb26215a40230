// Opening the files named on the program's command line.
#pragma once

#include "platform/core/wintypes.h"

class App;

// Opens what the command line names: the whole line when it is one existing file, otherwise each argument
// that does not start with '-'. The first file becomes the document; each later one goes to a new
// process of the program.
void openCommandLineFiles(App& app, LPCWSTR cmdLine);
// True when the path's attributes can be read and are not exactly those of a plain folder.
bool fileExists(LPCWSTR path);
