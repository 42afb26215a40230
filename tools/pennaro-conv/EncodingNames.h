// The names by which the converter's command line and its --guess output call encodings and newlines.
#pragma once

#include <cstdio>

#include "textfile/Encoding.h"

// Finds the encoding called `name`: its short name or one of its aliases (the IANA, WHATWG and iconv
// names), in any case and with '-' and '_' taken alike; `detect` is accepted only when `allowDetect`
// is set.
bool encodingFromName(const char* name, bool allowDetect, Encoding* out);
// The short name of an encoding from ENC_SJIS to ENC_EBCDIC, or "detect"; "?" for any other value.
const char* encodingName(Encoding e);
// True for the encodings that can start with a byte-order mark (UTF-7: U+FEFF as its first character).
bool encodingHasSignature(Encoding e);
// The lines of --list: each encoding's short name, what it is, and every name it is known by.
void printEncodingList(FILE* to);

// Finds the newline called `name` (crlf, lf, cr), in any case.
bool newlineFromName(const char* name, NewlineKind* out);
const char* newlineName(NewlineKind n);
