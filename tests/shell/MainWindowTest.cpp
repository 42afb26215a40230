// The main window: its menus, shortcuts, title, status bar and context menu.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "editor/EditorWidget.h"
#include "shell/MainWindow.h"
#include "shell/StatusParts.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Checks the main window from outside: menus and shortcuts against tables, then the title, status
// bar and action states after keys and selections. The tests read state through the shared fixture
// and reach commands by action name, such as "copy", with separate "context." actions for the
// context menu. start() comes before any use of window, and a file to be opened is written before
// that. Where a command opens a modal dialog, a timer is set first, since the call returns only
// when the dialog has closed.
class MainWindowTest : public ShellFixture {};

// The texts of a menu's items ("-" for a separator), each with its first shortcut after a tab.
QStringList itemsOf(const QMenu* menu) {
    QStringList items;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            items << "-";
            continue;
        }
        QString text = a->text();
        // Only the first shortcut is shown, so save gives Ctrl+S though F7 is one of its keys too.
        // PortableText keeps the key names the same whatever the language or platform.
        if (!a->shortcut().isEmpty()) text += "\t" + a->shortcut().toString(QKeySequence::PortableText);
        items << text;
    }
    return items;
}

TEST_F(MainWindowTest, StartsUntitledInUtf8WithLfAndNothingSelected) {
    start();
    EXPECT_EQ(title(), "[無題] - Pennaro");
    EXPECT_EQ(caretPart(), "1,1");
    EXPECT_EQ(window->statusParts()->encoding(), "UTF-8");
    EXPECT_EQ(window->statusParts()->lineEnd(), "LF");
    // With nothing selected, the edit menu's actions and their context menu twins must both be
    // off; each is a separate action with a state of its own.
    for (const char* name : {"cut", "copy", "delete", "context.cut", "context.copy", "context.delete"})
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
    // No file stands behind the tab yet, so there is nothing to read again in another encoding.
    EXPECT_FALSE(window->action("reopen.0")->isEnabled());
    EXPECT_TRUE(window->editor()->hasFocus());
}

TEST_F(MainWindowTest, MenusHoldTheCommandsWithTheirMnemonicsAndShortcuts) {
    start();
    const struct {
        const char* title;
        QStringList items;
    } menus[] = {
        {"ファイル(&F)",
         {"新規作成(&N)\tCtrl+N", "新しいウィンドウ(&W)\tCtrl+Shift+N", "開く(&O)...\tCtrl+O", "上書保存(&S)\tCtrl+S",
          "名前を付けて保存(&A)...", "閉じる(&C)\tCtrl+W", "-", "最近使ったファイル(&F)", "-", "印刷(&P)...\tCtrl+P",
          "印刷プレビュー(&V)...", "-", "設定(&T)...\tCtrl+,", "-", "終了(&X)\tCtrl+Q"}},
        {"編集(&E)",
         {"元に戻す(&U)\tCtrl+Z", "やり直す(&R)\tCtrl+Y", "-", "切り取り(&T)\tCtrl+X", "コピー(&C)\tCtrl+C",
          "貼り付け(&P)\tCtrl+V", "削除(&D)", "すべて選択(&A)\tCtrl+A", "-", "変換(&V)", "行の操作(&O)"}},
        {"検索(&S)",
         {"検索(&F)...\tCtrl+F", "次を検索(&N)\tF3", "前を検索(&P)\tShift+F3", "置換(&R)...\tCtrl+H", "-",
          "指定行へ移動(&G)...\tCtrl+G"}},
        {"表示(&V)",
         {"折り返しなし(&N)", "ウィンドウ幅で折り返す(&W)", "指定桁で折り返す(&C)...", "-", "行番号(&L)", "-",
          "タブ記号(&T)", "改行記号(&R)", "EOF記号(&E)", "全角スペース(&S)", "-", "自動インデント(&A)",
          "カーソル行の強調(&H)", "-", "文書の情報(&D)...", "-", "拡大(&I)\tCtrl++", "縮小(&O)\tCtrl+-",
          "標準の大きさ(&Z)\tCtrl+0"}},
        {"文字コード(&C)",
         {"開き直す(&R)", "-", "保存時の文字コード(&S)", "改行コード(&L)", "-", "新規文書の文字コード(&N)"}},
        {"ヘルプ(&H)", {"バージョン情報(&A) ..."}},
    };
    const QList<QAction*> bar = window->menuBar()->actions();
    // The size is asserted before the loop, which indexes the bar by table row; a shorter bar
    // would be read past its end.
    ASSERT_EQ(bar.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bar[i]->text(), menus[i].title);
        EXPECT_EQ(itemsOf(bar[i]->menu()), menus[i].items) << menus[i].title;
    }
    // The formats for saving, used again for new documents with the line ends added. The reopen
    // list below is written out because it lacks "UTF-8 BOM".
    const QStringList formats = {"Shift_JIS", "EUC-JP",   "ISO-2022-JP", "UTF-8", "UTF-8 BOM",    "UTF-16LE",
                                 "UTF-16BE",  "UTF-32LE", "UTF-32BE",    "UTF-7", "EBCDIC (カナ)"};
    EXPECT_EQ(itemsOf(window->findChild<QMenu*>("saveFormatMenu")), formats);
    EXPECT_EQ(itemsOf(window->findChild<QMenu*>("lineEndMenu")), QStringList({"CRLF", "LF", "CR"}));
    EXPECT_EQ(itemsOf(window->findChild<QMenu*>("newFormatMenu")), formats + QStringList({"-", "CRLF", "LF", "CR"}));
    EXPECT_EQ(itemsOf(window->findChild<QMenu*>("reopenMenu")),
              (QStringList{"Shift_JIS", "EUC-JP", "ISO-2022-JP", "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE",
                           "UTF-32BE", "UTF-7", "EBCDIC (カナ)"}));
    // itemsOf() would append a shortcut, so this also checks that the context menu's actions have
    // none. Qt treats a key shared by two enabled actions of one window as ambiguous and triggers
    // neither.
    EXPECT_EQ(itemsOf(window->findChild<QMenu*>("contextMenu")),
              (QStringList{"元に戻す(&U)", "やり直す(&R)", "-", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "-",
                           "削除(&D)", "全て選択(&A)"}));
    // The other keys of each command.
    const struct {
        const char* action;
        QKeySequence key;
    } more[] = {
        {"save", QKeySequence(Qt::Key_F7)},
        {"closeTab", QKeySequence(Qt::CTRL | Qt::Key_F4)},
        {"nextTab", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {"nextTab", QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {"previousTab", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
        {"previousTab", QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {"redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"zoomIn", QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        {"zoomIn", QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
        {"zoomOut", QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
        {"zoomReset", QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)},
        {"minimize", QKeySequence(Qt::CTRL | Qt::Key_M)},
    };
    // Looks through the action's whole list of shortcuts, since itemsOf() compared just the first.
    // Keypad keys need rows of their own because KeypadModifier is part of the key sequence, so
    // Ctrl with the keypad's plus does not equal Ctrl++.
    for (const auto& m : more)
        EXPECT_TRUE(window->action(m.action)->shortcuts().contains(m.key)) << m.action << " " << m.key.toString().toStdString();
}

TEST_F(MainWindowTest, TitleShowsTheFileNameAndTheModifiedMark) {
    writeFile(file("memo.txt"), "abc\n");
    start(file("memo.txt"));
    EXPECT_EQ(title(), "[memo.txt] - Pennaro");
    EXPECT_TRUE(window->action("reopen.0")->isEnabled());
    type("x");
    EXPECT_EQ(title(), "[memo.txt *] - Pennaro");
    // Undoing back to the text last loaded leaves the document unmodified again.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title(), "[memo.txt] - Pennaro");
    EXPECT_EQ(text(), u"abc\n");
}

TEST_F(MainWindowTest, StatusShowsTheCaretAndTheSelectionInCells) {
    writeFile(file("memo.txt"), "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e abc\nxyz\n");
    start(file("memo.txt"));
    const struct {
        TextPosition anchor, caret;
        const char* status;
        bool selection;
    } cases[] = {
        {{0, 0}, {0, 0}, "1,1", false},
        {{0, 3}, {0, 3}, "1,7", false},          // after three double-width characters
        {{0, 1}, {1, 2}, "1,3 - 2,3", true},     // the anchor first, then the caret
        {{1, 2}, {0, 0}, "2,3 - 1,1", true},
    };
    // Positions count characters from 0, the status counts cells from 1: {0, 3} follows three
    // characters of two cells each, 3 * 2 + 1 = 7, and {0, 1} gives 1 * 2 + 1 = 3. The last row
    // selects backwards and must still show the anchor first.
    for (const auto& c : cases) {
        window->editor()->setSelection(c.anchor, c.caret);
        drive();
        EXPECT_EQ(caretPart(), c.status);
        EXPECT_EQ(window->action("copy")->isEnabled(), c.selection) << c.status;
        EXPECT_EQ(window->action("context.cut")->isEnabled(), c.selection) << c.status;
    }
}

TEST_F(MainWindowTest, ShortcutsReachTheirCommands) {
    writeFile(file("memo.txt"), "one\ntwo\n");
    start(file("memo.txt"));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->editor()->selectedText(), u"one\ntwo\n");
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(), u"");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), u"one\ntwo\n");
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), u"");
    // Brings the loaded text back, which the title without a modified mark further down depends
    // on.
    key(Qt::Key_Z, Qt::ControlModifier);
    const int normal = window->editor()->fontHeight();
    key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_GT(window->editor()->fontHeight(), normal);
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window->editor()->fontHeight(), normal);
    key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(window->editor()->fontHeight(), normal);
    // Keys with nothing to do type nothing either.
    window->editor()->setSelection({0, 0}, {0, 0});
    // Ctrl+J stands for the line feed control character, and Ctrl+Tab is nextTab with just one tab
    // open, so either could slip into the text as a line break or a tab.
    key(Qt::Key_J, Qt::ControlModifier);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(text(), u"one\ntwo\n");
    EXPECT_EQ(title(), "[memo.txt] - Pennaro");
    // Ctrl+G opens the go-to dialog; Esc closes it.
    QTimer::singleShot(50, [] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), "goToLineDialog");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, TheContextMenuOpensWhereTheEditorAsks) {
    start();
    QMenu* menu = window->findChild<QMenu*>("contextMenu");
    const QPoint at = window->editor()->mapToGlobal(QPoint(40, 30));
    // The signal is emitted directly, so the test covers the window's side only, not how the
    // editor turns a right click into it.
    emit window->editor()->contextMenuRequested(at);
    drive();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), at);
    // An open popup takes the keyboard, so it must close before the typing below.
    menu->close();
    // Its items are the edit menu's commands.
    type("abc");
    // The context actions work on the same document and undo history: the cut empties it and
    // context.undo brings "abc" back.
    window->action("context.selectAll")->trigger();
    EXPECT_EQ(window->editor()->selectedText(), u"abc");
    window->action("context.cut")->trigger();
    EXPECT_EQ(text(), u"");
    window->action("context.undo")->trigger();
    EXPECT_EQ(text(), u"abc");
}

TEST_F(MainWindowTest, AboutBoxNamesTheVersionAndClosesWithOk) {
    start();
    QString seen;
    QTimer::singleShot(50, [&seen] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "バージョン情報");
        // The label texts are gathered while the box is open and compared after trigger() returns;
        // the bar keeps neighbouring labels from running together into a false match.
        for (const QLabel* l : box->findChildren<QLabel*>()) seen += l->text() + "|";
        QTest::keyClick(box, Qt::Key_Return);
    });
    trigger("about");
    EXPECT_TRUE(seen.contains("Pennaro Ver. " PENNARO_VERSION)) << seen.toStdString();
    EXPECT_TRUE(seen.contains("Pennaro プロジェクト"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, TheProgramIconHasItsSizes) {
    // main() sets it; the test sets it the same way to see that the images are built in.
    QIcon icon;
    // addFile() returns nothing, so availableSizes() is what shows whether an image was found in
    // the resources.
    for (int size : {16, 32, 48, 64}) icon.addFile(QString(":/icons/pennaro-%1.png").arg(size));
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 64}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

}  // namespace
