// How a document is written to its file: the encoding, whether the encoding's signature comes first,
// and the line end; the names the status bar and the encoding menu give them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textfile/Encoding.h"

enum class LineEnd : uint8_t { crlf, lf, cr };

// One choice of the encoding menu's save formats.
struct SaveFormat {
    Encoding encoding;
    bool signature;
    const char16_t* name;
};

// The save formats in menu order: Shift_JIS, EUC-JP, ISO-2022-JP, UTF-8, UTF-8 BOM, UTF-16LE,
// UTF-16BE, UTF-32LE, UTF-32BE, UTF-7, EBCDIC (カナ).
extern const SaveFormat saveFormats[];
extern const int32_t saveFormatCount;

// Place in saveFormats of the format an encoding with or without its signature is saved in; -1 for
// none.
int32_t saveFormatIndex(Encoding e, bool signature);
// The name users of Japanese editors know the encoding by ("Shift_JIS", "UTF-8 BOM", "UTF-16LE"...);
// empty for an unknown encoding.
const char16_t* encodingName(Encoding e, bool signature);
// Whether a file in this encoding is written with its signature when the user picks the encoding:
// UTF-16 and UTF-32 are, as nothing else tells them from other bytes; the rest are not.
bool signatureByDefault(Encoding e);

// "CRLF", "LF" or "CR".
const char16_t* lineEndName(LineEnd end);
// The units written for a line end.
std::u16string_view lineEndUnits(LineEnd end);
// The line end a reader found most often (NEWLINE_CR...).
LineEnd lineEndOfKind(NewlineKind kind);
