#include <gtest/gtest.h>

#include <string>

#include "document/FindPattern.h"

namespace {

TEST(FindPattern, Search) {
    struct Case { const char16_t* pattern; bool matchCase; std::u16string text; int32_t index; } cases[] = {
        {u"ab", false, u"xxAB", 2},
        {u"ab", true, u"xxAB", -1},
        {u"ab", true, u"xxab", 2},
        {u"ab", true, u"abab", 0},
        {u"ab", true, u"xab", 1},        // a match ending at the end of the run
        {u"ab", true, u"xa", -1},        // a candidate running past the end is not tried
        {u"abc", true, u"ab", -1},       // a pattern longer than the run
        {u"漢字", true, u"かな漢字", 2},
        {u"Ａ", false, u"ａ", 0},         // full-width letters fold too
        {u"\U0001F600", true, u"a\U0001F600", 1},  // a surrogate pair is stepped over whole
        {u"b", true, std::u16string(u"a\0b", 3), 2},  // a zero unit in the text is stepped over
        {u"a\r", true, u"a", -1},
        {u"", true, u"abc", -1},         // an empty pattern matches nothing
        {nullptr, true, u"abc", -1},     // neither does no pattern
        {u"x", true, u"", -1},
    };
    int row = 0;
    for (const auto& c : cases) {
        ++row;
        FindPattern find;
        find.setPattern(c.pattern);
        find.matchCaseFlag() = c.matchCase;
        EXPECT_EQ(find.search(c.text.data(), static_cast<int32_t>(c.text.size())), c.index) << "case " << row;
    }
}

TEST(FindPattern, PatternLifecycle) {
    FindPattern find;
    EXPECT_EQ(find.matchCase, 1);
    EXPECT_EQ(find.getPattern(), nullptr);
    EXPECT_EQ(find.patternLength(), 0);
    char16_t source[] = u"abc";
    EXPECT_TRUE(find.setPattern(source));
    source[0] = u'z';  // the pattern is a copy
    EXPECT_EQ(std::u16string(find.getPattern()), u"abc");
    EXPECT_EQ(find.patternLength(), 3);
    EXPECT_TRUE(find.setPattern(u"de"));
    EXPECT_EQ(std::u16string(find.getPattern()), u"de");
    EXPECT_TRUE(find.setPattern(nullptr));
    EXPECT_EQ(find.getPattern(), nullptr);
    EXPECT_EQ(find.search(u"long", 4), -1);
}

}  // namespace
