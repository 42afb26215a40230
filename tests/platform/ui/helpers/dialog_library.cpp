// Stands in for the optional file dialog library: each call answers with a fixed path.
#include <cstdint>

extern "C" int gsGetOpenFileName(void*) { return 41; }
extern "C" int gsGetSaveFileName(void*) { return 42; }
