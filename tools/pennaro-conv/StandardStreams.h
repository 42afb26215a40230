// Standard input, output and error as the converter relies on them.
#pragma once

// Puts a stand-in on each of the three standard descriptors that is closed, so that no file the
// converter opens takes its number. The stand-in refuses the stream's direction (standard input
// cannot be read, standard output and error cannot be written), so that using a stream that was
// closed fails as it should instead of reaching that file.
void guardStandardStreams();
