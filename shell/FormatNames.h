// The encodings of 開き直す in menu order, and the names of formats as the status bar shows them.
#pragma once

#include <QString>
#include <cstdint>

#include "storage/DocumentFormat.h"

struct ReopenEncoding {
    Encoding encoding;
    const char* name;
};
extern const ReopenEncoding reopenEncodings[];
extern const int32_t reopenEncodingCount;

// "Shift_JIS", "UTF-8 BOM", ... and "CRLF", "LF", "CR".
QString formatName(Encoding e, bool signature);
QString lineEndText(LineEnd end);
