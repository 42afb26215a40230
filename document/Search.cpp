#include "document/Search.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

int32_t length(const std::u16string& s) { return static_cast<int32_t>(s.size()); }

TextSpan ordered(TextSpan s) {
    if (s.to < s.from) std::swap(s.from, s.to);
    return s;
}

}  // namespace

SearchResult findMatch(const Document& doc, FindPattern& pattern, TextSpan selection, bool backward, bool wrap,
                       TextSpan& match) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? SearchResult::None : SearchResult::Failed;
    selection = ordered(selection);
    const TextPosition from = doc.clamp(backward ? selection.from : selection.to);
    const int64_t lines = doc.lineCount();
    std::u16string scratch;
    bool failed = false, found = false;
    // Looks in one line, up to or from `at`; true when the search is over (found or failed).
    auto look = [&](int64_t line, int32_t at) {
        const std::u16string_view text = doc.lineView(line, scratch);
        int32_t end = -1;
        const int32_t start = pattern.findIn(text.data(), static_cast<int32_t>(text.size()), at, backward, end);
        if (start == -2) failed = true;
        if (start >= 0) {
            match = {{line, start}, {line, end}};
            found = true;
        }
        return failed || found;
    };
    // The selection's line from its end on (backward: up to its start), the lines after it (before
    // it), and once round, the lines from the other end up to the selection's line.
    bool wrapped = false;
    bool over = look(from.line, from.index);
    int64_t line = from.line;
    while (!over) {
        line += backward ? -1 : 1;
        if (line < 0 || line >= lines) {
            if (!wrap || wrapped) break;
            wrapped = true;
            line = backward ? lines - 1 : 0;
        }
        over = look(line, backward ? doc.lineLength(line) : 0);
        if (wrapped && line == from.line) break;
    }
    if (failed) return SearchResult::Failed;
    if (!found) return SearchResult::None;
    return wrapped ? SearchResult::Wrapped : SearchResult::Found;
}

SearchResult replaceAndFind(Document& doc, FindPattern& pattern, TextSpan selection, std::u16string_view replacement,
                            bool wrap, TextSpan& match) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? SearchResult::None : SearchResult::Failed;
    selection = ordered(selection);
    selection.from = doc.clamp(selection.from);
    selection.to = doc.clamp(selection.to);
    if (!selection.empty() && selection.from.line == selection.to.line) {
        const std::u16string text = doc.lineText(selection.from.line);
        const int32_t si = selection.from.index, ei = selection.to.index;
        if (pattern.matchesAt(text.data(), length(text), si, ei)) {
            icu::UnicodeString with;
            const std::u16string zeroEnded(replacement);
            if (!pattern.replacementFor(text.data(), length(text), si, ei, zeroEnded.c_str(), with))
                return SearchResult::Failed;
            const std::u16string_view units(reinterpret_cast<const char16_t*>(with.getBuffer()),
                                            static_cast<size_t>(with.length()));
            const TextPosition end = doc.replace(selection.from, selection.to, units);
            selection = {end, end};
        } else if (pattern.status() != FindPattern::Ok) {
            return SearchResult::Failed;
        }
    }
    return findMatch(doc, pattern, selection, false, wrap, match);
}

int64_t replaceAll(Document& doc, FindPattern& pattern, std::u16string_view replacement, TextSpan* range) {
    if (!pattern.prepare()) return pattern.status() == FindPattern::NoPattern ? 0 : -1;
    const bool inRange = range && !range->empty();
    TextSpan span = inRange ? ordered(*range) : TextSpan{{0, 0}, doc.end()};
    span.from = doc.clamp(span.from);
    span.to = doc.clamp(span.to);
    const std::u16string with(replacement);
    // Only the lines with a match change: each gets its new text whole.
    std::vector<int64_t> lines;
    std::vector<int32_t> lengths;
    std::u16string texts;
    std::u16string scratch;
    icu::UnicodeString one;
    bool breaks = false;  // a new text holds a line break (a regular expression's \n)
    int64_t count = 0;
    int32_t endLength = 0;  // the end line's old length
    for (int64_t line = span.from.line; line <= span.to.line; ++line) {
        const std::u16string_view text = doc.lineView(line, scratch);
        const int32_t from = line == span.from.line ? span.from.index : 0;
        const int32_t to = line == span.to.line ? span.to.index : static_cast<int32_t>(text.size());
        if (to < from) continue;
        one.truncate(0);
        const int64_t n = pattern.replaceInLine(text.data() + from, to - from, 0, with.c_str(), one);
        if (n < 0) return -1;
        if (n == 0) continue;
        const size_t before = texts.size();
        texts.append(text.substr(0, static_cast<size_t>(from)));
        texts.append(reinterpret_cast<const char16_t*>(one.getBuffer()), static_cast<size_t>(one.length()));
        texts.append(text.substr(static_cast<size_t>(to)));
        const auto newLength = static_cast<int32_t>(texts.size() - before);
        if (line == span.to.line) endLength = static_cast<int32_t>(text.size());
        breaks = breaks || std::find(texts.begin() + static_cast<ptrdiff_t>(before), texts.end(), u'\n') != texts.end();
        lines.push_back(line);
        lengths.push_back(newLength);
        count += n;
    }
    if (count == 0) return 0;
    if (!breaks) {
        doc.replaceLines(lines, texts, lengths);
    } else {
        // New line breaks renumber the lines after them: the lines from the first changed one to
        // the last become one replacement, made in one pass.
        std::u16string span;
        for (size_t k = 0, at = 0; k < lines.size(); at += static_cast<size_t>(lengths[k]), ++k) {
            if (k > 0) {
                for (int64_t line = lines[k - 1] + 1; line < lines[k]; ++line) {
                    span.push_back(u'\n');
                    span.append(doc.lineView(line, scratch));
                }
                span.push_back(u'\n');
            }
            span.append(texts, at, static_cast<size_t>(lengths[k]));
        }
        doc.replace({lines.front(), 0}, {lines.back(), doc.lineLength(lines.back())}, span);
    }
    if (inRange) {
        // The end keeps its distance from the end of its line; that line moved down by the line
        // breaks that came in.
        const int64_t added = std::count(texts.begin(), texts.end(), u'\n');
        const int64_t endLine = span.to.line + added;
        int32_t index = span.to.index;
        if (!lines.empty() && lines.back() == span.to.line) index = doc.lineLength(endLine) - (endLength - span.to.index);
        *range = {span.from, {endLine, index}};
    }
    return count;
}
