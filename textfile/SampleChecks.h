// Properties of a detection sample that decide for UTF-32 or for a binary file.
#pragma once

#include <cstdint>

// Whether the bytes hold a NUL byte.
bool holdsNul(const uint8_t* bytes, int32_t count);

// Whether the bytes are whole UTF-32 units (`bigEndian` or not), every one a Unicode scalar value
// other than U+0000; a last unit cut by the end of a sample `cut` short is left out.
bool wholeUtf32Units(const uint8_t* bytes, int32_t count, bool bigEndian, bool cut);

// Whether at least half of the characters that are not ASCII are invalid in each of Shift-JIS,
// EUC-JP and UTF-8: then the bytes are no text in any of them. A sequence cut by the end of the
// sample is not counted.
bool mostlyInvalid(const uint8_t* bytes, int32_t count);
