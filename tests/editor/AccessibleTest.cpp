// What assistive technology reads: the text, the caret's line, the caret and the selection as
// offsets, and edits made through it.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>

#include "EditorFixture.h"

namespace {

class AccessibleTest : public EditorTest {
protected:
    QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(editor.get()); }
};

TEST_F(AccessibleTest, TheTextTheCaretAndTheSelection) {
    setText(u"first line\n二行目です\nlast");
    QAccessibleInterface* a = accessible();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().multiLine);
    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->characterCount(), 10 + 1 + 5 + 1 + 4);
    EXPECT_EQ(t->text(6, 13), QStringLiteral("line\n二行"));
    place(P(1, 1), P(1, 3));
    EXPECT_EQ(t->cursorPosition(), 11 + 3);
    ASSERT_EQ(t->selectionCount(), 1);
    int start = -1, end = -1;
    t->selection(0, &start, &end);
    EXPECT_EQ(start, 12);
    EXPECT_EQ(end, 14);
    // A screen reader asks for the line at the caret.
    QString line = t->textAtOffset(t->cursorPosition(), QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(line, QStringLiteral("二行目です\n"));
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 17);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("二行目です"));
    line = t->textAtOffset(19, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(line, QStringLiteral("last"));
    // And it may move the caret and select.
    t->setCursorPosition(2);
    EXPECT_EQ(editor->caret(), P(0, 2));
    t->setSelection(0, 17, 19);
    EXPECT_EQ(editor->selectedText(), u"la");
    EXPECT_FALSE(t->characterRect(12).isEmpty());
}

TEST_F(AccessibleTest, EditsThroughTheEditableText) {
    setText(u"abc\ndef");
    QAccessibleEditableTextInterface* e = accessible()->editableTextInterface();
    ASSERT_TRUE(e);
    e->insertText(4, QStringLiteral("X\r\nY"));
    EXPECT_EQ(text(), u"abc\nX\nYdef");
    e->deleteText(0, 2);
    EXPECT_EQ(text(), u"c\nX\nYdef");
    e->replaceText(1, 3, QStringLiteral("-"));
    EXPECT_EQ(text(), u"c-\nYdef");
    editor->undo();
    EXPECT_EQ(text(), u"c\nX\nYdef");
}

}  // namespace
