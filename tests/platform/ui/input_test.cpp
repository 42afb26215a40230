// Input as the window procedure sees it: keys (posted, translated to characters), the mouse, the wheel,
// context-menu requests and the keyboard focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// Passing false for release leaves out the key-up, so that only key-downs and their characters are
// queued.
void key(QWidget* w, int qtKey, Qt::KeyboardModifiers m, const QString& text, bool release = true) {
    QKeyEvent press(QEvent::KeyPress, qtKey, m, text);
    QCoreApplication::sendEvent(w, &press);
    if (release) {
        QKeyEvent up(QEvent::KeyRelease, qtKey, m, text);
        QCoreApplication::sendEvent(w, &up);
    }
}

// The button argument is the one that changed and buttons are those held after the event, so a
// release passes NoButton for the latter.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers m = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, m);
    QCoreApplication::sendEvent(w, &e);
}

// The character codes in order of arrival; a character outside the basic plane takes two entries.
std::vector<WPARAM> chars() {
    std::vector<WPARAM> out;
    for (const Received& r : only(WM_CHAR)) out.push_back(r.wParam);
    return out;
}

TEST(Keyboard, KeysArePostedAndTranslatedIntoCharacters) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        WPARAM vk;
        std::vector<WPARAM> chars;
    };
    // The virtual key comes from the key, the characters mostly from the text. Control with a
    // plain "z" must still give the control code, 0x5A - 0x40 = 0x1A. Delete yields no character
    // although the toolkit supplies one. The emoji has no key of its own, so it travels as key
    // 0xFF and arrives as its two surrogates, 0xD83D and 0xDE00.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'A', {'a'}},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A', {'A'}},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 'A', {0x01}},
        {Qt::Key_Z, Qt::ControlModifier, "z", 'Z', {0x1A}},  // a platform that gives the plain letter
        {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, {0x0D}},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", VK_RETURN, {0x0D}},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", VK_BACK, {0x08}},
        {Qt::Key_Tab, Qt::NoModifier, "\t", VK_TAB, {0x09}},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, {0x1B}},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", VK_DELETE, {}},
        {Qt::Key_Left, Qt::NoModifier, "", VK_LEFT, {}},
        {Qt::Key_PageDown, Qt::ShiftModifier, "", VK_NEXT, {}},
        {Qt::Key_F7, Qt::NoModifier, "", VK_F7, {}},
        {Qt::Key_5, Qt::KeypadModifier, "5", VK_NUMPAD5, {'5'}},
        {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(u"\U0001F600"), 0xFF, {0xD83D, 0xDE00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        // A new window for each case keeps keys and recorded messages from carrying over.
        Fixture f;
        SetFocus(f.view);
        received().clear();
        key(f.client(), c.qtKey, c.modifiers, c.text);
        EXPECT_TRUE(only(WM_KEYDOWN).empty());  // posted, not sent
        // Retrieving the posted keys is also what translates them, so characters exist only after
        // this call.
        uilayer::pumpMessages();
        std::vector<Received> downs = only(WM_KEYDOWN);
        // One key-down even where the text makes two characters.
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, f.view);
        EXPECT_EQ(downs[0].wParam, c.vk);
        EXPECT_EQ(only(WM_KEYUP).size(), 1u);
        EXPECT_EQ(chars(), c.chars);
    }
}

TEST(Keyboard, CharactersComeRightAfterTheirKeyAndShiftIsDownDuringIt) {
    Fixture f;
    SHORT shiftDuringKey = 0;
    // Returning false lets the default handling go on; the handler only takes a sample of the
    // Shift state.
    handler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_KEYDOWN) shiftDuringKey = GetKeyState(VK_SHIFT);
        return false;
    };
    // Both keys are queued before either is retrieved. The character of 'B' must still come ahead
    // of the key-down of 'C', and Shift must be reported as it was for each message rather than as
    // it was last pressed.
    key(f.client(), Qt::Key_B, Qt::ShiftModifier, "B", false);
    key(f.client(), Qt::Key_C, Qt::NoModifier, "c", false);
    uilayer::pumpMessages();
    std::vector<UINT> order = messagesOf(f.view, {WM_KEYDOWN, WM_CHAR});
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], UINT(WM_CHAR));
    EXPECT_EQ(chars(), (std::vector<WPARAM>{'B', 'c'}));
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);  // as of the last message: 'c' without Shift
    handler() = nullptr;
    // The sample taken at 'B' was overwritten at 'c', so a single shifted key is sent to see Shift
    // held. Nothing is dispatched until the pump below, so the handler can be set after the key.
    key(f.client(), Qt::Key_Right, Qt::ShiftModifier, "", false);
    handler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_KEYDOWN) shiftDuringKey = GetKeyState(VK_SHIFT);
        return false;
    };
    uilayer::pumpMessages();
    // The high bit of the key state means the key is down.
    EXPECT_TRUE(shiftDuringKey & 0x8000);
}

TEST(Keyboard, AltCombinationsAreSystemKeysAndAutoRepeatHasNoKeyUp) {
    Fixture f;
    key(f.client(), Qt::Key_F, Qt::AltModifier, "f");
    // The last argument marks the event as auto-repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", true);
    QCoreApplication::sendEvent(f.client(), &repeat);
    // The toolkit wraps each repeat in a release and a press, while a Windows program expects
    // repeated key-downs and one key-up at the end. The repeated release therefore has to be
    // swallowed.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x", true);
    QCoreApplication::sendEvent(f.client(), &repeatUp);
    uilayer::pumpMessages();
    ASSERT_EQ(only(WM_SYSKEYDOWN).size(), 1u);
    EXPECT_EQ(only(WM_SYSKEYDOWN)[0].wParam, WPARAM('F'));
    EXPECT_EQ(only(WM_SYSCHAR).size(), 1u);
    // Only X counts here, because F with Alt went out as a system key.
    ASSERT_EQ(only(WM_KEYDOWN).size(), 1u);
    EXPECT_TRUE(only(WM_KEYDOWN)[0].lParam & (1 << 30));  // previous key state: down
    EXPECT_TRUE(only(WM_KEYUP).empty());
}

TEST(Mouse, ButtonsAndMovesInClientCoordinatesWithShift) {
    Fixture f;
    QWidget* c = f.client();
    mouse(c, QEvent::MouseButtonPress, {11, 7}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    // A drag past the left edge gives a negative x. It has to be read with sign extension: -9 is
    // stored as 65527 in the low word, which is what LOWORD would return.
    mouse(c, QEvent::MouseMove, {-9, 30}, Qt::NoButton, Qt::LeftButton);
    mouse(c, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
    uilayer::pumpMessages();
    std::vector<Received> downs = only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(LOWORD(downs[0].lParam), 11);
    EXPECT_EQ(HIWORD(downs[0].lParam), 7);
    EXPECT_EQ(downs[0].wParam & (MK_SHIFT | MK_LBUTTON), WPARAM(MK_SHIFT | MK_LBUTTON));
    std::vector<Received> moves = only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -9);
    // Shift was held for the press but not for the move, so the flags must come from each event
    // and not from the one before.
    EXPECT_EQ(moves[0].wParam & MK_SHIFT, WPARAM(0));
    ASSERT_EQ(only(WM_LBUTTONUP).size(), 1u);
}

TEST(Mouse, SecondPressIsADoubleClickOnlyForClassesThatAskForIt) {
    struct Case {
        bool classDoubleClicks;
        UINT second;
    };
    // The same five toolkit events go to a class that asks for double clicks and to one that does
    // not.
    for (const Case& c : {Case{true, WM_LBUTTONDBLCLK}, Case{false, WM_LBUTTONDOWN}}) {
        Fixture f(0, 200, 100, c.classDoubleClicks ? childClass() : plainChildClass());
        QWidget* w = f.client();
        // The toolkit's order: press, release, press, double click, release.
        mouse(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
        mouse(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
        uilayer::pumpMessages();
        std::vector<UINT> order = messagesOf(f.view, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
        // The toolkit reports the second press twice, as a press and as a double click, but the
        // window may see it only once: five events make four messages.
        EXPECT_EQ(order, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP}));
    }
}

TEST(Mouse, WheelScrollsThreeLinesPerNotchThroughTheScrollBarMessages) {
    struct Case {
        DWORD style;
        int delta;
        Qt::KeyboardModifiers modifiers;
        UINT message;
        WORD request;
        size_t count;
    };
    // A notch is 120 units and scrolls three lines: -120 gives 3 requests down, 240 gives 6 up.
    // Shift turns the scrolling sideways although the wheel's delta stays vertical. Half a notch
    // sends nothing yet, and without scroll bars there are no scroll requests at all.
    const Case cases[] = {
        {WS_VSCROLL | WS_HSCROLL, -120, Qt::NoModifier, WM_VSCROLL, SB_LINEDOWN, 3},
        {WS_VSCROLL | WS_HSCROLL, 240, Qt::NoModifier, WM_VSCROLL, SB_LINEUP, 6},
        {WS_VSCROLL | WS_HSCROLL, -120, Qt::ShiftModifier, WM_HSCROLL, SB_LINERIGHT, 3},
        {WS_VSCROLL | WS_HSCROLL, 60, Qt::NoModifier, WM_VSCROLL, SB_LINEUP, 0},  // half a notch
        {0, -120, Qt::NoModifier, WM_VSCROLL, SB_LINEDOWN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        Fixture f(c.style);
        // The empty point is the pixel delta; the rotation is carried by the angle delta alone.
        QWheelEvent e(QPointF(5, 5), QPointF(f.client()->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, c.delta),
                      Qt::NoButton, c.modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.client(), &e);
        uilayer::pumpMessages();
        std::vector<Received> scrolls = only(c.message);
        EXPECT_EQ(scrolls.size(), c.count);
        for (const Received& r : scrolls) EXPECT_EQ(LOWORD(r.wParam), c.request);
        // The wheel message itself still reaches a window that has no scroll bars.
        if (c.style == 0) {
            EXPECT_FALSE(only(WM_MOUSEWHEEL).empty());
        }
        // The other half of a notch completes it.
        if (c.delta == 60) {
            QCoreApplication::sendEvent(f.client(), &e);
            uilayer::pumpMessages();
            // 60 + 60 completes one notch. The first half recorded no scroll message, so the three
            // counted here all come from the second.
            EXPECT_EQ(only(c.message).size(), 3u);
        }
    }
}

TEST(Mouse, RightClickAndMenuKeysAskTheParentForAContextMenu) {
    Fixture f;
    mouse(f.client(), QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton);
    mouse(f.client(), QEvent::MouseButtonRelease, {10, 20}, Qt::RightButton, Qt::NoButton);
    uilayer::pumpMessages();
    std::vector<Received> menus = only(WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 2u);  // the view's default handling passes it on to the parent
    EXPECT_EQ(menus[0].hwnd, f.view);
    EXPECT_EQ(menus[1].hwnd, f.top);
    // The parent's message still names the view that was clicked, not the window it was sent to.
    EXPECT_EQ(menus[1].wParam, reinterpret_cast<WPARAM>(f.view));
    // The mouse was given in client coordinates, but the message carries screen coordinates.
    POINT p = {10, 20};
    ClientToScreen(f.view, &p);
    EXPECT_EQ(GET_X_LPARAM(menus[1].lParam), p.x);
    EXPECT_EQ(GET_Y_LPARAM(menus[1].lParam), p.y);

    for (auto [qtKey, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        // Clears the messages of the previous request, so that the count of two below belongs to
        // this key alone.
        received().clear();
        key(f.client(), qtKey, modifiers, "");
        uilayer::pumpMessages();
        std::vector<Received> k = only(WM_CONTEXTMENU);
        ASSERT_EQ(k.size(), 2u);
        // A request from the keyboard has no mouse position, which is told by -1 in the whole
        // lParam; each coordinate then reads as -1 too.
        EXPECT_EQ(k[1].lParam, LPARAM(-1));
        EXPECT_EQ(GET_X_LPARAM(k[1].lParam), -1);
    }
}

TEST(Focus, SetFocusSendsKillThenSetAndCaptureIsTracked) {
    Fixture f;
    HWND other = CreateWindowExW(0, childClass(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, f.top, nullptr, nullptr, nullptr);
    SetFocus(f.view);
    // Leaves only the messages of the focus change below, so they can be checked by position.
    received().clear();
    // The return value is the window that had the focus before.
    EXPECT_EQ(SetFocus(other), f.view);
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].message, UINT(WM_KILLFOCUS));
    EXPECT_EQ(received()[0].hwnd, f.view);
    EXPECT_EQ(received()[1].message, UINT(WM_SETFOCUS));
    // The window gaining the focus is told which one lost it.
    EXPECT_EQ(received()[1].wParam, reinterpret_cast<WPARAM>(f.view));
    EXPECT_EQ(GetFocus(), other);
    // A widget has the toolkit's focus only while its top-level window is active, and not every
    // test environment activates windows; the second half of the condition allows for that.
    EXPECT_TRUE(uilayer::clientWidget(other)->hasFocus() || !uilayer::frameWidget(f.top)->isActiveWindow());
    DestroyWindow(other);
    // Destroying the focused window leaves no window with the focus; it does not go back to the
    // view.
    EXPECT_EQ(GetFocus(), nullptr);

    SetCapture(f.view);
    EXPECT_EQ(GetCapture(), f.view);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
