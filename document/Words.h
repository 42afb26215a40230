// Words over a Document: where Ctrl+Right and Ctrl+Left stop, and the word or the line that a
// double or a triple click takes (WordBreak.h finds the boundaries within a line).
#pragma once

#include "document/Document.h"
#include "document/TextPosition.h"

// The next (forward) or previous word stop from `at`. The line break is a stop of its own: from a
// line's end forward, the next line's start; from a line's start backward, the previous line's end;
// the ends of the text stay where they are.
TextPosition wordStop(const Document& doc, TextPosition at, bool forward);
// The word, run of blanks or punctuation that holds `at`, on its line (at a nonempty line's end,
// the one before it; empty on an empty line).
TextSpan wordSpanAt(const Document& doc, TextPosition at);
// A whole line with its line break: up to the next line's start, or the end of the last line.
TextSpan lineSpanAt(const Document& doc, int64_t line);
