// The indentation a new line starts with: the blanks (spaces, full-width spaces U+3000, tabs) that
// begin the line it breaks, as far as the break.
#pragma once

#include <string_view>

#include "document/TextPosition.h"

class Document;

inline bool isIndentBlank(char16_t u) { return u == u' ' || u == u'\t' || u == 0x3000; }

// The blanks `line` starts with.
std::u16string_view leadingBlanks(std::u16string_view line);

// Breaks the line at `at` and starts the new line with the leading blanks of the line before the
// break (those before `at`, when `at` is inside them), as one edit and so one undo step. Returns the
// caret after the indentation.
TextPosition breakLineWithIndent(Document& document, TextPosition at);
