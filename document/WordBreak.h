// Word boundaries inside one line, from ICU's word break rules (a run of Japanese is split into
// its words by the dictionary), and the kind of a character for grouping typed text.
#pragma once

#include <cstdint>

#include <cstdint>

namespace wordbreak {

// Where Ctrl+Right goes from `index`: the next boundary, past the blanks that follow it.
// `length` when index is already at or past the end.
int32_t nextStop(const char16_t* text, int32_t length, int32_t index);
// Where Ctrl+Left goes from `index`: the previous boundary, over the blanks before it. 0 at the start.
int32_t previousStop(const char16_t* text, int32_t length, int32_t index);
// The word (or run of blanks, or punctuation) that holds `index`; at the end of a nonempty line the
// one before it. start == end only for an empty line.
void segmentAt(const char16_t* text, int32_t length, int32_t index, int32_t& start, int32_t& end);
// True when a word boundary lies at `index` (0 and length included).
bool isBoundary(const char16_t* text, int32_t length, int32_t index);

enum class CharKind : uint8_t { Word, Blank, Punctuation };
// The kind of a character; a lone surrogate unit counts as a word character.
CharKind kindOf(int32_t codePoint);

}  // namespace wordbreak
