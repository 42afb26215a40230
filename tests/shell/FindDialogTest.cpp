// The find and replace dialog, the F3 keys and the go-to-line dialog, through the main window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editor/EditorWidget.h"
#include "shell/FindDialog.h"
#include "shell/LineDialogs.h"
#include "shell/MainWindow.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Drives the find, replace and go-to-line dialogs with simulated keys and clicks, then checks the
// editor's selection, the status bar and the text. SetUp writes memo.txt before opening it: "ab"
// stands at {0, 3} and {1, 0}, "yy" at {1, 3}, and 40 x's fill the last line, with positions
// counted from 0. The tests lean on these places. Within a test the steps share one window, so a
// search begins at the selection the step before it left, and the order of steps matters.
class FindDialogTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        writeFile(file("memo.txt"), "xx ab\nab yy\n" + std::string(40, 'x'));
        start(file("memo.txt"));
    }
    FindDialog* dialog() { return window->findDialog(); }
    void click(const char* button) {
        ASSERT_NE(dialog()->button(button), nullptr) << button;
        dialog()->button(button)->click();
        drive();
    }
    QCheckBox* box(const char* name) { return dialog()->findChild<QCheckBox*>(name); }
    TextPosition anchor() { return window->editor()->anchor(); }
    TextPosition caret() { return window->editor()->caret(); }
};

TEST_F(FindDialogTest, FindsForwardBackwardAndRoundWithItsMessages) {
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->windowTitle(), "検索");
    EXPECT_FALSE(dialog()->replaceField()->isVisible());
    EXPECT_TRUE(box("matchCase")->isChecked());
    dialog()->findField()->setText("ab");
    // Each row starts from the selection of the row before. After {1, 2} no "ab" follows, so F3
    // wraps to {0, 3}; Shift+F3 finds none before that and wraps back to {1, 0}. The last row
    // needs no wrap, so the message must be empty again.
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* button;
        TextPosition anchor, caret;
        const char* status;
        const char* message;
    } steps[] = {
        {"Enter in the field finds the next", Qt::Key_Return, Qt::NoModifier, nullptr, {0, 3}, {0, 5}, "1,4 - 1,6", ""},
        {"F3 from the dialog", Qt::Key_F3, Qt::NoModifier, nullptr, {1, 0}, {1, 2}, "2,1 - 2,3", ""},
        {"round past the end", Qt::Key_F3, Qt::NoModifier, nullptr, {0, 3}, {0, 5}, "1,4 - 1,6", "先頭から検索しました"},
        {"Shift+F3 round past the start", Qt::Key_F3, Qt::ShiftModifier, nullptr, {1, 0}, {1, 2}, "2,1 - 2,3",
         "末尾から検索しました"},
        {"the previous button", 0, Qt::NoModifier, "findPrevious", {0, 3}, {0, 5}, "1,4 - 1,6", ""},
    };
    for (const auto& s : steps) {
        if (s.button) {
            click(s.button);
        } else {
            QTest::keyClick(dialog()->findField(), static_cast<Qt::Key>(s.key), s.modifiers);
            drive();
        }
        EXPECT_EQ(anchor(), s.anchor) << s.what;
        EXPECT_EQ(caret(), s.caret) << s.what;
        EXPECT_EQ(caretPart(), s.status) << s.what;
        EXPECT_EQ(messagePart(), s.message) << s.what;
    }
    // What cannot be found, or not looked for, leaves the selection and says why.
    const struct {
        const char* pattern;
        bool regex;
        const char* message;
    } bad[] = {
        {"zz", false, "見つかりませんでした"},
        {"a(b", true, "正規表現が正しくありません（4 文字目）"},
        {"(x+x+)+y", true, "正規表現の照合に時間がかかりすぎるため、検索を中止しました"},
        {"", false, "検索する文字列を入力してください"},
    };
    // The selection is still the one from the last step above. "a(b" has three characters and its
    // error is placed at the 4th, just past the end, where the ")" is absent. "(x+x+)+y" meets 40
    // x's with no y after them, which the two x+ can share out in a huge number of ways, so the
    // match has to be cut off.
    for (const auto& b : bad) {
        dialog()->findField()->setText(b.pattern);
        box("regex")->setChecked(b.regex);
        click("findNext");
        EXPECT_EQ(messagePart(), b.message);
        EXPECT_EQ(dialog()->message(), b.message);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(anchor(), (TextPosition{0, 3}));
        EXPECT_EQ(caret(), (TextPosition{0, 5}));
    }
    click("close");
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(window->editor()->hasFocus());
}

TEST_F(FindDialogTest, SeededWithTheSelectionAndKeptClearOfTheMatch) {
    window->editor()->setSelection({1, 3}, {1, 5});
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialog()->findField()->text(), "yy");
    EXPECT_EQ(dialog()->findField()->selectedText(), "yy");
    // Wherever the dialog stood, after a find it does not cover the match.
    dialog()->move(window->editor()->mapToGlobal(window->editor()->selectionRect().topLeft()) - QPoint(10, 10));
    dialog()->findField()->setText("ab");
    // The search goes on from "yy" on the second line, finds no later "ab" and wraps to {0, 3},
    // one line up in the same columns. The dialog, put 10 pixels above and left of "yy", would
    // overlap that match if it stayed.
    click("findNext");
    const QRect match(window->editor()->mapToGlobal(window->editor()->selectionRect().topLeft()),
                      window->editor()->selectionRect().size());
    EXPECT_FALSE(dialog()->frameGeometry().intersects(match));
}

TEST_F(FindDialogTest, ReplaceAndReplaceAllAsOneStep) {
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(dialog()->windowTitle(), "置換");
    EXPECT_TRUE(dialog()->replaceField()->isVisible());
    dialog()->findField()->setText("ab");
    dialog()->replaceField()->setText("CD");
    click("findNext");
    click("replace");
    EXPECT_EQ(text(), u"xx CD\nab yy\n" + std::u16string(40, u'x'));
    EXPECT_EQ(anchor(), (TextPosition{1, 0}));
    click("replaceAll");
    EXPECT_EQ(text(), u"xx CD\nCD yy\n" + std::u16string(40, u'x'));
    EXPECT_EQ(messagePart(), "1 個を置換しました");
    // Groups of a regular expression; one undo takes the whole replacement back.
    dialog()->findField()->setText("(x+)$");
    box("regex")->setChecked(true);
    dialog()->replaceField()->setText("[$1]");
    // Only the 40 x's match: the "xx" on the first line does not stand at a line end. $1 puts them
    // back between the brackets.
    click("replaceAll");
    EXPECT_EQ(text(), u"xx CD\nCD yy\n[" + std::u16string(40, u'x') + u"]");
    dialog()->findField()->setText("(C)D");
    dialog()->replaceField()->setText("$2");
    // The pattern has one group, so $2 names none and the whole replacement is refused, although
    // "CD" occurs twice. It adds no undo step either: the single undo below takes back the
    // brackets.
    click("replaceAll");
    EXPECT_EQ(messagePart(), "置換後の文字列が正しくありません（$ の後の番号のグループがありません）");
    EXPECT_EQ(text(), u"xx CD\nCD yy\n[" + std::u16string(40, u'x') + u"]");
    window->action("undo")->trigger();
    EXPECT_EQ(text(), u"xx CD\nCD yy\n" + std::u16string(40, u'x'));
    // The find form hides what only replacing needs.
    click("close");
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(dialog()->replaceField()->isVisible());
    EXPECT_FALSE(box("inSelection")->isVisible());
}

TEST_F(FindDialogTest, MnemonicsReachEachControl) {
    key(Qt::Key_H, Qt::ControlModifier);
    const struct {
        Qt::Key key;
        const char* focused;
    } keys[] = {{Qt::Key_P, "replaceWith"}, {Qt::Key_N, "findWhat"}};
    // Alt+P comes first, so Alt+N has to bring the focus back from the replace field.
    for (const auto& k : keys) {
        QTest::keyClick(dialog(), k.key, Qt::AltModifier);
        drive();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), k.focused);
    }
    QTest::keyClick(dialog(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(box("regex")->isChecked() || box("regex")->hasFocus());
}

TEST_F(FindDialogTest, GoToLine) {
    int64_t n = 0;
    const struct {
        const char* typed;
        bool ok;
        int64_t number;
    } numbers[] = {{"12", true, 12}, {" ３ ", true, 3}, {"1a", false, 0}, {"", false, 0}};
    // Blanks around the number and a full-width digit are accepted, but a letter after a digit and
    // an empty text are not. n is compared only for accepted texts.
    for (const auto& c : numbers) {
        EXPECT_EQ(parseLineNumber(QString(c.typed), n), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_EQ(n, c.number);
        }
    }
    QString message;
    // Ctrl+G below does not return until the modal dialog closes, so the timer is set first and
    // works from inside the dialog's event loop. "x" gives the message and leaves the dialog
    // usable; "2" is then accepted and lands on line index 1.
    QTimer::singleShot(50, [&message] {
        auto* d = qobject_cast<GoToLineDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->field()->text(), "1");
        d->field()->setText("x");
        d->accept();
        message = d->message();
        d->field()->setText("2");
        d->accept();
    });
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(message, "行番号を数字で入力してください");
    EXPECT_EQ(caret(), (TextPosition{1, 0}));
}

}  // namespace
