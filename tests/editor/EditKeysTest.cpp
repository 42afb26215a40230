// Editing keys: typing, Enter, Tab, BackSpace and Delete by characters and words, and the undo
// steps they make through the document's runs.
#include <QAction>
#include <QApplication>

#include "EditorFixture.h"

namespace {

using EditKeysTest = EditorTest;

TEST_F(EditKeysTest, Keys) {
    struct Case { const char16_t* text; TextPosition anchor, caret; int key; Qt::KeyboardModifiers mods;
                  const char16_t* after; TextPosition caretAfter; } cases[] = {
        {u"abc", P(0, 1), P(0, 1), Qt::Key_Backspace, {}, u"bc", P(0, 0)},
        {u"abc\ndef", P(1, 0), P(1, 0), Qt::Key_Backspace, {}, u"abcdef", P(0, 3)},   // joins the lines
        {u"a😀b", P(0, 3), P(0, 3), Qt::Key_Backspace, {}, u"ab", P(0, 1)},         // a pair is one character
        {u"ae\u0301b", P(0, 3), P(0, 3), Qt::Key_Backspace, {}, u"ab", P(0, 1)},    // with its mark
        {u"abc", P(0, 0), P(0, 0), Qt::Key_Backspace, {}, u"abc", P(0, 0)},
        {u"abc", P(0, 1), P(0, 1), Qt::Key_Delete, {}, u"ac", P(0, 1)},
        {u"abc\ndef", P(0, 3), P(0, 3), Qt::Key_Delete, {}, u"abcdef", P(0, 3)},
        {u"abc", P(0, 3), P(0, 3), Qt::Key_Delete, {}, u"abc", P(0, 3)},
        {u"abcdef", P(0, 1), P(0, 4), Qt::Key_Delete, {}, u"aef", P(0, 1)},         // the selection
        {u"abcdef", P(0, 4), P(0, 1), Qt::Key_Backspace, {}, u"aef", P(0, 1)},
        {u"hello world", P(0, 11), P(0, 11), Qt::Key_Backspace, Qt::ControlModifier, u"hello ", P(0, 6)},
        {u"hello world", P(0, 0), P(0, 0), Qt::Key_Delete, Qt::ControlModifier, u"world", P(0, 0)},
        {u"ab\ncd", P(1, 0), P(1, 0), Qt::Key_Backspace, Qt::ControlModifier, u"abcd", P(0, 2)},
        {u"abcd", P(0, 2), P(0, 2), Qt::Key_Return, {}, u"ab\ncd", P(1, 0)},
        {u"abcd", P(0, 1), P(0, 3), Qt::Key_Enter, {}, u"a\nd", P(1, 0)},
        {u"ab", P(0, 1), P(0, 1), Qt::Key_Tab, {}, u"a\tb", P(0, 2)},
        {u"ab", P(0, 1), P(0, 1), Qt::Key_Space, Qt::ControlModifier, u"ab", P(0, 1)},  // types nothing
    };
    for (const auto& c : cases) {
        setText(c.text);
        place(c.anchor, c.caret);
        key(c.key, c.mods);
        EXPECT_EQ(text(), c.after) << "key " << c.key << " in " << QString::fromStdU16String(c.text).toStdString();
        EXPECT_EQ(editor->caret(), c.caretAfter) << "key " << c.key;
        EXPECT_FALSE(editor->hasSelection());
    }
}

TEST_F(EditKeysTest, TypingReplacesTheSelectionAndTakesPairsWhole) {
    setText(u"abcdef");
    place(P(0, 1), P(0, 3));
    type(QStringLiteral("X日😀"));
    EXPECT_EQ(text(), u"aX日😀def");
    EXPECT_EQ(editor->caret(), P(0, 5));
    // Controls that come as text type nothing.
    type(QString(QChar(0x7F)) + QChar(0x08));
    EXPECT_EQ(text(), u"aX日😀def");
}

TEST_F(EditKeysTest, UndoStepsOfTypingAndDeleting) {
    setText(u"");
    int modified = -1;
    QObject::connect(editor.get(), &EditorWidget::modifiedChanged, [&](bool m) { modified = m; });
    type(QStringLiteral("abc"));
    EXPECT_EQ(modified, 1);
    key(Qt::Key_Space);
    type(QStringLiteral("de"));
    pause();
    type(QStringLiteral("f"));  // after a pause: a step of its own
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), u"abc d");
    // The blank after a word starts a step; the word after the blank goes on in it.
    struct Step { const char16_t* text; } steps[] = {{u"abc def"}, {u"abc de"}, {u"abc"}, {u""}};
    for (const auto& s : steps) {
        editor->undo();
        EXPECT_EQ(text(), s.text);
    }
    EXPECT_EQ(modified, 0);  // back to the text as loaded
    EXPECT_FALSE(editor->canUndo());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), u"abc");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), u"abc de");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), u"abc");
}

TEST_F(EditKeysTest, EditingKeysComeBeforeShortcutsOfTheSameKey) {
    // A window whose menu has Delete and Ctrl+Z as shortcuts, as the main window's has.
    QWidget window;
    editor->setParent(&window);
    QAction deleteAction(QStringLiteral("削除"), &window), undoAction(QStringLiteral("元に戻す"), &window);
    deleteAction.setShortcut(QKeySequence::Delete);
    undoAction.setShortcut(QKeySequence::Undo);
    window.addAction(&deleteAction);
    window.addAction(&undoAction);
    int deletes = 0, undos = 0;
    QObject::connect(&deleteAction, &QAction::triggered, [&] { ++deletes; });
    QObject::connect(&undoAction, &QAction::triggered, [&] { ++undos; });
    window.show();
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    setText(u"abc");
    place(P(0, 1), P(0, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(text(), u"ac");
    EXPECT_EQ(deletes, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 1);  // the menu's command
    // Ctrl+Page Down stays the window's (the next tab).
    QAction nextTab(QStringLiteral("次のタブ"), &window);
    nextTab.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    window.addAction(&nextTab);
    int tabs = 0;
    QObject::connect(&nextTab, &QAction::triggered, [&] { ++tabs; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs, 1);
    editor->setParent(nullptr);
}

TEST_F(EditKeysTest, UndoSelectsWhatItPutBack) {
    setText(u"hello world");
    place(P(0, 0), P(0, 5));
    key(Qt::Key_Delete);
    editor->undo();
    EXPECT_EQ(text(), u"hello world");
    EXPECT_EQ(editor->selectedText(), u"hello");
}

}  // namespace
