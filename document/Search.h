// Finding and replacing a FindPattern over a Document, line by line (a match never spans a line
// break). The pattern's work bound (FindPattern::prepare) holds for one whole call.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/Document.h"
#include "document/FindPattern.h"
#include "document/TextPosition.h"

enum class SearchResult {
    Found,    // a match between the selection and the end (or the start, backward)
    Wrapped,  // a match only once round past the end (the start)
    None,     // no match, or no pattern
    Failed,   // a bad regular expression or one that ran out of its work bound (pattern.status())
};

// The next match after `selection`: forward, the first one that starts at or after its later end;
// backward, the last one that ends at or before its earlier end. With `wrap`, the search goes on
// once round from the other end of the text back to the selection's line. Empty matches are
// passed over.
SearchResult findMatch(const Document& doc, FindPattern& pattern, TextSpan selection, bool backward, bool wrap,
                       TextSpan& match);

// When `selection` is a match, replaces it (a regular expression's $1-style groups put in) as one
// undo step; then finds the next match forward from there as findMatch does. Failed also for a
// replacement that cannot be made (a bad group); then nothing changed.
SearchResult replaceAndFind(Document& doc, FindPattern& pattern, TextSpan selection, std::u16string_view replacement,
                            bool wrap, TextSpan& match);

// Replaces every match in the text, or within *range when range is given and not empty, as ONE
// undo step. The number replaced (0: nothing changed, no step), or -1 when the search failed,
// leaving the text as it was. After replacing in a range, *range spans the text it held: its end
// moved by what the change of its last line added or took.
int64_t replaceAll(Document& doc, FindPattern& pattern, std::u16string_view replacement, TextSpan* range = nullptr);
