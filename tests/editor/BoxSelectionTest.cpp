// Box selection through the widget: Shift+Alt+arrows and Alt+drag over double-width characters and
// tabs, copy with the block format, paste as a block, Delete and BackSpace on every row, typing into
// a box of no width; one undo step each.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "EditorFixture.h"

namespace {

class BoxSelectionTest : public EditorTest {
protected:
    // Rows of double-width characters and a tab (tab width 4): 漢 takes cells 0-1, 字 2-3.
    void SetUp() override {
        EditorTest::SetUp();
        setText(u"abcdef\n漢字かな\n\tx\nxy");
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods) {
        QTest::mousePress(editor->viewport(), Qt::LeftButton, mods, from);
        QTest::mouseMove(editor->viewport(), to);
        QTest::mouseRelease(editor->viewport(), Qt::LeftButton, mods, to);
    }
    QString clipboardText() const { return QApplication::clipboard()->text(); }
};

TEST_F(BoxSelectionTest, ShiftAltArrowsAndAltDragSelectCells) {
    // From cell 1 of the first line, right by one, down by two: cells [1, 2) of three lines.
    place(P(0, 1), P(0, 1));
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::AltModifier);
    key(Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier);
    key(Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_TRUE(editor->hasBoxSelection());
    EXPECT_EQ(editor->boxSelection(), (Box{0, 2, 1, 2}));
    EXPECT_TRUE(editor->hasSelection());
    // An edge through 漢 takes it whole; the tab covers cells 0-3.
    editor->copy();
    EXPECT_EQ(clipboardText(), QString::fromStdU16String(u"b\n漢\n\t"));
    // Alt+drag and Ctrl+Alt+drag make the same box from cell 3 to cell 5 over the first two lines.
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::ControlModifier | Qt::AltModifier}) {
        drag(QPoint(3 * 7, 7), QPoint(5 * 7, 14 + 7), mods);
        ASSERT_TRUE(editor->hasBoxSelection());
        EXPECT_EQ(editor->boxSelection(), (Box{0, 1, 3, 5}));
        editor->copy();
        EXPECT_EQ(clipboardText(), QString::fromStdU16String(u"de\n字か"));
    }
    // A plain arrow ends the box.
    key(Qt::Key_Left);
    EXPECT_FALSE(editor->hasBoxSelection());
}

TEST_F(BoxSelectionTest, CutAndPasteAsABlockAreOneStepEach) {
    editor->setBoxSelection(BoxCorner{0, 2}, BoxCorner{1, 4});
    editor->cut();
    EXPECT_EQ(text(), u"abef\n漢かな\n\tx\nxy");
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat("application/x-pennaro-block"));
    // The block goes in at the caret's column on successive lines, adding a line past the end.
    place(P(3, 1), P(3, 1));
    editor->paste();
    EXPECT_EQ(text(), u"abef\n漢かな\n\tx\nxcdy\n 字");
    EXPECT_EQ(editor->caret(), P(3, 1));
    editor->undo();
    EXPECT_EQ(text(), u"abef\n漢かな\n\tx\nxy");
    editor->undo();
    EXPECT_EQ(text(), u"abcdef\n漢字かな\n\tx\nxy");
    // Text from elsewhere (no block format) goes in as ordinary text.
    QApplication::clipboard()->setText("p\nq");
    place(P(0, 1), P(0, 1));
    editor->paste();
    EXPECT_EQ(text(), u"ap\nqbcdef\n漢字かな\n\tx\nxy");
}

TEST_F(BoxSelectionTest, DeleteBackSpaceAndTypingOnEveryRow) {
    struct Case {
        const char* what;
        BoxCorner anchor, caret;
        int key;  // 0: type "Z"
        const char16_t* after;
        Box box;  // the box left after the edit
    } cases[] = {
        {"Delete removes the cells", {0, 1}, {1, 3}, Qt::Key_Delete, u"adef\nかな\n\tx\nxy", {0, 1, 1, 1}},
        {"BackSpace too", {0, 1}, {1, 3}, Qt::Key_Backspace, u"adef\nかな\n\tx\nxy", {0, 1, 1, 1}},
        {"BackSpace at no width takes the cell before", {0, 2}, {1, 2}, Qt::Key_Backspace, u"acdef\n字かな\n\tx\nxy",
         {0, 1, 1, 1}},
        {"Delete at no width the cell after", {0, 2}, {1, 2}, Qt::Key_Delete, u"abdef\n漢かな\n\tx\nxy", {0, 1, 2, 2}},
        {"typing replaces the box", {0, 0}, {2, 1}, 0, u"Zbcdef\nZ字かな\nZx\nxy", {0, 2, 1, 1}},
        {"typing into no width, past a line's end", {1, 2}, {3, 2}, 0, u"abcdef\n漢Z字かな\n\tZx\nxyZ", {1, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        setText(u"abcdef\n漢字かな\n\tx\nxy");
        editor->setBoxSelection(c.anchor, c.caret);
        if (c.key) {
            key(c.key);
        } else {
            type("Z");
        }
        EXPECT_EQ(text(), c.after) << c.what;
        EXPECT_TRUE(editor->hasBoxSelection()) << c.what;
        EXPECT_EQ(editor->boxSelection(), c.box) << c.what;
        editor->undo();
        EXPECT_EQ(text(), u"abcdef\n漢字かな\n\tx\nxy") << c.what;
    }
    // Typing on into the box of no width goes on in every row.
    editor->setBoxSelection(BoxCorner{0, 6}, BoxCorner{1, 6});
    type("12");
    EXPECT_EQ(text(), u"abcdef12\n漢字か12な\n\tx\nxy");
    // So does what the input method commits, after its composition on the caret's row.
    compose(QStringLiteral("かな"));
    commit(QStringLiteral("仮名"));
    EXPECT_EQ(text(), u"abcdef12仮名\n漢字か12仮名な\n\tx\nxy");
    EXPECT_TRUE(editor->hasBoxSelection());
    editor->undo();
    EXPECT_EQ(text(), u"abcdef12\n漢字か12な\n\tx\nxy");
}

}  // namespace
