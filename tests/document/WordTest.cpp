#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/WordBreak.h"

namespace {

// Unit indexes that Ctrl+Right and Ctrl+Left stop at, walked from one end of a line to the other.
TEST(WordBreak, StopsAcrossALine) {
    struct Case { std::u16string text; std::vector<int32_t> forward, backward; } cases[] = {
        {u"日本語の文章です。", {3, 4, 6, 8, 9}, {8, 6, 4, 3, 0}},
        {u"今日は良い天気ですね", {2, 3, 5, 7, 9, 10}, {9, 7, 5, 3, 2, 0}},
        {u"foo bar_baz, qux", {4, 11, 13, 16}, {13, 11, 4, 0}},   // blanks go with the word before
        {u"ABCかな漢字123", {3, 7, 10}, {7, 3, 0}},                // a change of script is a boundary
        {u"\U0001F600\U0001F600 a", {2, 5, 6}, {5, 2, 0}},         // a pair is one character
        {u"  lead", {2, 6}, {2, 0}},
        {u"", {}, {}},
    };
    for (const auto& c : cases) {
        const auto n = static_cast<int32_t>(c.text.size());
        std::vector<int32_t> forward, backward;
        for (int32_t at = 0; at < n;) forward.push_back(at = wordbreak::nextStop(c.text.data(), n, at));
        for (int32_t at = n; at > 0;) backward.push_back(at = wordbreak::previousStop(c.text.data(), n, at));
        EXPECT_EQ(forward, c.forward) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(backward, c.backward);
    }
}

TEST(WordBreak, SegmentAtAnIndex) {
    struct Case { std::u16string text; int32_t index, start, end; } cases[] = {
        {u"日本語の文章", 1, 0, 3},
        {u"日本語の文章", 3, 3, 4},
        {u"日本語の文章", 6, 4, 6},   // at the end: the word before
        {u"foo  bar", 4, 3, 5},       // a run of blanks
        {u"a\U0001F600b", 2, 1, 3},   // inside a pair: the pair
        {u"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t start = -1, end = -1;
        wordbreak::segmentAt(c.text.data(), static_cast<int32_t>(c.text.size()), c.index, start, end);
        EXPECT_EQ(start, c.start) << c.index;
        EXPECT_EQ(end, c.end) << c.index;
    }
}

}  // namespace

#include "DocumentSupport.h"
#include "document/Words.h"

namespace {

// Word stops over a Document: the line break is a stop of its own.
TEST(Words, StopsOverLines) {
    Document doc;
    loadText(doc, u"日本語の文章です。\nfoo bar\n");
    const TextPosition forward[] = {P(0, 0), P(0, 3), P(0, 4), P(0, 6), P(0, 8), P(0, 9), P(1, 0), P(1, 4), P(1, 7), P(2, 0), P(2, 0)};
    for (size_t i = 0; i + 1 < std::size(forward); ++i) EXPECT_EQ(wordStop(doc, forward[i], true), forward[i + 1]) << forward[i];
    const TextPosition backward[] = {P(2, 0), P(1, 7), P(1, 4), P(1, 0), P(0, 9), P(0, 8), P(0, 6), P(0, 4), P(0, 3), P(0, 0), P(0, 0)};
    for (size_t i = 0; i + 1 < std::size(backward); ++i) EXPECT_EQ(wordStop(doc, backward[i], false), backward[i + 1]) << backward[i];
}

TEST(Words, SpansOfAWordAndOfALine) {
    Document doc;
    loadText(doc, u"ab  cd,\n\n漢字かな");
    EXPECT_EQ(wordSpanAt(doc, P(0, 1)), (TextSpan{P(0, 0), P(0, 2)}));
    EXPECT_EQ(wordSpanAt(doc, P(0, 3)), (TextSpan{P(0, 2), P(0, 4)}));  // the blanks
    EXPECT_EQ(wordSpanAt(doc, P(0, 7)), (TextSpan{P(0, 6), P(0, 7)}));  // at the end: the one before
    EXPECT_EQ(wordSpanAt(doc, P(1, 0)), (TextSpan{P(1, 0), P(1, 0)}));  // an empty line
    EXPECT_EQ(wordSpanAt(doc, P(2, 1)), (TextSpan{P(2, 0), P(2, 2)}));
    EXPECT_EQ(lineSpanAt(doc, 0), (TextSpan{P(0, 0), P(1, 0)}));
    EXPECT_EQ(lineSpanAt(doc, 2), (TextSpan{P(2, 0), P(2, 4)}));  // the last line has no break
    EXPECT_EQ(lineSpanAt(doc, 9), (TextSpan{P(2, 0), P(2, 4)}));
}

}  // namespace
