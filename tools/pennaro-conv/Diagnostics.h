// The converter's one-line messages on standard error. Every name in them is shown by ShownName.h.
#pragma once

#include "textfile/FileBuffer.h"

// "pennaro-conv: cannot ACTION 'NAME': REASON", the reason from the errno value `error`.
void reportFileError(const char* action, const char* name, int error);
// The errno value of the first failure of `file` since it was opened (EIO when it gave none).
int failureOf(const FileBuffer& file);
