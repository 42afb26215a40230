/*
 * Drives accelerator tables through a message loop and looks at which window got what. The
 * fixture's run() posts one input message, offers it to TranslateAcceleratorW and dispatches it
 * when no entry matched; it then searches received() for a command to the main window and for
 * anything that reached the view. The table comes from a resource list, so that list has to be
 * registered before the table is loaded.
 */
#include "platform/ui/accelerator.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/ui/internal/message_queue.h"
#include "shell_window_support.h"

namespace {

using shelltest::received;
using uilayer::InputAlt;
using uilayer::InputControl;
using uilayer::InputShift;

// Entries with FVIRTKEY compare the virtual key of a key message; the one without it compares the
// character of WM_CHAR. Ctrl+Tab and Ctrl+Shift+Tab are separate entries, since the modifiers must
// agree exactly.
const ACCEL table109[] = {
    {FVIRTKEY | FCONTROL | FNOINVERT, 'A', 32782},
    {FVIRTKEY | FCONTROL | FNOINVERT, 'J', 32847},
    {FVIRTKEY | FCONTROL | FNOINVERT, VK_F4, 105},
    {FVIRTKEY | FNOINVERT, VK_F7, 32775},
    {FVIRTKEY | FCONTROL | FNOINVERT, VK_TAB, 32854},
    {FVIRTKEY | FCONTROL | FSHIFT | FNOINVERT, VK_TAB, 32855},
    {0, '#', 7},  // a character entry
};
const ResourceEntry resources[] = {{RT_ACCELERATOR, MAKEINTRESOURCEW(109), table109, sizeof table109}};

// The editor's loop: the accelerators first, with the main window as the target, then the view.
class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override {
        clearResources();
        registerResources(resources, 1);
        main = shelltest::makeTopLevel();
        view = shelltest::makeChild(main, 7);
        accel = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(109));
        ASSERT_NE(accel, nullptr);
        received().clear();
    }
    void TearDown() override {
        DestroyWindow(main);
        clearResources();
    }
    // Posts one input message to the view and runs it through the loop; returns the command the main
    // window got (0 for none) and whether anything reached the view.
    WORD run(UINT message, WPARAM key, unsigned state, bool* reachedView) {
        // Drops the records of earlier runs, so that what is found below belongs to this message.
        received().clear();
        uilayer::postInputMessage(view, message, key, 0, state, message == WM_KEYDOWN && key == 'A' ? QStringLiteral("a") : QString());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A matched key is neither translated nor dispatched, which is why the view sees
            // nothing of it.
            if (!TranslateAcceleratorW(main, accel, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        WORD command = 0;
        *reachedView = false;
        for (const auto& r : received()) {
            if (r.hwnd == main && r.message == WM_COMMAND) {
                command = LOWORD(r.wParam);
                // The high word of wParam is 1 for an accelerator and 0 for a menu choice.
                EXPECT_EQ(HIWORD(r.wParam), 1) << "from an accelerator";
            }
            if (r.hwnd == view) *reachedView = true;
        }
        return command;
    }
    HWND main = nullptr, view = nullptr;
    HACCEL accel = nullptr;
};

TEST_F(MessageLoop, KeyMatchesOnlyWithExactlyItsModifiersAndThenNeverReachesTheView) {
    struct Case {
        UINT message;
        WPARAM key;
        unsigned state;
        WORD command;
    };
    const Case cases[] = {
        {WM_KEYDOWN, 'A', InputControl, 32782},
        {WM_KEYDOWN, 'A', 0, 0},
        {WM_KEYDOWN, 'A', InputControl | InputShift, 0},
        {WM_KEYDOWN, 'A', InputControl | InputAlt, 0},
        {WM_KEYDOWN, 'J', InputControl, 32847},  // a command nobody handles still takes the key
        {WM_KEYDOWN, VK_F4, InputControl, 105},
        {WM_KEYDOWN, VK_F7, 0, 32775},
        {WM_KEYDOWN, VK_F7, InputShift, 0},
        {WM_KEYDOWN, VK_TAB, InputControl, 32854},
        {WM_KEYDOWN, VK_TAB, InputControl | InputShift, 32855},
        {WM_KEYDOWN, VK_TAB, 0, 0},
        {WM_KEYUP, 'A', InputControl, 0},
        {WM_CHAR, '#', 0, 7},
        {WM_CHAR, 'A', InputControl, 0},
    };
    for (const Case& c : cases) {
        bool reachedView = false;
        EXPECT_EQ(run(c.message, c.key, c.state, &reachedView), c.command) << c.key << "/" << c.state;
        // A key release is left out here: its case checks just that no command comes of it.
        if (c.message != WM_KEYUP) {
            EXPECT_EQ(reachedView, c.command == 0) << c.key << "/" << c.state;
        }
    }
}

TEST_F(MessageLoop, TablesFromResourcesAreSharedAndOwnTablesAreFreed) {
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(109)), accel);
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(110)), nullptr);
    // A table that came from a resource is not the caller's to destroy, and the call reports
    // FALSE.
    EXPECT_FALSE(DestroyAcceleratorTable(accel));
    ACCEL own[] = {{FVIRTKEY, VK_F2, 9}};
    HACCEL table = CreateAcceleratorTableW(own, 1);
    ASSERT_NE(table, nullptr);
    MSG msg = {view, WM_KEYDOWN, VK_F2, 0, 0, {0, 0}};
    // This message is built by hand and does not come through the queue, so the modifier state is
    // set here; a Ctrl left over from before would keep the plain F2 entry from matching.
    uilayer::setCurrentInputState(0);
    EXPECT_EQ(TranslateAcceleratorW(main, table, &msg), 1);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(TranslateAcceleratorW(main, table, &msg), 0) << "a destroyed table matches nothing";
    EXPECT_EQ(TranslateAcceleratorW(main, nullptr, &msg), 0);
    // A table without entries is not created.
    EXPECT_EQ(CreateAcceleratorTableW(own, 0), nullptr);
}

}  // namespace
