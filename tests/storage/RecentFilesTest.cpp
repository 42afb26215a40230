// The recent files and the window's place, kept in the state file between runs.
#include <algorithm>
#include <sys/stat.h>

#include "storage/PathName.h"
#include "storage/RecentFiles.h"
#include "storage/StateFile.h"
#include "storage/WindowPlacement.h"
#include "tests/storage/StorageTesting.h"

namespace {

class RecentFilesTest : public StorageFolder {
protected:
    std::string statePath() const { return dir + "/config/pennaro/state"; }
};

TEST_F(RecentFilesTest, FilesSurviveARestartMostRecentFirstOnceEach) {
    {
        StateFile state(statePath());
        for (int i = 0; i < 12; ++i) {
            std::string name = file(std::string(1, 'f').append(std::to_string(i % 11)).append(".txt"));  // f0 twice
            writeFile(name, "x");
            noteRecentFile(state, name);
        }
    }
    StateFile state(statePath());
    std::vector<std::string> list = recentFiles(state);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], file("f0.txt"));
    EXPECT_EQ(list[1], file("f10.txt"));
    EXPECT_EQ(list[9], file("f2.txt"));
    // The same file by other paths is still one entry, under its plain path; a link stays the link.
    ASSERT_EQ(::mkdir(file("d").c_str(), 0755), 0);
    for (const char* other : {"./f1.txt", "d/../f1.txt", "d//..//f1.txt"}) noteRecentFile(state, file(other));
    ASSERT_EQ(::symlink("f2.txt", file("link.txt").c_str()), 0);
    noteRecentFile(state, file("link.txt"));
    list = recentFiles(state);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], file("link.txt"));
    EXPECT_EQ(list[1], file("f1.txt"));
    EXPECT_EQ(std::count(list.begin(), list.end(), file("f1.txt")), 1);
    // A relative path is taken from the current folder.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    noteRecentFile(state, "f5.txt");
    EXPECT_EQ(recentFiles(state)[0], file("f5.txt"));
    // Forgotten, and gone files are told apart from folders.
    forgetRecentFile(state, file("f5.txt"));
    EXPECT_EQ(recentFiles(state)[0], file("link.txt"));
    EXPECT_TRUE(recentFileExists(file("f1.txt")));
    EXPECT_FALSE(recentFileExists(file("d")));
    EXPECT_FALSE(recentFileExists(file("gone.txt")));
}

TEST_F(RecentFilesTest, MenuItemsShowThePathReadablyAndShortened) {
    EXPECT_EQ(recentMenuText(0, "/tmp/b&c.txt"), u"&1 /tmp/b&&c.txt");
    EXPECT_EQ(recentMenuText(9, "/x"), u"&0 /x");
    // A long path shows its start and its name around an ellipsis.
    const std::string deep = "/" + std::string(90, 'd') + "/長い名前.txt";
    std::u16string item = recentMenuText(0, deep);
    EXPECT_EQ(item.size(), 3u + 80u);
    EXPECT_EQ(item.substr(0, 3 + 24), u"&1 /" + std::u16string(23, u'd'));
    EXPECT_EQ(item.substr(item.size() - 12), u"ddd/長い名前.txt");
    EXPECT_NE(item.find(u"\u2026"), std::u16string::npos);
    // Never between the halves of a pair.
    std::string pairs = "/";
    for (int i = 0; i < 40; ++i) pairs += "😀";
    item = recentMenuText(0, pairs);
    for (size_t i = 1; i < item.size(); ++i) {
        bool low = item[i] >= 0xDC00 && item[i] <= 0xDFFF, high = item[i - 1] >= 0xD800 && item[i - 1] <= 0xDBFF;
        EXPECT_EQ(low, high) << i;
    }
}

TEST_F(RecentFilesTest, ADamagedStateFileGivesTheDefaults) {
    const std::string damaged[] = {"recent.0=/x\nwindow.width=9999\n\x01garbage\n", std::string(80000, '\n'),
                                   "window.width=abc\nwindow.height=-5\nwindow.x=1e9\n"};
    for (const std::string& bytes : damaged) {
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "/config/pennaro'").c_str()), 0);
        writeFile(statePath(), bytes);
        StateFile state(statePath());
        EXPECT_TRUE(recentFiles(state).empty());
        WindowFrame f = placeWindow(state, WindowFrame{10, 20, 640, 480}, 0, 0);
        EXPECT_EQ(f.width, 640);
        EXPECT_EQ(f.height, 480);
        EXPECT_EQ(f.x, 10);
        EXPECT_EQ(f.y, 20);
    }
}

TEST_F(RecentFilesTest, TheWindowSizeSurvivesARestartAndNewWindowsCascade) {
    {
        StateFile state(statePath());
        WindowFrame first = placeWindow(state, WindowFrame{100, 50, 640, 480}, 1920, 1080);
        EXPECT_EQ(first.x, 100);
        rememberWindow(state, WindowFrame{100, 50, 700, 500});
    }
    StateFile state(statePath());
    // The last window's process (this one) still runs: the new one opens down and to the right of it,
    // in the size last left.
    WindowFrame second = placeWindow(state, WindowFrame{0, 0, 640, 480}, 1920, 1080);
    EXPECT_EQ(second.width, 700);
    EXPECT_EQ(second.height, 500);
    EXPECT_EQ(second.x, 100 + cascadeStep);
    EXPECT_EQ(second.y, 50 + cascadeStep);
    // A size beyond the screen is cut to it; a place that would leave it goes back to the corner.
    rememberWindow(state, WindowFrame{1800, 1000, 3000, 500});
    WindowFrame third = placeWindow(state, WindowFrame{0, 0, 640, 480}, 1920, 1080);
    EXPECT_EQ(third.width, 1920);
    EXPECT_EQ(third.x, 0);
    EXPECT_EQ(third.y, 0);
}

}  // namespace
