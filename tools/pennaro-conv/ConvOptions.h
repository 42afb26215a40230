// The converter's command line: what to do, from which encoding to which, and where.
#pragma once

#include <cstddef>
#include <cstdio>

#include "textfile/Encoding.h"

constexpr int MODE_CONVERT = 0;
constexpr int MODE_GUESS = 1;
constexpr int MODE_HELP = 2;
constexpr int MODE_LIST = 3;

// What to do about a signature.
constexpr int SIGNATURE_DEFAULT = 0;  // UTF-16 and UTF-32 get theirs, UTF-8 and UTF-7 none
constexpr int SIGNATURE_ON = 1;       // --bom
constexpr int SIGNATURE_OFF = 2;      // --no-bom

struct ConvOptions {
    int mode;
    Encoding from;           // ENC_DETECT or an encoding
    Encoding to;             // never ENC_DETECT
    NewlineKind newline;     // NEWLINE_KEEP, NEWLINE_ASIS (TextTransfer.h) or a NewlineKind
    int signature;           // SIGNATURE_*
    bool strict;             // --strict: anything the conversion changes or loses is an error
    const char* output;      // null or "-": standard output
    char* const* inputs;     // the input names; "-" is standard input
    int inputCount;          // convert: 0 (standard input) or 1; guess: at least 1
};

// Fills `options` from the arguments after the program name. The inputs are moved, in their order,
// to the front of `argv`, which `options->inputs` then points at. On a usage error returns false and
// writes a one-line reason to `error`.
bool parseOptions(int argc, char** argv, ConvOptions* options, char* error, size_t errorSize);

// The usage text, as --help prints it.
void printUsage(FILE* to);
