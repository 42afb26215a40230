#include "ViewFixture.h"

namespace {

class SearchTest : public ViewTest {};

TEST_F(SearchTest, FindNext) {
    struct Case {
        const char* name;
        std::initializer_list<std::u16string> doc;
        const char16_t* pattern;
        bool matchCase;
        TextPos anchor, caret;
        int found;
        TextPos anchorAfter, caretAfter;
    } cases[] = {
        {"same line", {u"xxabxx"}, u"ab", true, P(0, 0), P(0, 0), 1, P(2, 0), P(4, 0)},
        {"ignoring case", {u"xxABxx"}, u"ab", false, P(0, 0), P(0, 0), 1, P(2, 0), P(4, 0)},
        {"with case", {u"xxABxx"}, u"ab", true, P(0, 0), P(0, 0), 0, P(0, 0), P(0, 0)},
        {"after the selection", {u"aaaa"}, u"aa", true, P(0, 0), P(2, 0), 1, P(2, 0), P(4, 0)},
        {"from the later end", {u"abab"}, u"ab", true, P(2, 0), P(0, 0), 1, P(2, 0), P(4, 0)},
        {"a following line", {u"aaaa", u"xy", u"zaa"}, u"aa", true, P(2, 0), P(4, 0), 1, P(1, 2), P(3, 2)},
        {"cell columns", {u"漢字ab"}, u"ab", true, P(0, 0), P(0, 0), 1, P(4, 0), P(6, 0)},
        {"at the end of a line", {u"xab", u"q"}, u"ab", true, P(0, 0), P(0, 0), 1, P(1, 0), P(3, 0)},
        {"not across a break", {u"xa", u"b"}, u"ab", true, P(0, 0), P(0, 0), 0, P(0, 0), P(0, 0)},
        {"not before the start", {u"ab", u"x"}, u"ab", true, P(1, 0), P(1, 0), 0, P(1, 0), P(1, 0)},
        {"no pattern", {u"ab"}, nullptr, true, P(0, 0), P(0, 0), 0, P(0, 0), P(0, 0)},
        {"an empty pattern", {u"ab"}, u"", true, P(0, 0), P(1, 0), 0, P(0, 0), P(1, 0)},
    };
    for (const auto& c : cases) {
        load(c.doc);
        select(c.anchor, c.caret);
        FindPattern find;
        find.setPattern(c.pattern);
        find.matchCaseFlag() = c.matchCase;
        EXPECT_EQ(view.findNext(find), c.found) << c.name;
        EXPECT_EQ(view.anchorPos, c.anchorAfter) << c.name;
        EXPECT_EQ(view.caretPos, c.caretAfter) << c.name;
        EXPECT_EQ(takeCodes(), c.found ? std::vector<UINT>(2, UM_CARETMOVED) : std::vector<UINT>{}) << c.name;
    }
}

TEST_F(SearchTest, StepsThroughMatchesThenGoesOn) {
    load({u"aaaa", u"b", u"aa"});
    FindPattern find;
    find.setPattern(u"aa");
    const TextPos expected[][2] = {{P(0, 0), P(2, 0)}, {P(2, 0), P(4, 0)}, {P(0, 2), P(2, 2)}};
    for (const auto& e : expected) {
        ASSERT_EQ(view.findNext(find), 1);
        EXPECT_EQ(view.anchorPos, e[0]);
        EXPECT_EQ(view.caretPos, e[1]);
    }
    EXPECT_EQ(view.findNext(find), 0);
    EXPECT_EQ(view.anchorPos, P(0, 2));
    EXPECT_EQ(view.caretPos, P(2, 2));
}

}  // namespace
