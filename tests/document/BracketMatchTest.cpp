/*
 * Checks the search for a bracket's partner, first in a plain run of UTF-16 units, then through a
 * Document. findPartner goes from the index of a bracket to an index. matchBracket goes from a
 * caret, picks a bracket beside it and gives two positions that may lie on different lines. Both
 * take a bound on the distance, and the tests pin its exact limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "DocumentTesting.h"
#include "document/BracketMatch.h"

namespace {

constexpr size_t NONE = std::u16string_view::npos;

TEST(BracketMatch, PartnerInText) {
    struct Case {
        const char* name;
        std::u16string_view text;
        size_t at;
        size_t partner;
    };
    // Depth counts brackets of the starting kind alone: in 「『」』 the search from 0 ends at 2
    // although 『 is still open.
    const Case cases[] = {
        {"nested, outer forward", u"(a(b)c)", 0, 6},
        {"nested, outer backward", u"(a(b)c)", 6, 0},
        {"nested, inner", u"(a(b)c)", 2, 4},
        {"other pairs passed over", u"「『」』", 0, 2},
        {"full-width pair", u"（ｘ（ｙ）ｚ）", 0, 6},
        {"lenticular", u"【見出し】", 4, 0},
        {"every kind", u"[{〔［｛〈《〘〖〗〙》〉｝］〕}]", 0, 17},
        {"white brackets", u"〘〖〗〙", 1, 2},
        {"unclosed", u"(()", 0, NONE},
        {"unopened", u"())", 2, NONE},
        {"not a bracket", u"abc", 1, NONE},
        {"past the end", u"()", 2, NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(findPartner(c.text, c.at), c.partner) << c.name;
}

TEST(BracketMatch, Bound) {
    // The brackets stand at 0 and 11, so a bound of 10 falls one short in either direction and 11
    // just reaches.
    const std::u16string text = u"(" + std::u16string(10, u'x') + u")";
    EXPECT_EQ(findPartner(text, 0, 10), NONE);
    EXPECT_EQ(findPartner(text, 0, 11), 11u);
    EXPECT_EQ(findPartner(text, 11, 10), NONE);
    EXPECT_EQ(findPartner(text, 11, 11), 0u);
}

TEST(BracketMatch, InDocument) {
    Document document;
    load(document, u"f(a,\n  「b」)\n(");
    struct Case {
        const char* name;
        TextPosition caret;
        int64_t bound;
        bool found;
        TextPosition bracket, partner;
    };
    const Case cases[] = {
        {"bracket after the caret, across a line", {0, 1}, 100, true, {0, 1}, {1, 5}},
        {"bracket before the caret", {0, 2}, 100, true, {0, 1}, {1, 5}},
        {"closing one backward across a line", {1, 6}, 100, true, {1, 5}, {0, 1}},
        {"after the caret first", {1, 5}, 100, true, {1, 5}, {0, 1}},
        {"inner pair", {1, 2}, 100, true, {1, 2}, {1, 4}},
        {"no bracket near", {0, 4}, 100, false, {}, {}},
        {"partner just within the bound", {0, 1}, 9, true, {0, 1}, {1, 5}},
        {"partner beyond the bound", {0, 1}, 8, false, {}, {}},
        {"unclosed at the end", {2, 1}, 100, false, {}, {}},
    };
    for (const auto& c : cases) {
        const auto pair = matchBracket(document, c.caret, c.bound);
        ASSERT_EQ(pair.has_value(), c.found) << c.name;
        if (!pair) continue;
        EXPECT_EQ(pair->bracket, c.bracket) << c.name;
        EXPECT_EQ(pair->partner, c.partner) << c.name;
    }
}

}  // namespace
