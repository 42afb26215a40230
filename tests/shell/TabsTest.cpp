// Several documents in one window: a tab each, switched by the keys, closed one by one or with the
// window (asking for each modified one), one tab per file whatever path names it, each keeping its
// own format, wrapping and undo, and a tab moved out into a window of its own.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <unistd.h>

#include "document/Document.h"
#include "editor/EditorWidget.h"
#include "shell/Application.h"
#include "shell/DocumentTab.h"
#include "shell/MainWindow.h"
#include "shell/StatusParts.h"
#include "shell/TabStrip.h"
#include "tests/shell/ShellFixture.h"

namespace {

class TabsTest : public ShellFixture {
protected:
    // A window with a.txt, b.txt and c.txt as its tabs, c.txt in front.
    void startThree() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) writeFile(file(name), std::string(name) + "\n");
        start(file("a.txt"));
        window->openFile(file("b.txt"));
        window->openFile(file("c.txt"));
        drive();
    }
    static QList<MainWindow*> mainWindows() {
        QList<MainWindow*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MainWindow*>(w); m && m->isVisible()) list.append(m);
        return list;
    }
};

const QString save = "保存する(&S)", dontSave = "保存しない(&N)", cancel = "キャンセル";

TEST_F(TabsTest, TheKeysSwitchTabsAndTheTitleAndStatusBarFollow) {
    startThree();
    ASSERT_EQ(tabNames(window), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(window->currentTab(), 2);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 0},  // round from the last to the first
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const auto& s : steps) {
        key(s.key, s.modifiers);
        EXPECT_EQ(window->currentTab(), s.tab) << s.key;
    }
    // Ctrl+PageDown switched tabs rather than moving the caret.
    EXPECT_EQ(window->editor()->caret(), (TextPosition{0, 0}));
    // Each tab keeps its own format, line end, wrapping and undo; the window shows the front one's.
    trigger("lineEnd.0");
    trigger("saveFormat.0");
    trigger("wrapWindow");
    type("x");
    EXPECT_EQ(title(), "[c.txt *] - Pennaro");
    EXPECT_EQ(tabNames(window)[2], "* c.txt");
    window->setCurrentTab(0);
    EXPECT_EQ(title(), "[a.txt] - Pennaro");
    EXPECT_EQ(window->statusParts()->encoding(), "UTF-8");
    EXPECT_EQ(window->statusParts()->lineEnd(), "LF");
    EXPECT_EQ(window->editor()->wrapMode(), EditorWidget::Wrap::None);
    EXPECT_TRUE(window->action("wrapNone")->isChecked());
    EXPECT_FALSE(window->editor()->canUndo());
    type("y");
    window->setCurrentTab(2);
    EXPECT_EQ(window->statusParts()->encoding(), "Shift_JIS");
    EXPECT_EQ(window->statusParts()->lineEnd(), "CRLF");
    EXPECT_TRUE(window->action("wrapWindow")->isChecked());
    trigger("undo");
    EXPECT_EQ(text(), u"c.txt\n");
    window->setCurrentTab(0);
    EXPECT_EQ(text(), u"ya.txt\n");
}

TEST_F(TabsTest, NewMakesAnUntitledTabAndClosingTheLastTabClosesTheWindow) {
    start();
    trigger("new");
    trigger("new");
    EXPECT_EQ(tabNames(window), (QStringList{"無題", "無題", "無題"}));
    EXPECT_EQ(window->currentTab(), 2);
    trigger("closeTab");
    EXPECT_EQ(window->tabCount(), 2);
    // The tab's own close button.
    emit window->tabWidget()->tabCloseRequested(0);
    drive();
    EXPECT_EQ(window->tabCount(), 1);
    EXPECT_TRUE(prompts.boxes.empty());
    trigger("closeTab");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TabsTest, ClosingTheWindowAsksForEachModifiedTab) {
    const struct {
        QStringList answers;
        size_t asked;
        bool closed;
        std::string a, c;
    } cases[] = {
        {{save, dontSave}, 2, true, "xa.txt\n", "c.txt\n"},
        {{dontSave, cancel}, 2, false, "a.txt\n", "c.txt\n"},  // the tabs stay, b.txt in front
        {{cancel}, 1, false, "a.txt\n", "c.txt\n"},
    };
    for (const auto& c : cases) {
        startThree();
        window->setCurrentTab(0);
        type("x");
        window->setCurrentTab(2);
        type("z");
        window->setCurrentTab(1);
        prompts.boxes.clear();
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(window->close(), c.closed);
        EXPECT_EQ(prompts.boxes.size(), c.asked) << c.answers.join('|').toStdString();
        EXPECT_EQ(readFile(file("a.txt")), c.a);
        EXPECT_EQ(readFile(file("c.txt")), c.c);
        if (!c.closed) {
            EXPECT_EQ(window->tabCount(), 3);
        }
        delete window;
    }
}

TEST_F(TabsTest, QuitAsksForTheModifiedTabsOfEveryWindow) {
    startThree();
    window->setCurrentTab(1);
    type("x");
    QPointer<MainWindow> first = window;
    QPointer<MainWindow> second = MainWindow::makeWindow();
    second->openFile(file("d.txt"));
    second->editor()->document().insert({0, 0}, u"d");
    drive();
    ASSERT_TRUE(second->isModified());
    // Cancelled in the second window: the first has closed, the second stays.
    prompts.answers = {dontSave, cancel};
    trigger("exit");
    EXPECT_EQ(prompts.boxes.size(), 2u);
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    delete second.data();
}

TEST_F(TabsTest, AFileHasOneTabWhateverPathReachesIt) {
    writeFile(file("a.txt"), "a\n");
    ::mkdir(file("sub").c_str(), 0700);
    ASSERT_EQ(::symlink(file("a.txt").c_str(), file("sub/link.txt").c_str()), 0);
    ASSERT_EQ(::link(file("a.txt").c_str(), file("hard.txt").c_str()), 0);
    start(file("a.txt"));
    trigger("new");
    for (const std::string& path : {file("sub/link.txt"), file("sub/../a.txt"), file("hard.txt"), dir + "//a.txt"}) {
        window->setCurrentTab(1);
        EXPECT_TRUE(window->openFile(path));
        EXPECT_EQ(window->tabCount(), 2) << path;
        EXPECT_EQ(window->currentTab(), 0) << path;
    }
    // Through the open dialog and by a file not on the disk yet (a new document under a name).
    prompts.files = {QString::fromStdString(file("sub/link.txt"))};
    window->setCurrentTab(1);
    trigger("open");
    EXPECT_EQ(window->currentTab(), 0);
    window->openFile(file("new.txt"));
    window->openFile(file("sub/../new.txt"));
    EXPECT_EQ(tabNames(window), (QStringList{"a.txt", "無題", "new.txt"}));
    EXPECT_TRUE(sameFile(file("sub/../new.txt"), file("new.txt")));
    EXPECT_FALSE(sameFile(file("a.txt"), file("new.txt")));
}

TEST_F(TabsTest, ATabDraggedOutTakesItsDocumentIntoAWindowOfItsOwn) {
    startThree();
    window->setCurrentTab(1);
    type("x");
    trigger("wrapWindow");
    const QPointer<MainWindow> first = window;
    // Dragged by the mouse well below the bar.
    TabStrip* strip = window->tabWidget()->strip();
    const QPoint on = strip->tabRect(1).center();
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, on);
    QTest::mouseMove(strip, on + QPoint(0, 20));
    QTest::mouseMove(strip, on + QPoint(0, 200));
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, on + QPoint(0, 200));
    drive(50);
    QList<MainWindow*> windows = mainWindows();
    ASSERT_EQ(windows.size(), 2);
    MainWindow* out = windows[0] == first ? windows[1] : windows[0];
    EXPECT_EQ(tabNames(first), (QStringList{"a.txt", "c.txt"}));
    ASSERT_EQ(tabNames(out), QStringList{"* b.txt"});
    EXPECT_EQ(out->windowTitle(), "[b.txt *] - Pennaro");
    EXPECT_EQ(out->editor()->wrapMode(), EditorWidget::Wrap::Window);
    EXPECT_TRUE(out->editor()->canUndo());
    // The moved tab is the new window's: its edits, its questions.
    window = out;
    type("y");
    EXPECT_EQ(title(), "[b.txt *] - Pennaro");
    EXPECT_EQ(first->windowTitle(), "[c.txt] - Pennaro");
    // The only tab of a window stays.
    EXPECT_EQ(out->detachTab(0, QPoint()), nullptr);
    prompts.answers = {dontSave};
    EXPECT_TRUE(out->close());
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(readFile(file("b.txt")), "b.txt\n");
    window = first;
}

TEST_F(TabsTest, AChangeOnTheDiskToATabBehindIsAskedWhenItComesToTheFront) {
    startThree();
    window->setCurrentTab(2);
    writeFile(file("a.txt"), "changed\n");
    drive(300);
    EXPECT_TRUE(prompts.boxes.empty());
    prompts.answers = {"読み込み直す(&R)"};
    window->setCurrentTab(0);
    drive(50);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "a.txt は他のプログラムによって変更されました。読み込み直しますか？");
    EXPECT_EQ(text(), u"changed\n");
}

TEST_F(TabsTest, LogoutAsksForEveryModifiedTab) {
    Application app(nullptr);
    writeFile(file("a.txt"), "a\n");
    writeFile(file("b.txt"), "b\n");
    app.start({file("a.txt"), file("b.txt")});
    MainWindow* w = app.windows()[0];
    w->editor()->document().insert({0, 0}, u"x");
    w->setCurrentTab(0);
    w->editor()->document().insert({0, 0}, u"y");
    drive();
    prompts.answers = {dontSave, cancel};
    EXPECT_FALSE(app.askBeforeLogout());
    EXPECT_EQ(prompts.boxes.size(), 2u);
    prompts.answers = {save, dontSave};
    EXPECT_TRUE(app.askBeforeLogout());
    EXPECT_EQ(readFile(file("a.txt")), "ya\n");
    EXPECT_EQ(readFile(file("b.txt")), "b\n");
    // The windows the session then closes do not ask again; after an edit meanwhile they do.
    w->markAnswered();
    QTest::keyClicks(w->editor(), "z");
    drive();
    prompts.boxes.clear();
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompts.boxes.size(), 1u);
    w->markAnswered();
    prompts.boxes.clear();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompts.boxes.empty());
    for (MainWindow* m : app.windows()) delete m;
}

}  // namespace
