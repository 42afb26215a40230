#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentTesting.h"
#include "document/LineOperations.h"

namespace {

std::vector<std::u16string> sorted(const std::vector<std::u16string_view>& lines, SortOrder order) {
    std::vector<std::u16string> out;
    for (uint32_t i : sortedOrder(lines, order)) out.emplace_back(lines[i]);
    return out;
}

std::string joined(const std::vector<std::u16string>& lines) {
    std::string s;
    for (const auto& line : lines) s += utf8Of(line) + "|";
    return s;
}

TEST(LineSort, JapaneseOrder) {
    struct Case {
        const char* name;
        std::vector<std::u16string_view> lines;
        const char* ascending;
    };
    const Case cases[] = {
        {"gojuon order", {u"さくら", u"あめ", u"かさ", u"たこ"}, "あめ|かさ|さくら|たこ|"},
        {"kana of both scripts together", {u"かも", u"カメ", u"かめ", u"あ"}, "あ|カメ|かめ|かも|"},
        {"voiced after plain", {u"はん", u"ばん", u"ぱん", u"はな"}, "はな|はん|ばん|ぱん|"},
        // The width of a letter makes no difference: the forms of one letter keep their order.
        {"full and half width together", {u"Ｂ", u"b", u"A", u"ｂ", u"Ａ", u"a"}, "a|A|Ａ|b|ｂ|Ｂ|"},
        {"half-width katakana with full-width", {u"ｲ", u"ア", u"イ", u"ｱ"}, "ア|ｱ|ｲ|イ|"},
        {"Latin before kana before kanji", {u"漢", u"か", u"z"}, "z|か|漢|"},
        {"empty line first, digits before letters", {u"x", u"", u"2", u"10"}, "|10|2|x|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joined(sorted(c.lines, SortOrder::Ascending)), c.ascending) << c.name;
    }
}

// Lines that collate equal (a control character is ignored) keep their order in both directions.
TEST(LineSort, StableBothWays) {
    const std::vector<std::u16string_view> lines = {u"b", u"a\u0001", u"c", u"a", u"a\u0002"};
    EXPECT_EQ(sortedOrder(lines, SortOrder::Ascending), (std::vector<uint32_t>{1, 3, 4, 0, 2}));
    EXPECT_EQ(sortedOrder(lines, SortOrder::Descending), (std::vector<uint32_t>{2, 0, 1, 3, 4}));
}

// Enough lines for several threads and keys longer than the compared prefix: the order is that of
// one comparison of whole keys.
TEST(LineSort, ManyLinesMatchPairwiseOrder) {
    std::vector<std::u16string> text;
    for (int i = 0; i < 50000; ++i) {
        const int k = (i * 7919) % 50000;
        text.push_back(u"ながいながい行の" + std::u16string(1, static_cast<char16_t>(u'あ' + k % 80)) +
                       std::u16string(1, static_cast<char16_t>(u'0' + k % 10)));
    }
    const std::vector<std::u16string_view> lines(text.begin(), text.end());
    const std::vector<uint32_t> order = sortedOrder(lines, SortOrder::Ascending);
    ASSERT_EQ(order.size(), lines.size());
    std::vector<bool> seen(lines.size());
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_FALSE(seen[order[i]]);
        seen[order[i]] = true;
        if (i == 0) continue;
        const auto& a = text[order[i - 1]];
        const auto& b = text[order[i]];
        // Equal neighbours in their first order; otherwise a key step up.
        if (a == b) {
            ASSERT_LT(order[i - 1], order[i]) << i;
        } else {
            ASSERT_EQ(sortedOrder({a, b}, SortOrder::Ascending), (std::vector<uint32_t>{0, 1})) << i;
        }
    }
}

TEST(RepeatedLines, FirstOfEachStays) {
    EXPECT_EQ(firstOccurrences({u"a", u"b", u"a", u"", u"b", u"", u"A", u"ａ"}),
              (std::vector<uint32_t>{0, 1, 3, 6, 7}));
    EXPECT_TRUE(firstOccurrences({}).empty());
}

TEST(LineRanges, SelectedAndAll) {
    EXPECT_EQ(selectedLines({1, 3}, {4, 2}), (LineRange{1, 4}));
    EXPECT_EQ(selectedLines({4, 2}, {1, 3}), (LineRange{1, 4}));
    EXPECT_EQ(selectedLines({1, 3}, {4, 0}), (LineRange{1, 3}));  // ends at the start of line 4
    EXPECT_EQ(selectedLines({2, 0}, {2, 0}), (LineRange{2, 2}));
    Document document;
    load(document, u"b\na\n");
    EXPECT_EQ(allLines(document), (LineRange{0, 1}));  // the empty last line is left out
    load(document, u"");
    EXPECT_EQ(allLines(document), (LineRange{0, 0}));
}

TEST(LineOperations, SortOnDocumentIsOneStep) {
    Document document;
    load(document, u"keep\nさ\nあ\nか\nend\n");
    EXPECT_EQ(sortLines(document, {1, 3}, SortOrder::Ascending), (LineRange{1, 3}));
    EXPECT_EQ(utf8Of(allText(document)), "keep\nあ\nか\nさ\nend\n");
    TextPosition from, to;
    EXPECT_EQ(sortLines(document, {0, 5}, SortOrder::Ascending), (LineRange{0, 5}));  // the empty last line first
    EXPECT_EQ(utf8Of(allText(document)), "\nend\nkeep\nあ\nか\nさ");
    ASSERT_TRUE(document.undo(from, to));
    ASSERT_TRUE(document.undo(from, to));
    EXPECT_EQ(utf8Of(allText(document)), "keep\nさ\nあ\nか\nend\n");
    EXPECT_FALSE(document.canUndo());

    // The whole document keeps its last line break where it is.
    sortLines(document, allLines(document), SortOrder::Descending);
    EXPECT_EQ(utf8Of(allText(document)), "さ\nか\nあ\nkeep\nend\n");
    // Only the lines out of place are replaced, the lines around them stay.
    load(document, u"a\nd\nc\nb\ne");
    EXPECT_EQ(sortLines(document, allLines(document), SortOrder::Ascending), (LineRange{0, 4}));
    EXPECT_EQ(utf8Of(allText(document)), "a\nb\nc\nd\ne");
    // Sorted lines make no step.
    document.clearHistory();
    sortLines(document, allLines(document), SortOrder::Ascending);
    EXPECT_FALSE(document.canUndo());
}

TEST(LineOperations, RemoveRepeatsOnDocument) {
    Document document;
    load(document, u"x\na\nb\na\na\nb\ny");
    EXPECT_EQ(removeRepeatedLines(document, {1, 5}), (LineRange{1, 2}));
    EXPECT_EQ(utf8Of(allText(document)), "x\na\nb\ny");
    TextPosition from, to;
    ASSERT_TRUE(document.undo(from, to));
    EXPECT_EQ(utf8Of(allText(document)), "x\na\nb\na\na\nb\ny");
    EXPECT_FALSE(document.canUndo());
    EXPECT_EQ(removeRepeatedLines(document, {0, 0}), (LineRange{0, 0}));
    EXPECT_FALSE(document.canUndo());
    // Repeats only at the end of the range: their lines go with their line breaks.
    load(document, u"a\nb\na\nb\nc");
    EXPECT_EQ(removeRepeatedLines(document, {0, 3}), (LineRange{0, 1}));
    EXPECT_EQ(utf8Of(allText(document)), "a\nb\nc");
    load(document, u"a\na");
    EXPECT_EQ(removeRepeatedLines(document, allLines(document)), (LineRange{0, 0}));
    EXPECT_EQ(utf8Of(allText(document)), "a");
}

}  // namespace
