// File names and other arguments as the converter's messages show them: a name that holds control
// characters or bytes that are not UTF-8 is quoted the way the shell and coreutils write it
// ('a'$'\033''b'), so that it cannot drive the terminal that shows the message.
#pragma once

#include <string>

// True when `name` holds a C0 or C1 control character, DEL, or a byte that is not part of UTF-8.
bool needsEscapes(const char* name);
// `name` for a message: in single quotes, or, when needsEscapes, quoted shell-style with $'...'
// escapes for its control characters and stray bytes.
std::string quotedName(const char* name);
// `name` for a message that shows plain names without quotes: `name` itself unless needsEscapes.
std::string shownName(const char* name);
