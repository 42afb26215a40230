// File names between the bytes the system keeps and the UTF-16 the program shows and edits.
//
// A name need not be UTF-8 on disk (a Shift-JIS name from an old archive, say). In UTF-16 each byte
// that is not part of a valid UTF-8 sequence is carried as the escape unit U+DC00 + byte
// (U+DC80-U+DCFF), so that every name comes back to exactly its own bytes. Every call of storage/
// that touches the file system takes the native bytes (std::string); the shell converts at its edge
// (QString::fromStdU16String(pathFromNative(bytes)) and back with nativeFromPath).
#pragma once

#include <string>
#include <string_view>

// nativeFromPath(units, count, out) and pathFromNative(bytes): the text layer's conversions between
// the two (escape units for bytes that are not UTF-8; a NUL or another lone surrogate names no file).
#include "textfile/NativePath.h"

// `native` as the user reads it: a name that is not UTF-8 is shown as Shift-JIS when it is that
// throughout, otherwise with \xNN for each byte that is no character. Control characters (C0, DEL,
// C1) are shown as visible pictures (U+2400 + code, U+2421 for DEL, U+FFFD for C1), so a name never
// acts on a title bar, a status bar or a terminal.
std::u16string readablePath(std::string_view native);
// The last part of `native` (after the last '/'), as readablePath shows it.
std::u16string readableFileName(std::string_view native);

// Index of the last slash in `path`, or npos when it has none. (A backslash is an ordinary character
// of a name here.)
size_t lastSeparatorIndex(std::u16string_view path);
// `native` made absolute against the current folder (unchanged when it is absolute already or the
// current folder cannot be had); nothing else is resolved.
std::string absolutePath(const std::string& native);
