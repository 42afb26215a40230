// Byte units: Shift-JIS and EBCDIC read bytes without a character as private-use units of their own
// (from U+E758 on, see textfile/Cp932.h), which their writers turn back into the same bytes.
// Between two different encodings those units mean nothing: read from Shift-JIS or EBCDIC they are
// bytes no other encoding has a form for, and the same code points read from any other encoding are
// characters that Shift-JIS and EBCDIC would write as stray bytes. Either way they are settled:
// replaced by one unit of the caller's choice (U+FFFD or '?') before the text is written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textfile/Cp932Tables.h"
#include "textfile/TextFile.h"

// ISO-2022-JP keeps the ESC of an escape sequence it does not know the same way, as the unit after
// them (jis::escapeUnit).
inline bool isByteUnit(char16_t u) {
    return static_cast<char16_t>(u - cp932::mendFirst) <= cp932::mendLast + 1 - cp932::mendFirst;
}

// Whether text read in `from` and written in `to` has its byte units settled.
inline bool settlesByteUnits(Encoding from, Encoding to) {
    auto keepsBytes = [](Encoding e) { return e == ENC_SJIS || e == ENC_EBCDIC || e == ENC_JIS; };
    return from != to && (keepsBytes(from) || keepsBytes(to));
}

// Where a pass over text stands: the line and column of the last unit passed (line from 1, columns
// in characters, a surrogate pair counting once).
struct UnitPosition {
    int64_t line = 1;
    int64_t column = 0;
    char16_t last = 0;
};

// Replaces every byte unit among units[0..count) by `replacement`, counts them in `settled` (whose
// line and column are those of the first one ever counted) and moves `at` past the units; an LF
// unit starts a new line. Returns how many were replaced.
int64_t settleByteUnits(char16_t* units, size_t count, char16_t replacement, UnitPosition& at, TextLoss& settled);
