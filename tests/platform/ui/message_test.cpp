// Messages: sending (nested), posting, the queue's order and filters, WM_QUIT.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/core/heap.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// Each handler call sends the next lower wParam from inside itself, so the calls for 3, 2, 1 and 0
// are all open at once and the depth reaches 4. The innermost answers 100 and each of the three
// outer ones adds 1 to what it got back, which gives 103.
TEST(Messages, SendIsSynchronousAndReentrant) {
    Fixture f;
    int depth = 0, deepest = 0;
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_USER) return false;
        ++depth;
        if (depth > deepest) deepest = depth;
        *r = w == 0 ? 100 : SendMessageW(h, WM_USER, w - 1, 0) + 1;
        --depth;
        return true;
    };
    EXPECT_EQ(SendMessageW(f.view, WM_USER, 3, 0), 103);
    EXPECT_EQ(deepest, 4);
}

TEST(Messages, PostedMessagesComeInOrderAndQuitEndsTheLoop) {
    Fixture f;
    PostMessageW(f.view, WM_USER + 1, 1, 10);
    PostMessageW(f.top, WM_USER + 2, 2, 20);
    // Posted between two ordinary messages, yet the loop below still delivers WM_USER + 3 first.
    PostQuitMessage(42);
    PostMessageW(f.view, WM_USER + 3, 3, 30);
    EXPECT_TRUE(only(WM_USER + 1).empty());  // nothing is delivered before the loop takes it
    std::vector<UINT> seen;
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, so the quit message never gets into seen. It stays in
    // msg, where the exit code can be read after the loop.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        seen.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(42));
    // WM_QUIT waits until the queue is empty.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], UINT(WM_USER + 1));
    EXPECT_EQ(seen[2], UINT(WM_USER + 3));
    ASSERT_EQ(only(WM_USER + 2).size(), 1u);
    EXPECT_EQ(only(WM_USER + 2)[0].lParam, 20);
}

// With the heap refusing everything, a post that needs more room fails and says so; those the queue had
// room for come out in order.
TEST(Messages, APostTheQueueHasNoRoomForFailsAndTheOthersStayInOrder) {
    Fixture f;
    // Messages may already be queued at this point, so the check further down compares against
    // this count and not against zero.
    const int before = uilayer::queuedMessageCount();
    setAllocFailure(0, 1 << 30);
    int accepted = 0;
    for (WPARAM i = 0; i < 64; ++i)
        if (PostMessageW(f.view, WM_USER + 7, i, 0)) ++accepted;
    // Allocation has to work again before the pump and the copying into got, which need memory of
    // their own and are not what is tested.
    setAllocFailure(0, 0);
    // At least one of the 64 posts must have been refused, otherwise the failing path was not
    // reached.
    EXPECT_LT(accepted, 64);
    EXPECT_EQ(uilayer::queuedMessageCount(), before + accepted);
    uilayer::pumpMessages();
    std::vector<Received> got = only(WM_USER + 7);
    ASSERT_EQ(int(got.size()), accepted);
    // Refused posts may leave gaps in the numbers, but the accepted ones must rise strictly: no
    // swap and no duplicate.
    for (size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1].wParam, got[i].wParam);
}

TEST(Messages, GetMessageWaitsInTheToolkitsLoopForAPostedMessage) {
    Fixture f;
    HWND view = f.view;
    // Posted from a toolkit event that only the waiting loop can run.
    QTimer::singleShot(0, [view] { PostMessageW(view, WM_USER + 7, 0, 0); });
    MSG msg;
    // Compared with 1 because the error result -1 would also pass as true.
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, UINT(WM_USER + 7));
    EXPECT_EQ(msg.hwnd, view);
}

TEST(Messages, TranslateMessageOfAKeyMadeByTheProgram) {
    Fixture f;
    struct Case {
        WPARAM vk;
        std::vector<WPARAM> chars;
    };
    // 'A' gives a lower-case 'a' as no Shift is held. The arrow and function keys give no
    // character at all.
    const Case cases[] = {{'A', {'a'}}, {'7', {'7'}}, {VK_RETURN, {0x0D}}, {VK_BACK, {0x08}}, {VK_LEFT, {}}, {VK_F5, {}}};
    for (const Case& c : cases) {
        uilayer::setCurrentInputState(0);
        // Dropped for each case, so that only(WM_CHAR) sees the characters of this key alone.
        received().clear();
        MSG key = {f.view, WM_KEYDOWN, c.vk, 1, 0, {0, 0}};
        // True for any key-down message, even VK_LEFT, which makes no character. The result does
        // not tell whether a WM_CHAR follows.
        EXPECT_TRUE(TranslateMessage(&key));
        // TranslateMessage posts the WM_CHAR instead of sending it, so it arrives only when the
        // queue is pumped.
        uilayer::pumpMessages();
        std::vector<WPARAM> got;
        for (const Received& r : only(WM_CHAR)) got.push_back(r.wParam);
        EXPECT_EQ(got, c.chars);
    }
    MSG other = {f.view, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&other));
}

TEST(Messages, PeekHonoursRemoveAndFilters) {
    Fixture f;
    PostMessageW(f.top, WM_USER + 1, 0, 0);
    PostMessageW(f.view, WM_USER + 2, 0, 0);
    // Belongs to no window. The window filter -1 in the cases below selects just such messages.
    PostMessageW(nullptr, WM_USER + 3, 0, 0);
    MSG msg;
    struct Case {
        HWND window;
        UINT low, high;
        UINT removeFlags;
        BOOL found;
        UINT message;
    };
    // The rows share one queue, so their order matters. The PM_NOREMOVE rows must leave all three
    // messages in place for the PM_REMOVE rows, which take them out in posting order until nothing
    // is left.
    const Case cases[] = {
        {f.view, 0, 0, PM_NOREMOVE, TRUE, WM_USER + 2},
        {nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE, TRUE, WM_USER + 2},
        {f.top, 0, 0, PM_NOREMOVE, TRUE, WM_USER + 1},  // the window or its children
        {reinterpret_cast<HWND>(intptr_t(-1)), 0, 0, PM_NOREMOVE, TRUE, WM_USER + 3},
        {nullptr, WM_USER + 5, WM_USER + 9, PM_NOREMOVE, FALSE, 0},
        {nullptr, 0, 0, PM_REMOVE, TRUE, WM_USER + 1},
        {nullptr, 0, 0, PM_REMOVE, TRUE, WM_USER + 2},
        {nullptr, 0, 0, PM_REMOVE, TRUE, WM_USER + 3},
        {nullptr, 0, 0, PM_REMOVE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_EQ(PeekMessageW(&msg, c.window, c.low, c.high, c.removeFlags | PM_NOYIELD), c.found);
        if (c.found) {
            EXPECT_EQ(msg.message, c.message);
        }
    }
}

TEST(Messages, DestroyedWindowLosesItsQueuedMessages) {
    Fixture f;
    PostMessageW(f.view, WM_USER, 0, 0);
    PostMessageW(f.top, WM_USER + 1, 0, 0);
    // Takes the view's WM_USER out of the queue with it. That one was posted first, so the next
    // peek would otherwise return it.
    DestroyWindow(f.view);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    // A null message pointer is answered with -1 at once, where a valid call on this empty queue
    // would wait.
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
}

}  // namespace
