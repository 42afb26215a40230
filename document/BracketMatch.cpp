/*
 * Finds the partner of the bracket next to a caret by counting nested brackets of the same kind,
 * forward from an opening one and backward from a closing one. matchBracket picks the bracket and
 * partnerInDocument searches the document from it, while findPartner does the same search in a
 * single flat text. Both searches get partner and direction from bracketPartner and give up after
 * a bounded number of units. Other kinds of brackets are ignored, so in "([)]" the round ones
 * match.
 */
#include "document/BracketMatch.h"

#include <algorithm>
#include <string>

#include "document/Document.h"

namespace {

// The opening bracket comes first in each pair; bracketPartner derives the search direction from
// that.
constexpr char16_t pairs[][2] = {
    {u'(', u')'},   {u'[', u']'},   {u'{', u'}'},   {u'「', u'」'}, {u'『', u'』'}, {u'（', u'）'}, {u'【', u'】'},
    {u'〔', u'〕'}, {u'［', u'］'}, {u'｛', u'｝'}, {u'〈', u'〉'}, {u'《', u'》'}, {u'〘', u'〙'}, {u'〖', u'〗'},
};

// The partner of the bracket at `bracket`, looked for in place line by line, outward from it and no
// further than `bound` units (a line break counting one), so that the search stops at the partner.
std::optional<TextPosition> partnerInDocument(const Document& document, TextPosition bracket, int64_t bound) {
    bool opens = false;
    const char16_t self = document.unitAt(bracket);
    const char16_t partner = bracketPartner(self, opens);
    if (!partner) return std::nullopt;
    int64_t depth = 0, left = bound;
    std::u16string scratch;
    // Whether the unit ends the search at its partner; false also when the bound is reached.
    const auto meets = [&](char16_t u, bool& stop) {
        if (left-- <= 0) {
            stop = true;
            return false;
        }
        if (u == self) {
            // In "(a(b)c)" from index 0, the inner opener raises depth to 1, index 4 lowers it to
            // 0, and index 6 meets depth 0 and is the partner.
            ++depth;
        } else if (u == partner && depth-- == 0) {
            return true;
        }
        return false;
    };
    const int64_t lastLine = document.lineCount() - 1;
    int64_t line = bracket.line;
    bool stop = false;
    if (opens) {
        for (int32_t from = bracket.index + 1;; from = 0) {
            const std::u16string_view text = document.lineView(line, scratch);
            for (int32_t i = from; i < static_cast<int32_t>(text.size()); ++i) {
                if (meets(text[i], stop)) return TextPosition{line, i};
                if (stop) return std::nullopt;
            }
            // The line break is charged here, as it is not part of the line's text.
            if (line == lastLine || left-- <= 0) return std::nullopt;
            ++line;
        }
    }
    for (int32_t from = bracket.index;;) {
        const std::u16string_view text = document.lineView(line, scratch);
        // The decrement in the test makes the search start just before the bracket, or at the last
        // unit of an earlier line.
        for (int32_t i = from; i-- > 0;) {
            if (meets(text[i], stop)) return TextPosition{line, i};
            if (stop) return std::nullopt;
        }
        if (line == 0 || left-- <= 0) return std::nullopt;
        --line;
        from = document.lineLength(line);
    }
}

}  // namespace

// For a unit that is no bracket the result is 0 and opens is left as it was, so callers test the
// result first.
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
        // Taking the minimum before adding keeps a huge bound from overflowing: at 2 of 10 units,
        // end is at most 9. Both end and begin below are themselves searched.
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
    // The bracket after the caret goes first; at the line's end there is none to read. If it has
    // no partner within the bound, the one before is tried with the full bound again.
    if (caret.index < document.lineLength(caret.line)) {
        if (auto partner = partnerInDocument(document, caret, bound)) return BracketPair{caret, *partner};
    }
    if (caret.index > 0) {
        const TextPosition before{caret.line, caret.index - 1};
        // The pair holds the bracket at the caret first, even when it is the closing one: after
        // "(a)" it is 2, then 0.
        if (auto partner = partnerInDocument(document, before, bound)) return BracketPair{before, *partner};
    }
    return std::nullopt;
}
