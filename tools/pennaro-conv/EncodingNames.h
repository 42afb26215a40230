// The names by which the converter's command line and its --guess output call encodings and newlines.
#pragma once

#include "textfile/Encoding.h"

// Finds the encoding called `name`, in any case; `detect` is accepted only when `allowDetect` is set.
bool encodingFromName(const char* name, bool allowDetect, Encoding* out);
// The name of an encoding from ENC_SJIS to ENC_EBCDIC, or "detect"; "?" for any other value.
const char* encodingName(Encoding e);
// True for the encodings whose output starts with a byte-order mark.
bool encodingHasSignature(Encoding e);

// Finds the newline called `name` (crlf, lf, cr), in any case.
bool newlineFromName(const char* name, NewlineKind* out);
const char* newlineName(NewlineKind n);
