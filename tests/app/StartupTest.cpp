// The end of the process on an unrecoverable error, and the message loop's result.
#include <cstdio>

#include "tests/app/AppFixture.h"

#include "app/Startup.h"
#include "textfile/Utf8.h"
#include "res/resource.h"

namespace {

// Takes the place of the message box. It prints to stderr because a death test matches its pattern
// against what the child writes there, and it returns IDOK at once so that nothing waits for a
// user.
int printBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, void*) {
    std::fprintf(stderr, "box owner=%s type=%#x caption=%s text=%s\n", owner ? "window" : "none", type,
                 utf16ToUtf8(caption).c_str(), utf16ToUtf8(text).c_str());
    return IDOK;
}

class StartupTest : public AppFixture {};

TEST_F(StartupTest, FatalErrorShowsTheBoxAndEndsWithoutThePrompt) {
    // In this style the child is a fresh run of the test program that repeats this test up to the
    // EXPECT_EXIT, so start() and type() run there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start();
    type(u"unsaved");
    // The texts are regular expressions, hence the escaped brackets. The lowest int32_t is written
    // as a subtraction because 2147483648 does not fit an int.
    const struct {
        std::u16string file;
        int32_t line;
        int32_t number;
        const char* text;
    } cases[] = {
        {u"view.cpp", 120, 8, "ファイル:\\[view.cpp\\], 行:\\[120\\], 番号:\\[8\\]"},
        {u"", -2147483647 - 1, -1, "ファイル:\\[\\], 行:\\[-2147483648\\], 番号:\\[-1\\]"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                setMessageBoxHook(printBox, nullptr);
                fatalError(c.file.c_str(), c.line, c.number);
            },
            ::testing::ExitedWithCode(1),
            std::string("box owner=none type=0x40010 caption=異常が発生しました text=") + c.text);
    }
}

TEST_F(StartupTest, TheLoopReturnsTheQuitCode) {
    start();
    // The quit is queued before the loop starts and leaves the window standing, so the same app
    // can run the loop again below.
    PostQuitMessage(3);
    EXPECT_EQ(runMessageLoop(*app), 3);
    // Exit ends the loop with 0, and the popup menu outlives the window.
    PostMessageW(app->hwndMain, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(runMessageLoop(*app), 0);
    EXPECT_FALSE(IsWindow(app->hwndMain));
    EXPECT_TRUE(IsMenu(app->hPopupMenu));
}

}  // namespace
