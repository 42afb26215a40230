#include "document/BracketMatch.h"

#include <algorithm>
#include <string>

#include "document/Document.h"

namespace {

constexpr char16_t pairs[][2] = {
    {u'(', u')'},   {u'[', u']'},   {u'{', u'}'},   {u'「', u'」'}, {u'『', u'』'}, {u'（', u'）'}, {u'【', u'】'},
    {u'〔', u'〕'}, {u'［', u'］'}, {u'｛', u'｝'}, {u'〈', u'〉'}, {u'《', u'》'}, {u'〘', u'〙'}, {u'〖', u'〗'},
};

// The position `units` units after (or before) `at`, a line break counting one; at most the end (start).
TextPosition stepUnits(const Document& document, TextPosition at, int64_t units, bool forward) {
    const int64_t lastLine = document.lineCount() - 1;
    while (units > 0) {
        if (forward) {
            const int64_t left = document.lineLength(at.line) - at.index;
            if (left >= units || at.line == lastLine) {
                return {at.line, at.index + static_cast<int32_t>(std::min(left, units))};
            }
            units -= left + 1;
            at = {at.line + 1, 0};
        } else {
            if (at.index >= units || at.line == 0) {
                return {at.line, at.index - static_cast<int32_t>(std::min<int64_t>(at.index, units))};
            }
            units -= at.index + 1;
            at = {at.line - 1, document.lineLength(at.line - 1)};
        }
    }
    return at;
}

// The position of text[offset] for a text that starts at `start` in the document.
TextPosition positionIn(std::u16string_view text, TextPosition start, size_t offset) {
    const size_t lastBreak = text.substr(0, offset).rfind(u'\n');
    if (lastBreak == std::u16string_view::npos) return {start.line, start.index + static_cast<int32_t>(offset)};
    const auto breaks = std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(lastBreak) + 1, u'\n');
    return {start.line + breaks, static_cast<int32_t>(offset - lastBreak - 1)};
}

std::optional<TextPosition> partnerInDocument(const Document& document, TextPosition bracket, int64_t bound) {
    bool opens = false;
    if (!bracketPartner(document.unitAt(bracket), opens)) return std::nullopt;
    const TextPosition start = opens ? bracket : document.clamp(stepUnits(document, bracket, bound, false));
    const TextPosition end = opens ? document.clamp(stepUnits(document, {bracket.line, bracket.index + 1}, bound, true))
                                   : TextPosition{bracket.line, bracket.index + 1};
    const std::u16string text = document.text(start, end);
    const size_t at = opens ? 0 : text.size() - 1;
    const size_t found = findPartner(text, at, static_cast<size_t>(bound));
    if (found == std::u16string_view::npos) return std::nullopt;
    return positionIn(text, start, found);
}

}  // namespace

char16_t bracketPartner(char16_t bracket, bool& opens) {
    for (const auto& pair : pairs) {
        if (pair[0] == bracket || pair[1] == bracket) {
            opens = pair[0] == bracket;
            return opens ? pair[1] : pair[0];
        }
    }
    return 0;
}

size_t findPartner(std::u16string_view text, size_t at, size_t bound) {
    if (at >= text.size()) return std::u16string_view::npos;
    const char16_t self = text[at];
    bool opens = false;
    const char16_t partner = bracketPartner(self, opens);
    if (!partner) return std::u16string_view::npos;
    int64_t depth = 0;
    if (opens) {
        const size_t end = at + std::min(bound, text.size() - at - 1);
        for (size_t i = at + 1; i <= end; ++i) {
            if (text[i] == self) {
                ++depth;
            } else if (text[i] == partner && depth-- == 0) {
                return i;
            }
        }
    } else {
        const size_t begin = at - std::min(bound, at);
        for (size_t i = at; i-- > begin;) {
            if (text[i] == self) {
                ++depth;
            } else if (text[i] == partner && depth-- == 0) {
                return i;
            }
        }
    }
    return std::u16string_view::npos;
}

std::optional<BracketPair> matchBracket(const Document& document, TextPosition caret, int64_t bound) {
    caret = document.clamp(caret);
    bound = std::max<int64_t>(bound, 0);
    if (caret.index < document.lineLength(caret.line)) {
        if (auto partner = partnerInDocument(document, caret, bound)) return BracketPair{caret, *partner};
    }
    if (caret.index > 0) {
        const TextPosition before{caret.line, caret.index - 1};
        if (auto partner = partnerInDocument(document, before, bound)) return BracketPair{before, *partner};
    }
    return std::nullopt;
}
