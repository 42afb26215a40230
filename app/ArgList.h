// The arguments of a command line, split at blanks, each in its own local-heap string.
#pragma once

#include "platform/core/wintypes.h"

struct ArgList {
    int32_t count;
    LPWSTR* items;  // `count` strings; null when there are none
};

// Splits `cmdLine` at blanks (U+0020 only). A double quote that starts an argument groups the units up to
// the next double quote. False only when memory ran out; the list is then empty.
bool splitCommandLine(ArgList* args, LPCWSTR cmdLine);
// Frees each string and then the array; null pointers are ignored.
void freeArgList(int32_t count, LPWSTR* items);
