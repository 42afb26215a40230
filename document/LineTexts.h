// New texts for some whole lines of a document, gathered line by line and then given to the
// document as one step in one pass (Document::replaceLines).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/Document.h"

struct LineTexts {
    std::vector<int64_t> lines;  // ascending
    std::vector<int32_t> lengths;
    std::u16string texts;

    void reserve(size_t lineCount, size_t units) {
        lines.reserve(lineCount);
        lengths.reserve(lineCount);
        texts.reserve(units);
    }
    // Line `line` (after the last one added) becomes `text` (no LF).
    void add(int64_t line, std::u16string_view text) {
        lines.push_back(line);
        lengths.push_back(static_cast<int32_t>(text.size()));
        texts += text;
    }
    bool empty() const { return lines.empty(); }
    void applyTo(Document& document) const {
        if (!lines.empty()) document.replaceLines(lines, texts, lengths);
    }
};
