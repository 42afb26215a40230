// The program icon as PNG images, generated at build time from res/icon/.
#pragma once

#include <cstddef>

extern const unsigned char pennaroIcon16[];
extern const size_t pennaroIcon16Size;
extern const unsigned char pennaroIcon32[];
extern const size_t pennaroIcon32Size;
