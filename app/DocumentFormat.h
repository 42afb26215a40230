// How a document is written to its file: the encoding, whether the encoding's signature comes first, and
// the line end; the names the status bar and the encoding menu give them.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"
#include "textfile/Encoding.h"

// One choice of the encoding menu's save formats.
struct SaveFormat {
    Encoding encoding;
    bool signature;
    LPCWSTR name;
};

// The save formats in menu order; command IDM_SAVE_FORMAT_FIRST + i chooses saveFormats[i].
extern const SaveFormat saveFormats[];
extern const int32_t saveFormatCount;

// Place in saveFormats of the format an encoding with or without its signature is saved in.
int32_t saveFormatIndex(Encoding e, bool signature);
// The name users of Japanese editors know the encoding by ("Shift_JIS", "UTF-8 BOM", "UTF-16LE"...).
LPCWSTR encodingName(Encoding e, bool signature);
// Whether a file in this encoding is written with its signature when the user picks the encoding:
// UTF-16 and UTF-32 are, as nothing else tells them from other bytes; the rest are not.
bool signatureByDefault(Encoding e);

// "CRLF", "LF" or "CR" for a line end of one or two units.
LPCWSTR newlineName(const WCHAR* newline);
// The line end a command of the line-end menu sets, or null for another command.
const WCHAR* newlineOfCommand(UINT command);

class App;
class MessageText;
// What the last load found that keeps the file from being saved as it was read ("改行コード混在"...),
// appended to `text`; nothing when the file will come back as it was.
void appendFileNotes(const App& app, MessageText& text);
