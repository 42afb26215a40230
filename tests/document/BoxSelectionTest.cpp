#include <gtest/gtest.h>

#include <string>

#include "DocumentTesting.h"
#include "document/BoxSelection.h"

namespace {

constexpr int32_t TAB = 4;

// Cells: あいう two each; the tab of line 2 covers cells 1-3; 𠮷 (a surrogate pair) and が (か with a
// combining mark) two each.
constexpr std::u16string_view TEXT = u"abcdef\nあいう\na\tbc\nx\n𠮷か\u3099z";

class BoxSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { load(document, TEXT); }
    // After an edit: one undo step brings the text back.
    void expectOneStep() {
        TextPosition from, to;
        ASSERT_TRUE(document.undo(from, to));
        EXPECT_EQ(utf8Of(allText(document)), utf8Of(TEXT));
        EXPECT_FALSE(document.canUndo());
    }
    Document document;
};

TEST_F(BoxSelectionTest, RowsFollowCells) {
    struct Case {
        const char* name;
        int32_t left, right;
        std::u16string_view copied;
    };
    const Case cases[] = {
        {"edges through double-width characters and a tab", 1, 3, u"bc\nあい\n\t\n\n𠮷か\u3099"},
        {"one cell of a double-width character takes it", 3, 4, u"d\nい\n\t\n\nか\u3099"},
        {"past the short lines", 5, 7, u"f\nう\nc\n\n"},
        {"no width", 3, 3, u"\n\n\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Of(copyBox(document, {0, 4, c.left, c.right}, TAB)), utf8Of(c.copied)) << c.name;
    }
    const std::vector<BoxRow> rows = boxRows(document, {0, 4, 3, 3}, TAB);
    ASSERT_EQ(rows.size(), 5u);
    const int32_t at[] = {3, 2, 2, 1, 4};  // before the character starting at or after column 3
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, static_cast<int64_t>(i));
        EXPECT_EQ(rows[i].from, at[i]) << i;
        EXPECT_EQ(rows[i].to, at[i]) << i;
    }
    EXPECT_EQ(boxBetween({4, 3}, {1, 1}), (Box{1, 4, 1, 3}));
    EXPECT_EQ(boxRows(document, {3, 9, 0, 1}, TAB).size(), 2u);  // lines past the end left out
}

TEST_F(BoxSelectionTest, DeleteFromEachRow) {
    EXPECT_EQ(deleteBox(document, {0, 4, 1, 3}, TAB), (Box{0, 4, 1, 1}));
    EXPECT_EQ(utf8Of(allText(document)), "adef\nう\nabc\nx\nz");
    expectOneStep();
}

TEST_F(BoxSelectionTest, TypeIntoABoxOfNoWidth) {
    EXPECT_EQ(typeInBox(document, {0, 4, 3, 3}, u"X", TAB), (Box{0, 4, 4, 4}));
    EXPECT_EQ(utf8Of(allText(document)), "abcXdef\nあいXう\na\tXbc\nx  X\n𠮷か\u3099Xz");
    expectOneStep();
}

TEST_F(BoxSelectionTest, TypeReplacesTheBox) {
    EXPECT_EQ(typeInBox(document, {0, 1, 1, 3}, u"ZZ", TAB), (Box{0, 1, 3, 3}));
    EXPECT_EQ(utf8Of(allText(document)), "aZZdef\nZZう\na\tbc\nx\n𠮷か\u3099z");
    expectOneStep();
}

TEST_F(BoxSelectionTest, PastePadsAndAddsLines) {
    EXPECT_EQ(pasteBlock(document, {3, 2}, u"PQ\nR\nS", TAB), (Box{3, 5, 2, 4}));
    EXPECT_EQ(utf8Of(allText(document)), "abcdef\nあいう\na\tbc\nx PQ\n𠮷Rか\u3099z\n  S");
    expectOneStep();
    // A last LF ends the last row; a row of double-width characters widens the box.
    EXPECT_EQ(pasteBlock(document, {0, 0}, u"全角\nB\n", TAB), (Box{0, 1, 0, 4}));
    EXPECT_EQ(utf8Of(allText(document)), "全角abcdef\nBあいう\na\tbc\nx\n𠮷か\u3099z");
    // A corner past the end pastes after the last line; a tab width below one counts as one.
    load(document, u"a");
    EXPECT_EQ(pasteBlock(document, {7, 2}, u"P\nQ", 0), (Box{0, 1, 2, 3}));
    EXPECT_EQ(utf8Of(allText(document)), "a P\n  Q");
}

}  // namespace
