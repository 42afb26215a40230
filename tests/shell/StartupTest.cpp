// Start-up: the first window with the files named, and the recovery files of saves cut short offered
// back (復元 / 破棄).
#include <QApplication>
#include <QTest>
#include <ctime>

#include "shell/Application.h"
#include "editor/EditorWidget.h"
#include "shell/MainWindow.h"
#include "storage/Recovery.h"
#include "tests/shell/ShellFixture.h"

namespace {

class StartupTest : public ShellFixture {
protected:
    // A recovery file as a rewrite in place of `target` leaves it when cut short.
    std::string leaveRecovery(const std::string& target, const std::string& text) {
        const std::string folder = recoveryFolder();
        EXPECT_FALSE(folder.empty());
        const std::string path = folder + "/test" + std::to_string(++made) + ".recovery";
        writeFile(path, text + recoveryTrailer(target, static_cast<int64_t>(text.size()),
                                               static_cast<int64_t>(readFile(target).size()), std::time(nullptr)));
        return path;
    }
    void closeAll(Application& app) {
        for (MainWindow* w : app.windows()) delete w;
    }
    int made = 0;
};

TEST_F(StartupTest, TheFilesNamedAreTabsOfTheFirstWindow) {
    writeFile(file("a.txt"), "a\n");
    writeFile(file("b.txt"), "b\n");
    Application app(nullptr);
    app.start({file("a.txt"), file("b.txt"), file("new.txt"), file("a.txt")});
    const QList<MainWindow*> windows = app.windows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(tabNames(windows[0]), (QStringList{"a.txt", "b.txt", "new.txt"}));
    // The file named twice is brought to the front the second time.
    EXPECT_EQ(windows[0]->windowTitle(), "[a.txt] - Pennaro");
    closeAll(app);
}

TEST_F(StartupTest, RecoveryFilesAreOfferedBackToRestoreOrDiscard) {
    writeFile(file("a.txt"), "new text, then old te");
    writeFile(file("b.txt"), "b as it was\n");
    writeFile(file("c.txt"), "c as it was\n");
    const std::string a = leaveRecovery(file("a.txt"), "new text\n");
    const std::string b = leaveRecovery(file("b.txt"), "b as it was to be\n");
    const std::string c = leaveRecovery(file("c.txt"), "c as it was to be\n");
    prompts.answers = {"復元(&R)", "破棄(&D)"};  // and no answer for the third
    Application app(nullptr);
    app.start({});
    drive();
    ASSERT_EQ(prompts.boxes.size(), 3u);
    EXPECT_EQ(prompts.boxes[0].buttons, (QStringList{"復元(&R)", "破棄(&D)"}));
    EXPECT_TRUE(prompts.boxes[0].text.startsWith(QString::fromStdString(file("a.txt")) + " の保存が途中で終わっていました。"))
        << prompts.boxes[0].text.toStdString();
    // Restored: the file holds the text the save was writing, and opens.
    EXPECT_EQ(readFile(file("a.txt")), "new text\n");
    EXPECT_FALSE(exists(a));
    ASSERT_EQ(app.windows().size(), 1);
    EXPECT_EQ(app.windows()[0]->windowTitle(), "[a.txt] - Pennaro");
    // Discarded: the file stays as it is.
    EXPECT_EQ(readFile(file("b.txt")), "b as it was\n");
    EXPECT_FALSE(exists(b));
    // Not answered: asked again at the next start.
    EXPECT_TRUE(exists(c));
    EXPECT_EQ(readFile(file("c.txt")), "c as it was\n");
    closeAll(app);
}

TEST_F(StartupTest, DroppedFilesOpenAsTabsWithoutAQuestion) {
    writeFile(file("a.txt"), "a\n");
    writeFile(file("b.txt"), "b\n");
    writeFile(file("c.txt"), "c\n");
    Application app(nullptr);
    app.start({file("a.txt")});
    MainWindow* first = app.windows()[0];
    QTest::keyClicks(first->editor(), "x");
    emit first->editor()->filesDropped({QString::fromStdString(file("b.txt")), QString::fromStdString(file("c.txt")),
                                        QString::fromStdString(dir + "/./a.txt")});
    drive(50);
    EXPECT_TRUE(prompts.boxes.empty());
    ASSERT_EQ(app.windows().size(), 1);
    EXPECT_EQ(tabNames(first), (QStringList{"* a.txt", "b.txt", "c.txt"}));
    // a.txt by another path is the modified tab, brought to the front.
    EXPECT_EQ(first->windowTitle(), "[a.txt *] - Pennaro");
    closeAll(app);
}

}  // namespace
