// File names between UTF-16 and the bytes the operating system keeps.
// A name need not be UTF-8 on disk (a Shift-JIS name from an old archive, say): each byte that is
// not part of a valid UTF-8 sequence is carried as the escape unit U+DC00 + byte (U+DC80-U+DCFF),
// so that every name comes back to exactly its own bytes.
#pragma once

#include <string>


// The name's bytes; false when `s` holds a NUL or a lone surrogate other than an escape unit, which
// name no file.
bool nativeFromPath(const char16_t* s, size_t n, std::string& out);
bool nativeFromPath(const char16_t* s, std::string& out);
// The name in UTF-16, invalid bytes as escape units.
std::u16string pathFromNative(const char* s, size_t n);
std::u16string pathFromNative(const std::string& s);
// The path of the existing file that `shown` stands for when a name in it was read with U+FFFD
// for the bytes that are not UTF-8 (as the toolkit's file dialog reads names): each such name is
// replaced by the one name in its folder that reads the same way. `shown` itself when it names a
// file as it is, or when a name cannot be told apart from another.
std::u16string pathOnDisk(const std::u16string& shown);
