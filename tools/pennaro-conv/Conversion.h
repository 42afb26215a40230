// The two things the converter does: convert one input, or guess the encoding of each input.
#pragma once

#include "tools/pennaro-conv/ConvOptions.h"

// Both return the exit status: 0 on success, 1 when a file could not be read or written.
int runConversion(const ConvOptions& options);
int runGuess(const ConvOptions& options);
