// What helps writing in the widget: the full-width space drawn as a square in the marker colour,
// the caret's line on a band, the bracket pair at the caret highlighted, Enter keeping the
// indentation, and the commands on the selection with their undo steps.
#include <set>

#include "EditorFixture.h"

namespace {

class WritingAidsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        usePlainPalette(QColor(0, 120, 215));
        editor->setMarkers(false, false, false);
    }
    // The cells of a row holding a pixel that `wanted` accepts.
    template <typename Wanted>
    std::set<int> cellsWith(const QImage& image, int row, Wanted wanted) const {
        std::set<int> found;
        for (int y = row * 14; y < row * 14 + 14; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (wanted(QColor(image.pixel(x, y)))) found.insert(x / 7);
        return found;
    }
    static bool marker(const QColor& c) { return c.blue() - c.green() > 30; }
};

TEST_F(WritingAidsTest, TheFullWidthSpaceIsASquareAcrossItsTwoCells) {
    setText(u"x\u3000y  z");
    EXPECT_EQ(cellsWith(picture(), 0, marker), (std::set<int>{1, 2}));  // not the ASCII spaces at 4-5
    editor->setFullwidthSpaceMarker(false);
    EXPECT_TRUE(cellsWith(picture(), 0, marker).empty());
}

TEST_F(WritingAidsTest, TheCaretLineBandAndTheBracketPair) {
    setText(u"f(a[b]c)\nnext");
    EXPECT_FALSE(editor->caretLineHighlight());  // until the owner asks for it
    editor->setCaretLineHighlight(true);
    auto bandAt = [this](int row) { return picture().pixel(30 * 7, row * 14 + 7) != qRgb(255, 255, 255); };
    EXPECT_TRUE(bandAt(0));
    EXPECT_FALSE(bandAt(1));
    place(P(1, 1), P(1, 1));
    EXPECT_FALSE(bandAt(0));
    EXPECT_TRUE(bandAt(1));
    editor->setCaretLineHighlight(false);
    EXPECT_FALSE(bandAt(1));
    // Before "(" (cell 1) its partner ")" at cell 7 lights up with it; the brackets between do not.
    const QRgb white = qRgb(255, 255, 255);
    auto lit = [&](int cell) { return picture().pixel(cell * 7, 1) != white; };
    place(P(0, 1), P(0, 1));
    EXPECT_TRUE(lit(1));
    EXPECT_TRUE(lit(7));
    EXPECT_FALSE(lit(3));
    EXPECT_FALSE(lit(5));
    // After "]" the pair [ ] instead.
    place(P(0, 6), P(0, 6));
    EXPECT_TRUE(lit(3));
    EXPECT_TRUE(lit(5));
    EXPECT_FALSE(lit(1));
    EXPECT_FALSE(lit(7));
}

TEST_F(WritingAidsTest, EnterKeepsTheIndentationInOneStep) {
    struct Case {
        const char16_t* given;
        TextPosition at;
        bool autoIndent;
        const char16_t* after;
        TextPosition caret;
    } cases[] = {
        {u"\t\u3000 ab", {0, 5}, true, u"\t\u3000 ab\n\t\u3000 ", {1, 3}},
        {u"\t\u3000 ab", {0, 4}, true, u"\t\u3000 a\n\t\u3000 b", {1, 3}},
        {u"  \tab", {0, 1}, true, u" \n  \tab", {1, 1}},  // inside the blanks: those before the break
        {u"\t\u3000 ab", {0, 5}, false, u"\t\u3000 ab\n", {1, 0}},
    };
    for (const auto& c : cases) {
        setText(c.given);
        editor->setAutoIndent(c.autoIndent);
        place(c.at, c.at);
        key(Qt::Key_Return);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(editor->caret(), c.caret);
        editor->undo();
        EXPECT_EQ(text(), c.given);
    }
}

TEST_F(WritingAidsTest, CommandsOnTheSelectionKeepItOnTheResult) {
    setText(u"ｶﾞｷﾞ abc\nいう\nb\na\nb");
    // Converted, the selection covers the converted text (ｶﾞｷﾞ is four units, ガギ two).
    place(P(0, 0), P(0, 4));
    editor->convertSelection(TextConversion::FullwidthKatakana);
    EXPECT_EQ(editor->document().lineText(0), u"ガギ abc");
    EXPECT_EQ(editor->anchor(), P(0, 0));
    EXPECT_EQ(editor->caret(), P(0, 2));
    // Without a selection: the caret's line.
    place(P(1, 1), P(1, 1));
    editor->convertSelection(TextConversion::Katakana);
    EXPECT_EQ(editor->document().lineText(1), u"イウ");
    editor->undo();
    EXPECT_EQ(editor->document().lineText(1), u"いう");
    // Sorting the selected lines only, then removing repeats over the whole document.
    place(P(2, 0), P(4, 1));
    editor->sortLines(SortOrder::Ascending);
    EXPECT_EQ(text(), u"ガギ abc\nいう\na\nb\nb");
    EXPECT_EQ(editor->anchor(), P(2, 0));
    EXPECT_EQ(editor->caret(), P(4, 1));
    place(P(0, 0), P(0, 0));
    editor->removeRepeatedLines();
    EXPECT_EQ(text(), u"ガギ abc\nいう\na\nb");
    editor->undo();
    EXPECT_EQ(text(), u"ガギ abc\nいう\na\nb\nb");
}

}  // namespace
