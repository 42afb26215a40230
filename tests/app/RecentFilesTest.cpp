// What survives a restart: the recent files and the window's size, kept in the state file.
#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/AppFixture.h"

#include "app/RecentFiles.h"
#include "app/StateFile.h"
#include "app/WindowPlacement.h"
#include "res/resource.h"

namespace {

// These tests read the recent files back through the window's own menu. restart() imitates a new
// process by closing the window, dropping the state held in memory and opening again, so what a
// test sees afterwards has to come from the state file.
class RecentFilesTest : public AppFixture {
protected:
    // Button 0 of the menu bar carries its menu handle in dwData. The first item with a submenu is
    // taken for the recent files, so another submenu placed above it would be returned instead.
    HMENU recentMenu() {
        TBBUTTON button{};
        SendMessageW(app->hwndMenuBar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&button));
        auto file = reinterpret_cast<HMENU>(button.dwData);
        for (int i = 0; i < GetMenuItemCount(file); ++i)
            if (HMENU sub = GetSubMenu(file, i)) return sub;
        return nullptr;
    }
    // The submenu's items, one a line.
    std::u16string items() {
        HMENU menu = recentMenu();
        std::u16string all;
        // Without a submenu the result is an empty string, which differs from an empty list: that
        // one still gives its placeholder line.
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            WCHAR text[512];
            int n = GetMenuStringW(menu, i, text, 512, MF_BYPOSITION);
            all += std::u16string(text, n > 0 ? n : 0) + u"\n";
        }
        return all;
    }
    void restart() {
        finish();
        StateFile::resetInstanceForTesting("");  // read afresh, as a new process does
        start();
    }
};

TEST_F(RecentFilesTest, OpenedAndSavedFilesSurviveARestartMostRecentFirst) {
    // The files are used in the order a.txt, b&c.txt, saved.txt, so the menu must show them the
    // other way round.
    for (const char* name : {"a.txt", "b&c.txt"}) writeFile(file(name), name);
    start(wide(file("a.txt")));
    dialogAnswers.push_back(wide(file("b&c.txt")));
    command(IDM_OPEN);
    dialogAnswers.push_back(wide(file("saved.txt")));
    command(IDM_SAVEAS);
    command(IDM_NEW);
    restart();
    // "&" shows as itself; each item has its number as the mnemonic.
    EXPECT_EQ(items(), u"&1 " + wide(file("saved.txt")) + u"\n&2 " + wide(file("b&&c.txt")) + u"\n&3 " +
                           wide(file("a.txt")) + u"\n");
    // Item numbers count from 0, so + 2 is the third entry, a.txt. Opening it moves it to the
    // front and pushes saved.txt from index 0 to 1, where the next step looks for it.
    ASSERT_TRUE(chooseMenuItem(recentMenu(), IDM_RECENT_FIRST + 2));
    drive();
    EXPECT_EQ(title(), u"[a.txt] - Pennaro");
    // The 3 covers "&1 ". The path's length is counted in bytes, which fits the UTF-16 text only
    // while the path is ASCII.
    EXPECT_EQ(items().substr(0, 3 + file("a.txt").size()), u"&1 " + wide(file("a.txt")));

    // A file that is gone says so and leaves the list.
    ::unlink(file("saved.txt").c_str());
    ASSERT_EQ(recentFiles().at(1), wide(file("saved.txt")));
    boxAnswers.push_back(IDOK);
    ASSERT_TRUE(chooseMenuItem(recentMenu(), IDM_RECENT_FIRST + 1));
    drive();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, wide(file("saved.txt")) + u" が見つかりません。最近使ったファイルから外しました。");
    EXPECT_EQ(title(), u"[a.txt] - Pennaro");
    EXPECT_EQ(items().find(u"saved.txt"), std::u16string::npos);
}

TEST_F(RecentFilesTest, TheListKeepsTheLastTenOnceEach) {
    start();
    // Twelve opens use eleven names: f0 to f10, then f0 again. The repeat moves f0 to the front,
    // and f1, now the oldest, drops out, leaving f0, f10, f9 and so on down to f2.
    for (int i = 0; i < 12; ++i) {
        std::string name = file(std::string("f").append(std::to_string(i % 11)).append(".txt"));  // f0 comes twice
        writeFile(name, "x");
        ASSERT_TRUE(app->openDocument(wide(name).c_str(), true, ENC_SJIS));
    }
    std::vector<std::u16string> list = recentFiles();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], wide(file("f0.txt")));
    EXPECT_EQ(list[1], wide(file("f10.txt")));
    EXPECT_EQ(list[9], wide(file("f2.txt")));
    // The same file by other paths is still one entry, under its plain path.
    ASSERT_EQ(::mkdir(file("d").c_str(), 0755), 0);
    // f1 had dropped out, so the first spelling brings it back at the front, and the other two
    // must find that same entry instead of adding their own.
    for (const char* other : {"./f1.txt", "d/../f1.txt", "d//..//f1.txt"})
        ASSERT_TRUE(app->openDocument(wide(file(other)).c_str(), true, ENC_SJIS));
    list = recentFiles();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], wide(file("f1.txt")));
    EXPECT_EQ(std::count(list.begin(), list.end(), wide(file("f1.txt"))), 1);
    EXPECT_EQ(list[1], wide(file("f0.txt")));
    // A long path shows its start and its name around an ellipsis.
    std::string deep = file(std::string(60, 'd'));
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    writeFile(deep + "/長い名前.txt", "x");
    ASSERT_TRUE(app->openDocument(wide(deep + "/長い名前.txt").c_str(), true, ENC_SJIS));
    std::u16string item = items().substr(0, items().find(u'\n'));
    // Three characters of "&1 " and 80 of shortened path. The 12 compared at the end are "ddd/",
    // the four characters of the name and ".txt".
    EXPECT_EQ(item.size(), 3u + 80u);
    EXPECT_EQ(item.substr(0, 3 + 24), u"&1 " + wide(deep).substr(0, 24));
    EXPECT_EQ(item.substr(item.size() - 12), u"ddd/長い名前.txt");
    EXPECT_NE(item.find(u"\u2026"), std::u16string::npos);
}

TEST_F(RecentFilesTest, ADamagedStateFileGivesTheDefaults) {
    // The first text has good lines before a bad one and must still be refused whole. The second
    // is nothing but line feeds, far too many of them. The third has well-formed lines whose
    // values are no usable sizes.
    const std::string damaged[] = {"recent.0=/x\nwindow.width=9999\n\x01garbage\n", std::string(80000, '\n'),
                                   "window.width=abc\nwindow.height=-5\nwindow.x=1e9\n"};
    for (const std::string& bytes : damaged) {
        ASSERT_EQ(std::system(("mkdir -p '" + configDir + "/pennaro'").c_str()), 0);
        std::ofstream(configDir + "/pennaro/state", std::ios::binary) << bytes;
        // The reset follows the write, so that start() reads these bytes and not the state left by
        // the round before.
        StateFile::resetInstanceForTesting("");
        start();
        EXPECT_EQ(items(), u"(なし)\n");
        EXPECT_TRUE(grayed(recentMenu(), IDM_RECENT_NONE));
        RECT client;
        GetClientRect(app->view.hwnd, &client);
        // The default size is a number of character cells, so the expected pixels are worked out
        // from the view's own cell size and not written as constants.
        EXPECT_EQ(client.right, defaultColumns * app->view.cellWidth());
        EXPECT_EQ(client.bottom, defaultRows * app->view.lineHeight());
        finish();
    }
}

TEST_F(RecentFilesTest, TheWindowSizeSurvivesARestartAndNewWindowsCascade) {
    start();
    RECT first;
    GetWindowRect(app->hwndMain, &first);
    // Only the size changes; the corner stays at first.left and first.top, so the cascade offset
    // can be measured from there.
    MoveWindow(app->hwndMain, first.left, first.top, 700, 500, TRUE);
    drive();
    restart();
    RECT second;
    GetWindowRect(app->hwndMain, &second);
    EXPECT_EQ(second.right - second.left, 700);
    EXPECT_EQ(second.bottom - second.top, 500);
    // The last window's process (this one) still runs: the new one opens down and to the right of it.
    EXPECT_EQ(second.left, first.left + cascadeStep);
    EXPECT_EQ(second.top, first.top + cascadeStep);
}

}  // namespace
