// The life of the process: start-up, the message loop and the end on an unrecoverable error.
#pragma once

#include "platform/ui/ui.h"

class App;

// The whole life of the process after the platform is set up; the result is the exit code.
int pennaroMain();
// Creates and shows the main window and opens the files named on the command line. False only when the
// main window cannot be created.
bool initInstance(App& app, HINSTANCE instance, LPCWSTR cmdLine, int showCommand);
// Dispatches messages, offering keys to the accelerators first, until WM_QUIT; returns its wParam.
int runMessageLoop(App& app);
// Shows the error in a box above every window and ends the process with exit code 1.
[[noreturn]] void fatalError(LPCWSTR sourceFile, int32_t line, int32_t errorNumber);
