// Keyboard focus, mouse capture and the state of the keys.
#include <QWidget>

#include "platform/ui/caret.h"
#include "platform/ui/internal/input.h"
#include "platform/ui/internal/message_queue.h"
#include "platform/ui/internal/overlays.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

using namespace uilayer;

namespace {
// Holds the focus window, the capture window and a table of pressed keys, shared by the functions
// below. Focus changes from SetFocus and from the toolkit meet in moveFocus, which sends the focus
// messages. Stored handles may outlive their windows, so the getters check them again.
HWND gFocus = nullptr;
HWND gCapture = nullptr;
// Set while this code itself moves the toolkit's focus, so that focusFromToolkit ignores the
// resulting events and messages are not sent twice.
bool gMovingQtFocus = false;
bool gKeys[256] = {};

void giveQtFocus(HWND window) {
    Window* w = windowFromHandle(window);
    if (!w || !w->client) return;
    gMovingQtFocus = true;
    w->client->setFocus(Qt::OtherFocusReason);
    gMovingQtFocus = false;
}

HWND moveFocus(HWND window) {
    HWND old = gFocus;
    if (old == window) return old;
    // Stored before any message goes out, so GetFocus already gives the new window inside the
    // WM_KILLFOCUS handler.
    gFocus = window;
    if (windowFromHandle(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // That handler may have moved the focus again or destroyed the window; WM_SETFOCUS would then
    // be out of date.
    if (gFocus == window && windowFromHandle(window)) {
        caretRestartBlink();
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}
}  // namespace

namespace uilayer {

void setKeyDown(int vk, bool down) {
    if (vk >= 0 && vk < 256) gKeys[vk] = down;
}

void focusFromToolkit(HWND window, bool gained, Qt::FocusReason reason) {
    if (gMovingQtFocus || !windowFromHandle(window)) return;
    if (gained) {
        // A loss caused by a popup or the menu bar leaves gFocus unchanged, so no WM_KILLFOCUS is
        // sent for it.
        moveFocus(window);
    } else if (gFocus == window && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) {
        moveFocus(nullptr);
    }
}

void focusWindowDestroyed(HWND window) {
    if (gFocus == window) gFocus = nullptr;
    if (gCapture == window) gCapture = nullptr;
}

}  // namespace uilayer

HWND SetFocus(HWND window) {
    if (window && !windowFromHandle(window)) return nullptr;
    HWND old = gFocus;
    if (old == window) {
        if (window) giveQtFocus(window);
        return old;
    }
    if (window) {
        giveQtFocus(window);
    } else if (Window* o = windowFromHandle(old)) {
        gMovingQtFocus = true;
        o->client->clearFocus();
        gMovingQtFocus = false;
    }
    moveFocus(window);
    return old;
}

HWND GetFocus() { return windowFromHandle(gFocus) ? gFocus : nullptr; }

HWND SetCapture(HWND window) {
    HWND old = gCapture;
    if (windowFromHandle(window)) gCapture = window;
    return windowFromHandle(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
    gCapture = nullptr;
    return TRUE;
}

HWND GetCapture() { return windowFromHandle(gCapture) ? gCapture : nullptr; }

// Modifiers and mouse buttons come from the current input state, with left and right variants not
// told apart; other keys come from gKeys. A pressed key gives -32768, only the high bit set, so a
// test for a negative value works.
SHORT GetKeyState(int virtualKey) {
    unsigned s = currentInputState();
    bool down;
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: down = (s & InputShift) != 0; break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: down = (s & InputControl) != 0; break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: down = (s & InputAlt) != 0; break;
    case VK_LBUTTON: down = (s & InputLButton) != 0; break;
    case VK_RBUTTON: down = (s & InputRButton) != 0; break;
    case VK_MBUTTON: down = (s & InputMButton) != 0; break;
    default: down = virtualKey >= 0 && virtualKey < 256 && gKeys[virtualKey]; break;
    }
    return down ? SHORT(int16_t(0x8000 - 0x10000)) : SHORT(0);
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }
