// Windows: creation, the order of the first and last messages, window data, placement and text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// The handler runs while CreateWindowExW is still at work, so the test sees what the procedure
// gets before the caller has the handle.
TEST(Window, CreationSendsCreateWithParamsThenSize) {
    Fixture f;
    int token = 7;
    CREATESTRUCTW seen = {};
    handler() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        // Copies the structure because the pointer in lParam is only good while WM_CREATE is being
        // handled; the fields are compared after the call has returned.
        if (m == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTW*>(l);
        return false;
    };
    HWND w = CreateWindowExW(0, childClass(), u"Edit", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 120, 80,
                             f.top, nullptr, nullptr, &token);
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(seen.lpCreateParams, &token);
    EXPECT_EQ(seen.cx, 120);
    EXPECT_EQ(seen.cy, 80);
    EXPECT_EQ(seen.hwndParent, f.top);
    // messagesOf keeps just the listed messages of this window, in the order they came. WM_DESTROY
    // is listed so that a window torn down during creation would show up as a third entry.
    std::vector<UINT> order = messagesOf(w, {WM_CREATE, WM_SIZE, WM_DESTROY});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], UINT(WM_CREATE));
    EXPECT_EQ(order[1], UINT(WM_SIZE));
    // The client area excludes both scroll bars.
    RECT client;
    GetClientRect(w, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // SM_CXVSCROLL is the width of the vertical bar and SM_CYHSCROLL the height of the horizontal
    // one, so the first comes off the 120 and the second off the 80.
    EXPECT_EQ(client.right, 120 - bar);
    EXPECT_EQ(client.bottom, 80 - GetSystemMetrics(SM_CYHSCROLL));
    Received size = only(WM_SIZE).back();
    EXPECT_EQ(size.wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(size.lParam), client.right);
    EXPECT_EQ(HIWORD(size.lParam), client.bottom);
}

TEST(Window, CreateFailsForUnknownClassMissingParentAndRefusal) {
    Fixture f;
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_CHILD, 0, 0, 1, 1, f.top, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowExW(0, childClass(), u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // Returning true with a value in *r answers the message in place of the default handling. An
    // answer of -1 to WM_CREATE makes CreateWindowExW give up and return null.
    handler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE) return false;
        *r = -1;
        return true;
    };
    EXPECT_EQ(CreateWindowExW(0, childClass(), u"", WS_CHILD, 0, 0, 1, 1, f.top, nullptr, nullptr, nullptr), nullptr);
    // The refused window existed long enough to get WM_CREATE, so it has to be torn down with
    // WM_DESTROY as well.
    ASSERT_FALSE(only(WM_DESTROY).empty());
}

TEST(Window, DestroySendsDestroyToParentThenChildrenAndInvalidatesHandles) {
    Fixture f;
    HWND child = CreateWindowExW(0, childClass(), u"", WS_CHILD, 0, 0, 10, 10, f.view, nullptr, nullptr, nullptr);
    received().clear();
    ASSERT_TRUE(DestroyWindow(f.view));
    std::vector<Received> destroys = only(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0].hwnd, f.view);
    EXPECT_EQ(destroys[1].hwnd, child);
    EXPECT_FALSE(IsWindow(f.view));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(f.view));
    // A dead handle is harmless everywhere.
    EXPECT_EQ(SendMessageW(f.view, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(f.view, WM_USER, 0, 0));
    EXPECT_EQ(GetWindowLongPtrW(f.view, GWL_USERDATA), 0);
    RECT r;
    EXPECT_FALSE(GetClientRect(f.view, &r));
}

TEST(Window, DestroyFromInsideItsOwnProcedureIsSafe) {
    Fixture f;
    handler() = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        // The handle is already dead when this handler returns false, so the default handling that
        // follows runs for a window that no longer exists.
        if (m == WM_USER) DestroyWindow(h);
        return false;
    };
    SendMessageW(f.view, WM_USER, 0, 0);
    EXPECT_FALSE(IsWindow(f.view));
    // WM_CLOSE goes to DefWindowProcW, which destroys the window.
    SendMessageW(f.top, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(f.top));
}

TEST(Window, ClosingTheTopLevelWindowAsksThroughTheCloseCommand) {
    Fixture f;
    // close() is called on the Qt widget, yet the procedure sees what a Win32 close button would
    // cause: WM_SYSCOMMAND with SC_CLOSE, then WM_CLOSE, then WM_DESTROY.
    uilayer::frameWidget(f.top)->close();
    std::vector<UINT> order = messagesOf(f.top, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
    EXPECT_EQ(order, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(only(WM_SYSCOMMAND)[0].wParam, WPARAM(SC_CLOSE));
    EXPECT_FALSE(IsWindow(f.top));
}

TEST(Window, ClassWithItsOwnWidgetAndDestroyFromThatWidgetsHandler) {
    Fixture f;
    static QWidget* made = nullptr;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = u"UiTestContent";
    // Registration lasts beyond one run of the test, so a repeated run in the same process must
    // not register the class again.
    if (!uilayer::findClass(wc.lpszClassName))
        uilayer::registerClassWithContent(&wc, [](HWND, QWidget* client) { return made = new QWidget(client); });
    HWND w = CreateWindowExW(0, u"UiTestContent", u"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, f.top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(w));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->size(), QSize(60, 20));
    EXPECT_EQ(uilayer::handleFromWidget(made), w);
    MoveWindow(w, 0, 0, 80, 25, TRUE);
    EXPECT_EQ(made->size(), QSize(80, 25));
    // A window destroyed while one of its widgets handles an event goes at once; its widgets later.
    struct Closer : QObject {
        HWND window;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::User) DestroyWindow(window);
            // Passing the event on means the widget still has to receive it after its window is
            // gone, which is why the widget may not be deleted on the spot.
            return false;
        }
    } closer;
    closer.window = w;
    made->installEventFilter(&closer);
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(made, &user);
    EXPECT_FALSE(IsWindow(w));
    uilayer::pumpMessages();
}

TEST(Window, UserDataHoldsAPointer) {
    Fixture f;
    static int object;
    // The call returns the previous value, which is 0 for a new window. Going through LONG_PTR
    // keeps all bits of a 64-bit address.
    EXPECT_EQ(SetWindowLongPtrW(f.view, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrW(f.view, GWL_USERDATA)), &object);
    SetWindowLongW(f.view, GWL_USERDATA, -5);
    EXPECT_EQ(GetWindowLongW(f.view, GWL_USERDATA), -5);
    EXPECT_EQ(GetWindowLongPtrW(f.view, GWL_STYLE) & WS_CHILD, WS_CHILD);
}

TEST(Window, MoveWindowResizesAndSendsSize) {
    Fixture f;
    MoveWindow(f.view, 5, 6, 150, 70, TRUE);
    Received size = only(WM_SIZE).back();
    EXPECT_EQ(size.hwnd, f.view);
    EXPECT_EQ(LOWORD(size.lParam), 150);
    EXPECT_EQ(HIWORD(size.lParam), 70);
    RECT w, t;
    GetWindowRect(f.view, &w);
    GetWindowRect(f.top, &t);
    // GetWindowRect answers in screen coordinates, so the parent's corner is subtracted. Getting
    // exactly 5 and 6 also shows that no frame lies between the top-level window's corner and its
    // client area.
    EXPECT_EQ(w.left - t.left, 5);
    EXPECT_EQ(w.top - t.top, 6);
    EXPECT_EQ(w.right - w.left, 150);
    POINT p = {0, 0};
    ClientToScreen(f.view, &p);
    EXPECT_EQ(p.x, w.left);
    ScreenToClient(f.view, &p);
    EXPECT_EQ(p.x, 0);
    // The same size again sends nothing.
    received().clear();
    // The position does change, from 5, 6 to 0, 0, so this also shows that a pure move sends no
    // WM_SIZE.
    MoveWindow(f.view, 0, 0, 150, 70, FALSE);
    EXPECT_TRUE(only(WM_SIZE).empty());
}

TEST(Window, TextGoesThroughMessages) {
    Fixture f;
    EXPECT_TRUE(SetWindowTextW(f.top, u"[無題] - Pennaro"));
    WCHAR buffer[64];
    EXPECT_EQ(GetWindowTextW(f.top, buffer, 64), 14);
    EXPECT_EQ(std::u16string(buffer), u"[無題] - Pennaro");
    // The size counts the terminating null: 4 leaves room for three characters, and the return
    // value excludes the null. The full title is 14 characters long.
    EXPECT_EQ(GetWindowTextW(f.top, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"[無題");
    EXPECT_EQ(uilayer::frameWidget(f.top)->windowTitle(), QString::fromUtf16(u"[無題] - Pennaro"));
    EXPECT_FALSE(only(WM_SETTEXT).empty());
}

TEST(Window, RelationsAndVisibility) {
    Fixture f;
    EXPECT_EQ(GetParent(f.view), f.top);
    EXPECT_EQ(GetWindow(f.top, GW_CHILD), f.view);
    EXPECT_TRUE(IsChild(f.top, f.view));
    EXPECT_TRUE(IsWindowVisible(f.view));
    ShowWindow(f.view, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(f.view));
    RECT d;
    GetWindowRect(GetDesktopWindow(), &d);
    // The right edge equals the width because the desktop rectangle starts at 0.
    EXPECT_EQ(d.right, GetSystemMetrics(SM_CXSCREEN));
}

}  // namespace
