// The input method: the composition inside the row pushing the text after it aside, wrapped
// and scrolled like text; commits as one step each, with the replacement range applied; the
// queries reconversion needs.
#include <QApplication>
#include <QTextCharFormat>

#include "EditorFixture.h"

namespace {

class InputMethodTest : public EditorTest {
protected:
    QVariant query(Qt::InputMethodQuery q) const { return editor->inputMethodQuery(q); }
    // The x of the caret's cell in the viewport, in cells.
    int caretCell() const { return static_cast<int>(editor->caretRect().left() / 7); }
};

TEST_F(InputMethodTest, TheCompositionPushesTheTextAfterItAside) {
    setText(u"abcd");
    place(P(0, 2), P(0, 2));
    const QRgb before = picture().pixel(cellPoint(2, 0));
    compose(QStringLiteral("にほん"));
    EXPECT_EQ(text(), u"abcd");  // nothing in the document yet
    EXPECT_EQ(editor->preeditText(), QStringLiteral("にほん"));
    EXPECT_EQ(caretCell(), 2 + 6);  // the composition's cursor at its end
    // "cd" now stands after the six cells of the composition: the caret there is at cell 8.
    QImage shown = picture();
    bool inkAt2 = false;
    for (int x = 14; x < 21; ++x)
        for (int y = 0; y < 14; ++y) inkAt2 |= shown.pixel(x, y) != before;
    EXPECT_TRUE(inkAt2);  // に where c was
    EXPECT_EQ(query(Qt::ImCursorRectangle).toRectF().left(), 8 * 7);
    commit(QStringLiteral("日本"));
    EXPECT_EQ(text(), u"ab日本cd");
    EXPECT_EQ(editor->caret(), P(0, 4));
    EXPECT_TRUE(editor->preeditText().isEmpty());
}

TEST_F(InputMethodTest, ACommitIsOneStepAndTheReplacementRangeIsApplied) {
    setText(u"xy");
    place(P(0, 1), P(0, 1));
    compose(QStringLiteral("きしゃ"));
    commit(QStringLiteral("記者"));
    EXPECT_EQ(text(), u"x記者y");
    // The input method takes its commit back: the two units before the caret go, nothing comes.
    commit(QString(), -2, 2);
    EXPECT_EQ(text(), u"xy");
    EXPECT_EQ(editor->caret(), P(0, 1));
    commit(QStringLiteral("汽車"), -1, 1);  // replaces "x"
    EXPECT_EQ(text(), u"汽車y");
    editor->undo();
    EXPECT_EQ(text(), u"xy");
    editor->undo();
    EXPECT_EQ(text(), u"x記者y");
    editor->undo();
    EXPECT_EQ(text(), u"xy");
}

TEST_F(InputMethodTest, TypedCharactersAfterACommitAreAStepOfTheirOwn) {
    setText(u"");
    type(QStringLiteral("a"));
    commit(QStringLiteral("日本"));
    type(QStringLiteral("b"));
    editor->undo();
    EXPECT_EQ(text(), u"a日本");
    editor->undo();
    EXPECT_EQ(text(), u"a");
}

TEST_F(InputMethodTest, AnyInputTakesTheSelectionAway) {
    setText(u"abcdef");
    place(P(0, 1), P(0, 4));
    compose(QStringLiteral("か"));
    EXPECT_EQ(text(), u"aef");
    commit(QStringLiteral("化"));
    EXPECT_EQ(text(), u"a化ef");
}

TEST_F(InputMethodTest, QueriesAnswerForTheCaretsLine) {
    setText(u"first\n今日は晴れ\nlast");
    place(P(1, 1), P(1, 3));
    struct Case { Qt::InputMethodQuery q; QVariant want; } cases[] = {
        {Qt::ImSurroundingText, QStringLiteral("今日は晴れ")},
        {Qt::ImCursorPosition, 3},
        {Qt::ImAnchorPosition, 1},
        {Qt::ImCurrentSelection, QStringLiteral("日は")},
        {Qt::ImTextBeforeCursor, QStringLiteral("今日は")},
        {Qt::ImTextAfterCursor, QStringLiteral("晴れ")},
        {Qt::ImEnabled, true},
    };
    for (const auto& c : cases) EXPECT_EQ(query(c.q), c.want) << c.q;
    // An anchor on another line counts as the start (above) or the end (below) of the caret's.
    place(P(0, 2), P(1, 2));
    EXPECT_EQ(query(Qt::ImAnchorPosition), 0);
    place(P(2, 1), P(1, 2));
    EXPECT_EQ(query(Qt::ImAnchorPosition), 5);
    // The candidate window goes below the caret's cell, in widget coordinates.
    place(P(1, 2), P(1, 2));
    EXPECT_EQ(query(Qt::ImCursorRectangle).toRectF(), QRectF(4 * 7, 14, 2 * 7, 14));
}

TEST_F(InputMethodTest, ALongCompositionOnTheLastRowIsScrolledIntoView) {
    std::u16string lines;
    for (int i = 0; i < 30; ++i) lines += u"line\n";
    setText(lines + u"end");
    editor->setSelection(P(30, 3), P(30, 3));
    const int64_t top = editor->topLine();
    EXPECT_EQ(top, 21);
    // Wrapped at the window: a composition of 30 characters takes rows below the caret's.
    editor->setWrap(EditorWidget::Wrap::Window, 80);
    compose(QString(30, QChar(0x3042)));
    const QRect caret = editor->caretRect();
    EXPECT_GE(caret.top(), 0);
    EXPECT_LE(caret.bottom(), rows * 14);
    EXPECT_GT(editor->topLine() * 1000 + editor->topRowInLine(), top * 1000);
    // The composition wraps by the same rules as text: "end" and 18 あ fill 39 cells of the first
    // row (a 19th would cross the edge), the other 12 take 24 cells of the next.
    EXPECT_EQ(caret.top() / 14, rows - 1);
    EXPECT_EQ(caret.left() / 7, 24);
}

TEST_F(InputMethodTest, ClausesKeepTheColoursTheInputMethodGives) {
    setText(u"");
    QTextCharFormat target;
    target.setBackground(QColor(0, 0, 255));
    target.setForeground(QColor(255, 255, 255));
    QTextCharFormat other;
    other.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    compose(QStringLiteral("きょうは"), {QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 3, target),
                                         QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 3, 1, other)});
    const QImage shown = picture();
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 255));     // the converted clause: its own background
    EXPECT_NE(shown.pixel(6 * 7 + 1, 1), qRgb(0, 0, 255));  // the next clause: not
}

}  // namespace
