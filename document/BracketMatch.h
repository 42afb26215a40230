// The partner of a bracket, for highlighting the pair at the caret: () [] {} 「」 『』 （） 【】 〔〕
// ［］ ｛｝ 〈〉 《》 〘〙 〖〗. Brackets of the same pair nest; other brackets are passed over.
// The search looks no further than a bound (in UTF-16 units, line breaks counted as one), so that it
// takes the same short time at the end of a very long line as anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "document/TextPosition.h"

class Document;

constexpr int64_t BRACKET_SEARCH_UNITS = 100000;

// The partner of the bracket unit `bracket` (an opening one, or 0 when it is none of them), and
// whether it opens.
char16_t bracketPartner(char16_t bracket, bool& opens);

// The index of the partner of the bracket at text[at], searching at most `bound` units from it;
// npos when text[at] is no bracket or the partner is not within reach.
size_t findPartner(std::u16string_view text, size_t at, size_t bound = BRACKET_SEARCH_UNITS);

struct BracketPair {
    TextPosition bracket;  // the bracket next to the caret
    TextPosition partner;
};

// The bracket just after the caret, else the one just before it, with its partner; none when neither
// is a bracket or the partner lies beyond `bound` units.
std::optional<BracketPair> matchBracket(const Document& document, TextPosition caret,
                                        int64_t bound = BRACKET_SEARCH_UNITS);
