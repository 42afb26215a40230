// Caret keys without wrapping: characters, lines, pages, words, the ends; Shift extends.
#include "EditorFixture.h"

namespace {

class CaretTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        setText(u"abcdefg\nabc\nabcdefghij\na\t漢b\n漢字\n\nxyz");
    }
};

TEST_F(CaretTest, Keys) {
    size(40, 3);  // a page of three rows
    struct Case { int key; Qt::KeyboardModifiers mods; TextPosition from, caret, anchor; } cases[] = {
        {Qt::Key_Left, {}, P(0, 0), P(0, 0), P(0, 0)},              // nowhere to go
        {Qt::Key_Left, {}, P(1, 0), P(0, 7), P(0, 7)},              // to the end of the line above
        {Qt::Key_Right, {}, P(0, 7), P(1, 0), P(1, 0)},             // to the start of the next
        {Qt::Key_Right, {}, P(6, 3), P(6, 3), P(6, 3)},             // the end of the text stays
        {Qt::Key_Right, {}, P(3, 1), P(3, 2), P(3, 2)},             // over a tab
        {Qt::Key_Right, Qt::ShiftModifier, P(3, 2), P(3, 3), P(3, 2)},  // over a double-width character
        {Qt::Key_Up, {}, P(2, 7), P(1, 3), P(1, 3)},                // into a short line: its end
        {Qt::Key_Down, Qt::ShiftModifier, P(0, 7), P(1, 3), P(0, 7)},
        {Qt::Key_Down, {}, P(2, 5), P(3, 2), P(3, 2)},              // second cell of 漢: its start
        {Qt::Key_Down, {}, P(2, 3), P(3, 1), P(3, 1)},              // inside a tab: its start
        {Qt::Key_Up, {}, P(0, 2), P(0, 2), P(0, 2)},                // up on the first line
        {Qt::Key_Down, {}, P(6, 1), P(6, 1), P(6, 1)},              // down on the last line
        {Qt::Key_PageDown, {}, P(0, 2), P(3, 1), P(3, 1)},          // a page is three rows
        {Qt::Key_PageDown, {}, P(5, 0), P(6, 0), P(6, 0)},          // stopping at the last line
        {Qt::Key_PageUp, Qt::ShiftModifier, P(6, 1), P(3, 1), P(6, 1)},
        {Qt::Key_PageUp, {}, P(1, 1), P(0, 1), P(0, 1)},
        {Qt::Key_Home, {}, P(2, 5), P(2, 0), P(2, 0)},
        {Qt::Key_Home, Qt::ShiftModifier, P(2, 5), P(2, 0), P(2, 5)},
        {Qt::Key_End, {}, P(2, 0), P(2, 10), P(2, 10)},
        {Qt::Key_End, Qt::ShiftModifier, P(4, 0), P(4, 2), P(4, 0)},
        {Qt::Key_End, {}, P(5, 0), P(5, 0), P(5, 0)},               // an empty line
        {Qt::Key_Home, Qt::ControlModifier, P(3, 2), P(0, 0), P(0, 0)},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, P(3, 2), P(6, 3), P(3, 2)},
        {Qt::Key_F5, {}, P(2, 2), P(2, 2), P(2, 2)},                 // not a caret key
    };
    for (const auto& c : cases) {
        place(c.from, c.from);
        key(c.key, c.mods);
        EXPECT_EQ(editor->caret(), c.caret) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(editor->anchor(), c.anchor) << "key " << c.key << " from " << c.from;
    }
}

TEST_F(CaretTest, ShiftExtendsAndAPlainMoveCollapses) {
    int moves = 0, selections = 0;
    QObject::connect(editor.get(), &EditorWidget::caretMoved, [&] { ++moves; });
    QObject::connect(editor.get(), &EditorWidget::selectionChanged, [&](bool) { ++selections; });
    place(P(0, 0), P(0, 0));
    moves = selections = 0;
    for (int i = 0; i < 3; ++i) key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(editor->anchor(), P(0, 0));
    EXPECT_EQ(editor->caret(), P(0, 2));
    EXPECT_EQ(editor->selectedText(), u"ab");
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(selections, 1);
    key(Qt::Key_Left);
    EXPECT_EQ(editor->caret(), P(0, 1));
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(selections, 2);
}

TEST_F(CaretTest, WordsByControlArrows) {
    setText(u"日本語の文章です。 Hello world\nnext");
    struct Case { int key; TextPosition from, to; } cases[] = {
        {Qt::Key_Right, P(0, 0), P(0, 3)},    // 日本語 is one word by the dictionary
        {Qt::Key_Right, P(0, 10), P(0, 16)},  // past the blank after the word
        {Qt::Key_Right, P(0, 21), P(1, 0)},   // a line break is a stop of its own
        {Qt::Key_Left, P(1, 0), P(0, 21)},
        {Qt::Key_Left, P(0, 21), P(0, 16)},
        {Qt::Key_Left, P(0, 3), P(0, 0)},
    };
    for (const auto& c : cases) {
        place(c.from, c.from);
        key(c.key, Qt::ControlModifier);
        EXPECT_EQ(editor->caret(), c.to) << "key " << c.key << " from " << c.from;
    }
    place(P(0, 0), P(0, 0));
    key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->selectedText(), u"日本語");
}

TEST_F(CaretTest, GoToLineAndColumn) {
    editor->goToLine(4);
    EXPECT_EQ(editor->caret(), P(3, 0));
    key(Qt::Key_End);
    EXPECT_EQ(editor->caretColumn(), 7);  // a, the tab to 4, 漢 two cells, b
    editor->goToLine(100);
    EXPECT_EQ(editor->caret(), P(6, 0));
    editor->goToLine(-3);
    EXPECT_EQ(editor->caret(), P(0, 0));
}

}  // namespace
