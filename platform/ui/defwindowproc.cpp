// The default handling of messages.
#include <QAction>
#include <QMenuBar>

#include "platform/ui/gdi.h"
#include "platform/ui/internal/window_object.h"
#include "platform/ui/scrollbar.h"

namespace uilayer {
LRESULT defaultText(Window* w, UINT message, WPARAM wParam, LPARAM lParam);  // window.cpp
}

using namespace uilayer;

namespace {

const int kWheelLines = 3;

// Wheel rotation not yet turned into whole notches, per direction (one wheel for the program).
int gWheelRest[2] = {0, 0};

HWND topLevelOf(HWND window) {
    Window* w = windowFromHandle(window);
    while (w && w->parent) {
        Window* p = windowFromHandle(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

LRESULT wheel(HWND window, Window* w, bool horizontalWheel, WPARAM wParam, LPARAM lParam) {
    bool shift = (LOWORD(wParam) & MK_SHIFT) != 0;
    bool horizontal = horizontalWheel || shift;
    DWORD needed = horizontal ? WS_HSCROLL : WS_VSCROLL;
    if (!(w->style & needed)) {
        if (w->parent) return SendMessageW(w->parent, horizontalWheel ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    }
    int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Vertical wheel: rotation away from the user scrolls up; with Shift it scrolls left.
    // Horizontal wheel: tilting right scrolls right.
    int toward = horizontalWheel ? delta : -delta;
    int& rest = gWheelRest[horizontal ? 1 : 0];
    rest += toward;
    int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    UINT message = horizontal ? WM_HSCROLL : WM_VSCROLL;
    WORD request = notches > 0 ? WORD(SB_LINEDOWN) : WORD(SB_LINEUP);
    int lines = (notches < 0 ? -notches : notches) * kWheelLines;
    for (int i = 0; i < lines && IsWindow(window); ++i) SendMessageW(window, message, MAKEWPARAM(request, 0), 0);
    return 0;
}

void sendCompositionResult(HWND window, Window* w) {
    QString result = w->ime.result;
    for (int i = 0; i < result.size() && IsWindow(window); ++i)
        SendMessageW(window, WM_IME_CHAR, WPARAM(result.at(i).unicode()), 1);
}

const LPARAM kKeyboardPoint = LPARAM(-1);

// Whether a menu text marks `key` as its mnemonic (the character after a single &), in either case.
bool hasMnemonic(const QString& text, QChar key) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper() == key.toUpper();
    }
    return false;
}

// The keyboard's way into the menu bar: the menu whose mnemonic is `key` drops down, or with no key
// its first menu that can be chosen.
void openMenuBar(Window* w, WCHAR key) {
    auto* bar = qobject_cast<QMenuBar*>(w->menuBar);
    if (!bar || !bar->isVisible()) return;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && (!key || hasMnemonic(a->text(), QChar(key)))) {
            bar->setActiveAction(a);
            return;
        }
}

}  // namespace

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowFromHandle(window);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageW(window, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(window, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(window, SW_RESTORE); return 0;
        case SC_KEYMENU: openMenuBar(w, static_cast<WCHAR>(lParam)); return 0;
        default: return 0;
        }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return defaultText(w, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(window, &ps)) EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls ? w->cls->wc.hbrBackground : nullptr;
        if (!brush) return 0;
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_MOUSEWHEEL: return wheel(window, w, false, wParam, lParam);
    case WM_MOUSEHWHEEL: return wheel(window, w, true, wParam, lParam);
    case WM_RBUTTONUP: {
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &p);
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        if (w->parent) return SendMessageW(w->parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS) SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), kKeyboardPoint);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), kKeyboardPoint);
        } else if (wParam == VK_F4 && GetKeyState(VK_MENU) < 0) {
            HWND top = topLevelOf(window);
            if (top) PostMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0 &&
                   ((wParam >= 'A' && wParam <= 'Z') || (wParam >= '0' && wParam <= '9'))) {
            // Alt with a letter or digit: the menu of the top-level window with that mnemonic.
            HWND top = topLevelOf(window);
            if (top) SendMessageW(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        }
        return 0;
    case WM_SYSKEYUP:
        // F10 alone: the menu of the top-level window (Shift+F10 asked for a context menu on its press).
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
            HWND top = topLevelOf(window);
            if (top) SendMessageW(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != window && !IsChild(window, focus)) SetFocus(window);
        }
        return 0;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) sendCompositionResult(window, w);
        return 0;
    case WM_IME_CHAR: SendMessageW(window, WM_CHAR, wParam, lParam); return 0;
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    default: return 0;
    }
}
