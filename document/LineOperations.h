// Operations on whole lines: sorting by ICU's Japanese collation (あ か さ in dictionary order; the
// full-width and half-width forms of a letter next to each other, as they differ only in the third
// level) and removing repeated lines.
//
// Sorting is stable: lines that collate equal keep their order, in either direction. Each line is
// turned into its collation key once (icu::Collator::getSortKey, on several threads for many lines),
// and the keys are what the sort compares.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "document/TextPosition.h"

class Document;

enum class SortOrder : uint8_t { Ascending, Descending };

// The indexes of `lines` in sorted order.
std::vector<uint32_t> sortedOrder(const std::vector<std::u16string_view>& lines, SortOrder order);
// The indexes of the lines that stay when repeated ones go: the first of each run of equal text,
// wherever its repeats are, in their order.
std::vector<uint32_t> firstOccurrences(const std::vector<std::u16string_view>& lines);

// The lines [first, last] of a document.
struct LineRange {
    int64_t first = 0;
    int64_t last = 0;
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// The lines a selection [from, to) touches: a selection that ends at the start of a later line
// leaves that line out.
LineRange selectedLines(TextPosition from, TextPosition to);
// Every line of the document but an empty last one (what the line break of the last line leaves).
LineRange allLines(const Document& document);

// Sort the lines of `range` in place, or remove the repeated ones among them, as one undo step
// (none when nothing changes). Each returns the lines the result takes, for the selection.
LineRange sortLines(Document& document, LineRange range, SortOrder order);
LineRange removeRepeatedLines(Document& document, LineRange range);
