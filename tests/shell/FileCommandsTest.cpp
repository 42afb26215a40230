// The file commands through the main window: new, open, save, save as, their questions and failure
// boxes, the format of new documents and the 文字コード menu.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include "document/Document.h"
#include "editor/EditorWidget.h"
#include "shell/MainWindow.h"
#include "shell/RecentlyUsed.h"
#include "shell/StatusParts.h"
#include "storage/DocumentFormat.h"
#include "storage/StateFile.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Drives the main window through its file commands and checks the result in four places: the bytes
// on disk, the text, the title and status bar, and the boxes shown. File names and button presses
// are prepared in prompts before a command runs; two tests take the prompts away and work on the
// real dialogs from a timer. Where a test loops over cases, it usually writes the file anew and
// starts and deletes a window for each, so that no text, encoding or modified mark passes from one
// case to the next. The expected bytes are spelled out, which makes encoding, signature and line
// end part of what is checked.
class FileCommandsTest : public ShellFixture {};

const QString save = "保存する(&S)", dontSave = "保存しない(&N)", cancel = "キャンセル";

TEST_F(FileCommandsTest, TheSaveQuestionSaysWhatEachButtonDoes) {
    start();
    type("x");
    // The program's own box, as the user sees it.
    Prompts::setCurrent(nullptr);
    QStringList buttons;
    // The box runs its own event loop inside closeTab(), so the timer has to be set beforehand and
    // fires while the box is open.
    QTimer::singleShot(50, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "現在の文書を保存しますか？");
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        // The escape button stands for dismissing the box. closeTab() then returns false and the
        // typed x is still there.
        box->escapeButton()->click();
    });
    EXPECT_FALSE(window->closeTab(0));
    // Both lists are sorted because the test is about which buttons there are, not about their
    // order.
    buttons.sort();
    QStringList expected{save, dontSave, cancel};
    expected.sort();
    EXPECT_EQ(buttons, expected);
    EXPECT_EQ(text(), u"x");
}

TEST_F(FileCommandsTest, ClosingAModifiedTabFollowsTheAnswer) {
    writeFile(file("memo.txt"), "abc\n");
    const struct {
        QString answer;
        bool cleared;
        std::string onDisk;
    } cases[] = {
        {save, true, "xabc\n"},
        {dontSave, true, "abc\n"},
        {cancel, false, "abc\n"},
    };
    for (const auto& c : cases) {
        // Needed in each round: after the save case the file holds "xabc\n", and the following
        // cases would start from the wrong text.
        writeFile(file("memo.txt"), "abc\n");
        start(file("memo.txt"));
        type("x");
        ASSERT_TRUE(window->newDocument());
        // With two tabs the indexes are 0 and 1, so 1 - current is the other one: from tab 1 this
        // goes to tab 0.
        window->setCurrentTab(1 - window->currentTab());
        prompts.answers = {c.answer};
        EXPECT_EQ(window->closeTab(0), c.cleared) << c.answer.toStdString();
        EXPECT_EQ(window->tabCount(), c.cleared ? 1 : 2);
        // Once memo.txt is closed the untitled tab is what remains; after a cancel memo.txt is in
        // front, still with its star.
        EXPECT_EQ(title(), c.cleared ? "[無題] - Pennaro" : "[memo.txt *] - Pennaro");
        EXPECT_EQ(readFile(file("memo.txt")), c.onDisk);
        delete window;
    }
}

TEST_F(FileCommandsTest, NewDocumentsTakeTheFormatChosenForThem) {
    start();
    EXPECT_EQ(window->file().encoding, ENC_UTF8);
    EXPECT_EQ(window->file().lineEnd, LineEnd::lf);
    type("日本");
    prompts.files = {QString::fromStdString(file("new.txt"))};
    trigger("save");
    // Three UTF-8 bytes for each character, with no signature before them and no line end added
    // after them.
    EXPECT_EQ(readFile(file("new.txt")), "\xe6\x97\xa5\xe6\x9c\xac");
    // Shift-JIS with CR LF for new documents, kept for the next start.
    trigger("newFormat.0");
    trigger("newLineEnd.0");
    // The settings keep the choice as the index in the menu item's name, written as text:
    // newFormat.0 is stored as "0".
    EXPECT_EQ(StateFile::settings().get("new.format"), "0");
    EXPECT_EQ(StateFile::settings().get("new.lineEnd"), "0");
    trigger("new");
    EXPECT_EQ(window->statusParts()->encoding(), "Shift_JIS");
    EXPECT_EQ(window->statusParts()->lineEnd(), "CRLF");
    type("日本");
    key(Qt::Key_Return);
    prompts.files = {QString::fromStdString(file("sjis.txt"))};
    trigger("save");
    // 93 FA and 96 7B are the two characters in Shift_JIS, and the Return key's line end is
    // written as CR LF.
    EXPECT_EQ(readFile(file("sjis.txt")), "\x93\xfa\x96\x7b\r\n");
    // The next start's new document takes it too.
    delete window;
    // A new window has nothing from the old one except what was saved, so this shows that the
    // choice is read back from the settings.
    start();
    EXPECT_EQ(window->statusParts()->encoding(), "Shift_JIS");
    EXPECT_EQ(window->statusParts()->lineEnd(), "CRLF");
}

TEST_F(FileCommandsTest, OpenAsksForTheFileThenWhetherToSave) {
    writeFile(file("a.txt"), "aaa\n");
    writeFile(file("b.txt"), "bbb\n");
    start(file("a.txt"));
    type("x");
    prompts.files = {QString::fromStdString(file("b.txt"))};
    prompts.answers = {dontSave};
    EXPECT_TRUE(window->open());
    // The dialog was asked for once and began in the folder of the test files, where a.txt lies.
    EXPECT_EQ(prompts.dialogStarts, QStringList{QString::fromStdString(dir)});
    EXPECT_EQ(title(), "[b.txt] - Pennaro");
    EXPECT_EQ(text(), u"bbb\n");
    // The answer was not to save, so the x typed into a.txt must not have reached the disk.
    EXPECT_EQ(readFile(file("a.txt")), "aaa\n");
    // A cancelled dialog changes nothing.
    EXPECT_FALSE(window->open());
    EXPECT_EQ(title(), "[b.txt] - Pennaro");
}

TEST_F(FileCommandsTest, OpenSaysWhyAFileCannotBeOpened) {
    ::mkdir(file("folder").c_str(), 0700);
    writeFile(file("secret.txt"), "x");
    ::chmod(file("secret.txt").c_str(), 0);
    const struct {
        std::string path;
        const char* headline;
        const char* reason;
        bool asRootToo;
    } cases[] = {
        {file("folder"), "ファイルを開けませんでした。", "フォルダーです。", true},
        {file("none/x.txt"), "ファイルを開けませんでした。", "ファイルが見つかりません。", true},
        {file("secret.txt"), "読み込みに失敗しました。", "ファイルを読み取る権限がありません。", false},
    };
    start();
    for (const auto& c : cases) {
        // Root can read a file of mode 0, so the permission case would open the file instead of
        // failing.
        if (!c.asRootToo && ::geteuid() == 0) continue;
        prompts.boxes.clear();
        EXPECT_FALSE(window->openFile(c.path));
        ASSERT_EQ(prompts.boxes.size(), 1u) << c.path;
        EXPECT_TRUE(prompts.boxes[0].text.startsWith(c.headline)) << prompts.boxes[0].text.toStdString();
        EXPECT_TRUE(prompts.boxes[0].text.contains(c.reason)) << prompts.boxes[0].text.toStdString();
        EXPECT_TRUE(prompts.boxes[0].text.endsWith(QString::fromStdString(c.path)));
        // A failed open leaves the untitled document as it was, which also lets the next case use
        // the same window.
        EXPECT_EQ(title(), "[無題] - Pennaro");
    }
}

TEST_F(FileCommandsTest, AMissingFileNamedIsANewDocumentUnderItsName) {
    start(file("later.txt"));
    EXPECT_EQ(title(), "[later.txt] - Pennaro");
    // Naming the file at the start doesn't create it; it comes into being with the first save.
    EXPECT_FALSE(exists(file("later.txt")));
    type("日本");
    key(Qt::Key_Return);
    type("語");
    trigger("save");
    // New documents are UTF-8 with LF.
    EXPECT_EQ(readFile(file("later.txt")), "\xe6\x97\xa5\xe6\x9c\xac\n\xe8\xaa\x9e");
    EXPECT_EQ(title(), "[later.txt] - Pennaro");
}

TEST_F(FileCommandsTest, AFailedSaveShowsWhyAndKeepsTheOldFileAndTheName) {
    ::mkdir(file("ro").c_str(), 0700);
    writeFile(file("ro/memo.txt"), "old\n");
    start(file("ro/memo.txt"));
    type("new ");
    // Save As into a folder that does not exist.
    prompts.files = {QString::fromStdString(file("none/x.txt"))};
    EXPECT_FALSE(window->saveAs());
    ASSERT_FALSE(prompts.boxes.empty());
    EXPECT_TRUE(prompts.boxes.back().text.startsWith("保存に失敗しました。\n"));
    // The document takes a new name only when the save succeeds. After the failure it is still
    // memo.txt and still modified.
    EXPECT_EQ(title(), "[memo.txt *] - Pennaro");
    EXPECT_EQ(readFile(file("ro/memo.txt")), "old\n");
    // Saving onto a folder.
    ::mkdir(file("dir.txt").c_str(), 0700);
    prompts.files = {QString::fromStdString(file("dir.txt"))};
    // Cleared so that the count below covers this attempt alone.
    prompts.boxes.clear();
    EXPECT_FALSE(window->saveAs());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].text.startsWith("保存に失敗しました。\n"));
    EXPECT_EQ(title(), "[memo.txt *] - Pennaro");
}

TEST_F(FileCommandsTest, ExitAndCloseFollowTheQuestion) {
    writeFile(file("memo.txt"), "abc\n");
    const struct {
        QString answer;
        bool closes;
        std::string onDisk;
    } cases[] = {{cancel, false, "abc\n"}, {dontSave, true, "abc\n"}, {save, true, "xabc\n"}};
    for (const auto& c : cases) {
        writeFile(file("memo.txt"), "abc\n");
        start(file("memo.txt"));
        type("x");
        prompts.answers = {c.answer};
        key(Qt::Key_Q, Qt::ControlModifier);
        // Closing hides the window but doesn't destroy it: the object is still asked here and
        // deleted at the end of the round.
        EXPECT_EQ(window->isVisible(), !c.closes) << c.answer.toStdString();
        EXPECT_EQ(readFile(file("memo.txt")), c.onDisk);
        delete window;
    }
}

TEST_F(FileCommandsTest, TheUnmappableBoxOffersUtf8QuestionMarksOrNothing) {
    // U+1F600, four bytes in UTF-8 and two units in UTF-16, has no place in Shift_JIS. It is the
    // character that brings up the box.
    const std::string emoji = "\xf0\x9f\x98\x80";
    const struct {
        QString answer;
        std::string onDisk;
        std::u16string shown;
        const char* encoding;
    } cases[] = {
        {"UTF-8 で保存(&U)", "x" + emoji + "y\r\n", u"x\U0001F600y\n", "UTF-8"},
        {"? で保存(&Q)", "x?y\r\n", u"x?y\n", "Shift_JIS"},
        {cancel, "\x93\xfa\x96\x7b\r\n", u"x\U0001F600y\n", "Shift_JIS"},
    };
    for (const auto& c : cases) {
        writeFile(file("sjis.txt"), "\x93\xfa\x96\x7b\r\n");
        start(file("sjis.txt"));
        ASSERT_EQ(window->statusParts()->encoding(), "Shift_JIS");
        // Selects both characters of the first line, so the typing below replaces them and the
        // line becomes x, the emoji, y.
        window->editor()->setSelection({0, 0}, {0, 2});
        type(QString::fromUtf16(u"x\U0001F600y"));
        prompts.answers = {c.answer};
        prompts.boxes.clear();
        EXPECT_EQ(window->save(), c.answer != cancel);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_TRUE(prompts.boxes[0].text.startsWith("1 文字は Shift_JIS で保存できません（最初は 1 行 2 文字目）"))
            << prompts.boxes[0].text.toStdString();
        EXPECT_EQ(readFile(file("sjis.txt")), c.onDisk) << c.answer.toStdString();
        EXPECT_EQ(text(), c.shown);
        // Choosing UTF-8 changes the document's own encoding, not just this one save, while the CR
        // LF line end stays. The question mark choice changes the text instead and keeps
        // Shift_JIS.
        EXPECT_EQ(window->statusParts()->encoding(), c.encoding);
        EXPECT_EQ(title(), c.answer == cancel ? "[sjis.txt *] - Pennaro" : "[sjis.txt] - Pennaro");
        if (c.answer == "? で保存(&Q)") {
            // The ? came in as one step: undo brings the character back.
            key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(text(), u"x\U0001F600y\n");
            // The saved file holds the question mark, so the text with the emoji back differs from
            // it and the star returns.
            EXPECT_EQ(title(), "[sjis.txt *] - Pennaro");
        }
        delete window;
    }
}

TEST_F(FileCommandsTest, TheEncodingMenuSetsTheNextSavesFormat) {
    writeFile(file("memo.txt"), "\xe6\x97\xa5\n");
    start(file("memo.txt"));
    EXPECT_TRUE(window->action("saveFormat.3")->isChecked());
    EXPECT_TRUE(window->action("lineEnd.1")->isChecked());
    trigger("saveFormat.5");  // UTF-16LE, with its signature
    trigger("lineEnd.0");
    // Changing the format alone marks the document as modified, since a save would now write
    // different bytes.
    EXPECT_EQ(title(), "[memo.txt *] - Pennaro");
    EXPECT_EQ(window->statusParts()->encoding(), "UTF-16LE");
    EXPECT_EQ(window->statusParts()->lineEnd(), "CRLF");
    trigger("save");
    // The length 8 is given because the literal contains zero bytes, where a plain C string would
    // end. The bytes are FF FE for the signature, E5 65 for U+65E5 with the low byte first, then
    // CR and LF at two bytes each.
    EXPECT_EQ(readFile(file("memo.txt")), std::string("\xff\xfe\xe5\x65\r\0\n\0", 8));
    EXPECT_EQ(title(), "[memo.txt] - Pennaro");
    // Read again as UTF-8: the bytes as they are.
    trigger("reopen.3");
    // UTF-8 is forced here although the bytes on disk are the UTF-16LE ones just saved, so the
    // reopen must follow the menu and not detect the encoding again.
    EXPECT_EQ(window->statusParts()->encoding(), "UTF-8");
}

TEST_F(FileCommandsTest, RecentFilesListTheFilesOpenedAndForgetTheGoneOnes) {
    writeFile(file("a.txt"), "a\n");
    writeFile(file("b.txt"), "b\n");
    start(file("a.txt"));
    window->openFile(file("b.txt"));
    QMenu* recent = window->findChild<QMenu*>("recentMenu");
    // The entries are made when the menu is about to show, so the signal is sent by hand before
    // looking at them, and again after each change to the list.
    emit recent->aboutToShow();
    ASSERT_NE(window->action("recent.1"), nullptr);
    // Newest first: b.txt was opened last and gets number 1.
    EXPECT_EQ(window->action("recent.0")->text(), "&1 " + QString::fromStdString(file("b.txt")));
    EXPECT_EQ(window->action("recent.1")->text(), "&2 " + QString::fromStdString(file("a.txt")));
    // The list is the desktop's shared one.
    EXPECT_EQ(RecentlyUsed().files(), (std::vector<std::string>{file("b.txt"), file("a.txt")}));
    window->action("recent.1")->trigger();
    EXPECT_EQ(title(), "[a.txt] - Pennaro");
    ::unlink(file("b.txt").c_str());
    emit recent->aboutToShow();
    // Opening a.txt moved it to the top, so entry 1 is now b.txt, the file just deleted.
    window->action("recent.1")->trigger();
    ASSERT_FALSE(prompts.boxes.empty());
    EXPECT_EQ(prompts.boxes.back().text, QString::fromStdString(file("b.txt")) + " が見つかりません。最近使ったファイルから外しました。");
    emit recent->aboutToShow();
    // With b.txt dropped, a.txt is left alone as entry 0.
    EXPECT_EQ(window->action("recent.1"), nullptr);
}

TEST_F(FileCommandsTest, ALongOpenShowsItsProgressAndEscCancelsIt) {
    std::string big;
    // 400000 lines of 44 bytes make 17.6 million bytes, meant to take long enough for the progress
    // to be seen.
    for (int i = 0; i < 400000; ++i) big += "0123456789 abcdefghij 0123456789 abcdefghij\n";
    writeFile(file("big.txt"), big);
    writeFile(file("small.txt"), "small\n");
    start(file("small.txt"));
    // Without a delay the progress shows as soon as a load begins, which gives the poll its
    // chance.
    MainWindow::progressDelayMs = 0;
    bool progressSeen = false;
    // Esc as soon as the progress shows: the document stays as it was.
    QTimer poll;
    // openFile() handles events while it loads, so this timer runs in the middle of the call
    // below. It stops itself after one key press.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window->statusParts()->progressShown()) return;
        progressSeen = true;
        QTest::keyClick(window, Qt::Key_Escape);
        poll.stop();
    });
    poll.start(1);
    const bool opened = window->openFile(file("big.txt"));
    poll.stop();
    // A fast machine may finish before the first poll sees anything; Esc was then never pressed
    // and there is no cancel to check.
    if (!progressSeen) GTEST_SKIP() << "the load ended before its progress could be seen";
    EXPECT_FALSE(opened);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(title(), "[small.txt] - Pennaro");
    EXPECT_EQ(text(), u"small\n");
    EXPECT_FALSE(window->statusParts()->progressShown());
    // And without Esc the same file opens.
    EXPECT_TRUE(window->openFile(file("big.txt")));
    // The text ends with a line end, and the empty line after it counts too: 400000 + 1.
    EXPECT_EQ(window->editor()->document().lineCount(), 400001);
    // Closing the window cancels a load too; the window goes once the load has stopped.
    writeFile(file("big2.txt"), big);
    // Takes off the Esc handler; otherwise both would run on the next load and Esc could cancel it
    // before the close does.
    QObject::disconnect(&poll, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window->statusParts()->progressShown()) return;
        window->close();
        poll.stop();
    });
    poll.start(1);
    EXPECT_FALSE(window->openFile(file("big2.txt")));
    // Gives the window time to go, since the close takes effect after the load has stopped.
    drive(50);
    EXPECT_FALSE(window->isVisible());
    // The tab made for it went with the cancelled load.
    EXPECT_EQ(tabNames(window), (QStringList{"small.txt", "big.txt"}));
    EXPECT_EQ(window->file().path, file("big.txt"));
}

}  // namespace

namespace {

// New documents and files of plain ASCII are UTF-8; a file in another encoding stays in it.
struct DefaultCase {
    const char* what;
    std::string bytes;  // empty: a new document under the name
    const char* encoding;
    const char* lineEnd;
    std::string saved;  // after typing 日本 at the start and saving
};

// Runs a table of files through the same steps: open, check the encoding and line end shown, type
// at the start, save, compare the bytes.
class DefaultsTest : public FileCommandsTest {
protected:
    void check(const DefaultCase& c) {
        // A new name for each case, defaults1.txt, defaults2.txt and so on. A case without bytes
        // therefore finds no file there and gets a new document.
        const std::string path = file("defaults" + std::to_string(++n) + ".txt");
        if (!c.bytes.empty()) writeFile(path, c.bytes);
        start(path);
        EXPECT_EQ(window->statusParts()->encoding(), c.encoding) << c.what;
        EXPECT_EQ(window->statusParts()->lineEnd(), c.lineEnd) << c.what;
        type("日本");
        EXPECT_TRUE(window->save()) << c.what;
        EXPECT_EQ(readFile(path), c.saved) << c.what;
        delete window;
    }
    int n = 0;
};

TEST_F(DefaultsTest, NewDocumentsAreUtf8AndShiftJisFilesStayShiftJis) {
    const DefaultCase cases[] = {
        {"a new document", "", "UTF-8", "LF", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"Shift-JIS", "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\r\n", "Shift_JIS", "CRLF",
         "\x93\xfa\x96\x7b\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\r\n"},
    };
    for (const auto& c : cases) check(c);
}

TEST_F(DefaultsTest, PlainAsciiFilesAreUtf8) {
    // The expected bytes are split into two literals because a hex escape takes in every hex digit
    // that follows: "\xacabc" would be read as one overlong escape.
    const DefaultCase cases[] = {
        {"plain ASCII", "abc\n", "UTF-8", "LF", "\xe6\x97\xa5\xe6\x9c\xac" "abc\n"},
        {"plain ASCII with CR LF", "ab\r\ncd\r\n", "UTF-8", "CRLF", "\xe6\x97\xa5\xe6\x9c\xac" "ab\r\ncd\r\n"},
        // Without any line end the file takes the new documents' line end.
        {"one line without a line end", "abc", "UTF-8", "LF", "\xe6\x97\xa5\xe6\x9c\xac" "abc"},
    };
    for (const auto& c : cases) check(c);
    // An empty file, as one made by touch.
    const std::string empty = file("empty.txt");
    // Written here and not through check(), which takes empty bytes to mean that no file is made.
    writeFile(empty, "");
    start(empty);
    EXPECT_EQ(window->statusParts()->encoding(), "UTF-8");
    EXPECT_EQ(window->statusParts()->lineEnd(), "LF");
    delete window;
}

}  // namespace

namespace {

TEST_F(FileCommandsTest, TheStatusBarNamesTheEncodingAndLineEndRead) {
    // The UTF-16 cases give their length, 6, because they contain zero bytes. In the last case two
    // lines end in CR LF and one in LF: the status bar names CRLF and adds the note on mixed line
    // ends.
    const struct {
        std::string bytes;
        const char* encoding;
        const char* lineEnd;
        const char* notes;
    } cases[] = {
        {"\xef\xbb\xbf\xe6\x97\xa5\r\n", "UTF-8 BOM", "CRLF", ""},
        {std::string("\xff\xfe\xe5\x65\n\0", 6), "UTF-16LE", "LF", ""},
        {std::string("\xfe\xff\x65\xe5\0\r", 6), "UTF-16BE", "CR", ""},
        {"\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xe1\xa5\xe2\xa4\xc7\xa4\xb9\xa1\xa3\n", "EUC-JP", "LF", ""},
        {"\x1b(B\x1b$BF|K\\\x1b(B\n", "ISO-2022-JP", "LF", ""},
        {"\x93\xfa\x96\x7b\r\n\x8c\xea\n\x82\xcc\r\n", "Shift_JIS", "CRLF", "改行コード混在"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = file("enc" + std::to_string(++n) + ".txt");
        writeFile(path, c.bytes);
        start(path);
        EXPECT_EQ(window->statusParts()->encoding(), c.encoding) << n;
        EXPECT_EQ(window->statusParts()->lineEnd(), c.lineEnd) << n;
        EXPECT_EQ(messagePart(), c.notes) << n;
        // The menu must follow what was read: its checked item is found from both encoding and
        // signature, which keeps UTF-8 with and without a signature apart.
        EXPECT_TRUE(window->action(QString("saveFormat.%1").arg(saveFormatIndex(window->file().encoding, window->file().signature)))->isChecked());
        delete window;
    }
}

TEST_F(FileCommandsTest, TheFileDialogsOfferTextFilesAndAllFiles) {
    start();
    Prompts::setCurrent(nullptr);
    QStringList filters;
    QString suffix;
    // saveAs() doesn't return while the dialog is open, so the timer reads the filters and suffix
    // from inside and then rejects it, which makes saveAs() return false.
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        dialog->reject();
    });
    EXPECT_FALSE(window->saveAs());
    EXPECT_EQ(filters, QStringList({"テキスト文書 (*.txt)", "すべてのファイル (*)"}));
    EXPECT_EQ(suffix, "txt");
}

}  // namespace
