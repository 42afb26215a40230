// The file dialogs and the handing of a file to a new process of the program.
#pragma once

#include "platform/ui/ui.h"

// The name of the environment variable through which a process started by `launchInstance` learns that it
// is to open its file in a window of its own instead of bringing the running copy to the front.
#define PENNARO_HANDED_ON_VARIABLE "PENNARO_HANDED_ON"

// Starts a new process of the program's own executable with `path` as its whole command line.
void launchInstance(LPCWSTR path);
// The open and save dialogs: those of the optional dialog library when it is installed, else the system's.
BOOL runOpenDialog(OPENFILENAMEW* ofn);
BOOL runSaveDialog(OPENFILENAMEW* ofn);
// True (once) when this process was started by `launchInstance`; the mark is taken away on the first call.
bool takeHandedOnMark();
