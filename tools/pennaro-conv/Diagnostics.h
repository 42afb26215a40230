// The converter's one-line error messages on standard error.
#pragma once

// "pennaro-conv: cannot ACTION 'NAME': REASON", the reason from the errno value `error`.
void reportFileError(const char* action, const char* name, int error);
// "pennaro-conv: MESSAGE".
void reportError(const char* message);
