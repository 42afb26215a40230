// Wrapping as seen on screen: rows at the window's width or at a column with the Japanese rules,
// keys by rows (Home and End by row, then by line), presses on rows, the numbers on first rows.
#include "EditorFixture.h"

namespace {

class WrapTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Line 0 breaks at 10 cells into "the quick " "brown fox " "jumps"; line 1 is one row;
        // line 2 keeps 。 on the row it ends (it may hang), and 」 off the start of a row.
        setText(u"the quick brown fox jumps\nshort\n日本語の文章です。「かぎ」\nend");
        editor->setWrap(EditorWidget::Wrap::Column, 10);
    }
};

TEST_F(WrapTest, KeysMoveByRows) {
    struct Case { int key; TextPosition from, to; } cases[] = {
        {Qt::Key_Down, P(0, 2), P(0, 12)},   // the next row, same column
        {Qt::Key_Down, P(0, 12), P(0, 22)},
        {Qt::Key_Down, P(0, 22), P(1, 2)},
        {Qt::Key_Up, P(1, 2), P(0, 22)},
        {Qt::Key_Down, P(0, 18), P(0, 25)},  // a shorter last row: its end
        {Qt::Key_Home, P(0, 13), P(0, 10)},  // the row's start, then the line's
        {Qt::Key_Home, P(0, 10), P(0, 0)},
        {Qt::Key_End, P(0, 12), P(0, 20)},   // the row's end, then the line's
        {Qt::Key_End, P(0, 25), P(0, 25)},
    };
    for (const auto& c : cases) {
        place(c.from, c.from);
        key(c.key);
        EXPECT_EQ(editor->caret(), c.to) << "key " << c.key << " from " << c.from;
    }
    // End leaves the caret at the end of its row, not the start of the next.
    place(P(0, 12), P(0, 12));
    key(Qt::Key_End);
    EXPECT_EQ(editor->caretRect().topLeft(), QPoint(10 * 7, 14));
    key(Qt::Key_End);
    EXPECT_EQ(editor->caret(), P(0, 25));
}

TEST_F(WrapTest, TheJapaneseRulesDecideTheRows) {
    // Rows 4 to 6: 日本語の文 (10 cells) / 章です。 with 。 hanging / 「かぎ」.
    struct Case { TextPosition at; QPoint cell; } cases[] = {
        {P(2, 4), QPoint(8, 4)}, {P(2, 5), QPoint(0, 5)}, {P(2, 8), QPoint(6, 5)}, {P(2, 9), QPoint(0, 6)},
        {P(3, 0), QPoint(0, 7)},
    };
    for (const auto& c : cases) {
        place(c.at, c.at);
        const QRect r = editor->caretRect();
        EXPECT_EQ(QPoint(r.left() / 7, r.top() / 14), c.cell) << c.at;
    }
}

TEST_F(WrapTest, PressesHitRows) {
    struct Case { int column, row; TextPosition caret; } cases[] = {
        {1, 1, P(0, 11)}, {15, 1, P(0, 20)}, {2, 3, P(1, 2)}, {0, 4, P(2, 0)}, {0, 5, P(2, 5)},
        {3, 6, P(2, 11)},  // the right half of か
        {1, 7, P(3, 1)},
    };
    for (const auto& c : cases) {
        click(c.column, c.row);
        EXPECT_EQ(editor->caret(), c.caret) << c.column << ", " << c.row;
        QTest::qWait(150);
    }
}

TEST_F(WrapTest, TheWindowWidthWrapsAndFollowsResizing) {
    editor->setWrap(EditorWidget::Wrap::Window, 80);
    place(P(0, 22), P(0, 22));
    EXPECT_EQ(editor->caretRect().topLeft(), QPoint(22 * 7, 0));  // 25 cells fit in 40
    size(12, rows);
    EXPECT_EQ(editor->caretRect().topLeft(), QPoint(2 * 7, 2 * 14));
    size(40, rows);
    EXPECT_EQ(editor->caretRect().topLeft(), QPoint(22 * 7, 0));
    editor->setWrap(EditorWidget::Wrap::None, 80);
    EXPECT_EQ(editor->wrapMode(), EditorWidget::Wrap::None);
    key(Qt::Key_Down);
    EXPECT_EQ(editor->caret(), P(1, 5));
}

TEST_F(WrapTest, LineNumbersStandOnTheFirstRowOfEveryLine) {
    editor->setLineNumbers(true);
    QWidget* gutter = nullptr;
    for (QWidget* w : editor->findChildren<QWidget*>())
        if (w != editor->viewport() && w->isVisible() && w->geometry().left() == 0) gutter = w;
    ASSERT_TRUE(gutter);
    editor->clearFocus();
    place(P(3, 0), P(3, 0));  // the caret's line is marked: keep it off the lines looked at
    const QImage numbers = gutter->grab().toImage();
    const QRgb ground = numbers.pixel(0, 13);
    auto inked = [&](int row) {
        for (int y = row * 14; y < row * 14 + 14; ++y)
            for (int x = 0; x < numbers.width(); ++x)
                if (numbers.pixel(x, y) != ground) return true;
        return false;
    };
    // Rows 0-2 are line 1, row 3 line 2, rows 4-6 line 3, row 7 line 4.
    const bool want[] = {true, false, false, true, true, false, false, true, false};
    for (int row = 0; row < 9; ++row) EXPECT_EQ(inked(row), want[row]) << "row " << row;
}

TEST_F(WrapTest, TypingRewrapsTheLineAndKeepsTheCaretOnItsRow) {
    place(P(0, 10), P(0, 10));
    type(QStringLiteral("very "));
    // "the quick " "very brown " no: "very " joins the second row, whose word "brown" moves on.
    EXPECT_EQ(text().substr(0, 30), u"the quick very brown fox jumps");
    EXPECT_EQ(editor->caretRect().topLeft(), QPoint(5 * 7, 14));
}

}  // namespace
