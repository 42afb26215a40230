/*
 * Writes file failures to standard error from an errno value the caller passes in, so nothing here
 * reads errno itself.
 */
#include "tools/pennaro-conv/Diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/pennaro-conv/ShownName.h"

void reportFileError(const char* action, const char* name, int error) {
    std::fprintf(stderr, "pennaro-conv: cannot %s %s: %s\n", action, quotedName(name).c_str(), std::strerror(error));
}

int failureOf(const FileBuffer& file) { return file.failure() != 0 ? file.failure() : EIO; }
