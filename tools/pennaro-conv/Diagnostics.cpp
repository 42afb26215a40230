#include "tools/pennaro-conv/Diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/files.h"

void reportFileError(const char* action, const char* name, int error) {
    std::fprintf(stderr, "pennaro-conv: cannot %s '%s': %s\n", action, name, std::strerror(error));
}

void reportError(const char* message) { std::fprintf(stderr, "pennaro-conv: %s\n", message); }

