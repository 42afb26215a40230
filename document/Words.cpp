/*
 * Turns document positions into word and line spans by copying out one line and asking wordbreak
 * about it. Positions are clamped to the document first, so stale or out-of-range ones still name
 * a real line.
 */
#include "document/Words.h"

#include <string>

#include "document/WordBreak.h"

TextPosition wordStop(const Document& doc, TextPosition at, bool forward) {
    at = doc.clamp(at);
    const std::u16string line = doc.lineText(at.line);
    const auto n = static_cast<int32_t>(line.size());
    if (forward) {
        if (at.index >= n) return at.line + 1 < doc.lineCount() ? TextPosition{at.line + 1, 0} : at;
        return {at.line, wordbreak::nextStop(line.data(), n, at.index)};
    }
    // Crossing a line break is a move of its own, so wordbreak is asked only when text remains on
    // this line in that direction.
    if (at.index == 0) return at.line > 0 ? TextPosition{at.line - 1, doc.lineLength(at.line - 1)} : at;
    return {at.line, wordbreak::previousStop(line.data(), n, at.index)};
}

TextSpan wordSpanAt(const Document& doc, TextPosition at) {
    at = doc.clamp(at);
    const std::u16string line = doc.lineText(at.line);
    int32_t start = 0, end = 0;
    wordbreak::segmentAt(line.data(), static_cast<int32_t>(line.size()), at.index, start, end);
    return {{at.line, start}, {at.line, end}};
}

TextSpan lineSpanAt(const Document& doc, int64_t line) {
    line = doc.clamp({line, 0}).line;
    if (line + 1 < doc.lineCount()) return {{line, 0}, {line + 1, 0}};
    return {{line, 0}, {line, doc.lineLength(line)}};
}
