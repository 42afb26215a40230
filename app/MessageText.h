// Texts of the string table with words put in: a file's name, or numbered arguments.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ui.h"

// The string `id` with its "%s" replaced by `name` (the text as it is when it has none).
std::u16string formatString(HINSTANCE instance, UINT id, LPCWSTR name);
// Writes `value` in decimal digits (after a '-' when negative) and a terminator to `out`, which has room
// for kDecimalUnits units; returns the number of units before the terminator.
constexpr size_t kDecimalUnits = 21;
size_t formatDecimal(int64_t value, WCHAR* out);
// The name part of a path (after its last separator).
LPCWSTR fileNamePart(LPCWSTR path);

// The text of a message box or a status note built in a fixed buffer: strings of the string table
// with %1 to %9 filled in.
class MessageText {
public:
    static constexpr int32_t CAPACITY = 512;
    WCHAR units[CAPACITY];
    int32_t length = 0;

    MessageText() { units[0] = 0; }
    // Appends string `id` of the string table with %k replaced by args[k - 1]; a %k without an
    // argument stays as it is. What does not fit is cut off.
    void appendString(HINSTANCE instance, UINT id, const LPCWSTR* args = nullptr, int32_t argCount = 0);
    void append(LPCWSTR s);
    // The decimal digits of a count or position.
    static void number(int64_t value, WCHAR (&out)[24]);
};
