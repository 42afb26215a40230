// Changes other programs make to the open file: noticed while the window has the focus (the file is
// watched) and on activation, asked about, reloaded or kept; a save over such a change asks first.
#include <QAction>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/EditorWidget.h"
#include "shell/MainWindow.h"
#include "shell/StatusParts.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Checks how the window reacts when the file it has open is rewritten, deleted or made unreadable
// from outside. The tests start a window on a file, change that file directly on disk, and then
// read the boxes recorded in prompts, the text and the title. Button presses are prepared in
// prompts.answers before the change, because the box can come up at any moment after it. Three
// tests poll until the change has been noticed, while the save test calls save() at once so that
// the conflict is found there.
class ExternalChangesTest : public ShellFixture {
protected:
    // Waits (bounded) until a box has been asked, the watcher having seen the change.
    bool waitForBox(size_t count) {
        // count is the total in prompts.boxes, not the number of new boxes, so a caller that
        // doesn't clear the list must raise it each time.
        for (int i = 0; i < 200 && prompts.boxes.size() < count; ++i) drive(10);
        return prompts.boxes.size() >= count;
    }
};

const QString reload = "読み込み直す(&R)", keep = "今の内容のままにする(&K)";

TEST_F(ExternalChangesTest, AChangeWhileTheWindowHasTheFocusIsAskedAbout) {
    writeFile(file("memo.txt"), "one\n");
    start(file("memo.txt"));
    const struct {
        bool modifiedFirst;
        QString answer;
        std::string newBytes;
        std::u16string text;
        const char* title;
        const char* question;
    } cases[] = {
        {false, reload, "two\n", u"two\n", "[memo.txt] - Pennaro", "memo.txt は他のプログラムによって変更されました。読み込み直しますか？"},
        {false, keep, "three\n", u"two\n", "[memo.txt *] - Pennaro", "memo.txt は他のプログラムによって変更されました。読み込み直しますか？"},
        {true, reload, "four\n", u"four\n", "[memo.txt] - Pennaro",
         "memo.txt は他のプログラムによって変更されました。読み込み直しますか？\n読み込み直すと、保存していない変更は失われます。"},
    };
    // The cases share one window and one list of boxes, so the awaited total goes 1, 2, 3. The
    // second case expects "two\n" because that is what the first one loaded.
    size_t asked = 0;
    for (const auto& c : cases) {
        if (c.modifiedFirst) type("x");
        prompts.answers = {c.answer};
        writeFile(file("memo.txt"), c.newBytes);
        ASSERT_TRUE(waitForBox(++asked)) << c.newBytes;
        drive(50);
        EXPECT_EQ(prompts.boxes.back().text, c.question);
        EXPECT_EQ(prompts.boxes.back().buttons, (QStringList{reload, keep}));
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(title(), c.title);
    }
    // A change kept over is not asked about again.
    window->checkDiskChanges();
    EXPECT_EQ(prompts.boxes.size(), asked);
}

TEST_F(ExternalChangesTest, AFileGoneIsSaidInTheStatusBar) {
    writeFile(file("memo.txt"), "one\n");
    start(file("memo.txt"));
    ::unlink(file("memo.txt").c_str());
    for (int i = 0; i < 200 && messagePart().isEmpty(); ++i) drive(10);
    EXPECT_EQ(messagePart(), "ファイルが削除されたか移動されました");
    // The star appears although nothing was typed: the text is no longer on disk under that name.
    EXPECT_EQ(title(), "[memo.txt *] - Pennaro");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ExternalChangesTest, AReloadThatCannotReadTheFileKeepsTheTextAndSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    writeFile(file("memo.txt"), "one\n");
    start(file("memo.txt"));
    prompts.answers = {reload};
    // Written before the chmod, since with mode 0 an ordinary user could not write it any more.
    writeFile(file("memo.txt"), "two\n");
    ::chmod(file("memo.txt").c_str(), 0);
    // Two boxes: the question whether to reload, then the failure.
    ASSERT_TRUE(waitForBox(2));
    EXPECT_TRUE(prompts.boxes[1].text.startsWith("読み込みに失敗しました。\nファイルを読み取る権限がありません。"));
    EXPECT_EQ(text(), u"one\n");
    EXPECT_EQ(title(), "[memo.txt *] - Pennaro");
}

TEST_F(ExternalChangesTest, ASaveOverAChangedFileAsksFirst) {
    writeFile(file("memo.txt"), "one\n");
    start(file("memo.txt"));
    type("x");
    // Saved before the window has looked at the change.
    writeFile(file("memo.txt"), "other program\n");
    const struct {
        QString answer;
        bool saved;
        std::string onDisk;
    } cases[] = {{"キャンセル", false, "other program\n"}, {"上書きする(&O)", true, "xone\n"}};
    // Cancel comes first and leaves the other program's bytes in place, so the second case meets
    // the same conflict.
    for (const auto& c : cases) {
        prompts.boxes.clear();
        prompts.answers = {c.answer};
        EXPECT_EQ(window->save(), c.saved);
        ASSERT_FALSE(prompts.boxes.empty());
        EXPECT_EQ(prompts.boxes.front().text, "memo.txt は読み込んだ後で他のプログラムによって変更されています。上書きしますか？");
        EXPECT_EQ(prompts.boxes.front().buttons, (QStringList{"上書きする(&O)", "キャンセル"}));
        EXPECT_EQ(readFile(file("memo.txt")), c.onDisk);
    }
}

}  // namespace
