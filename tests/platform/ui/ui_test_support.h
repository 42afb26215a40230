// Windows for the window-layer tests: a class whose procedure records every message it gets and can be
// given a handler for one test.
#pragma once

#include <cstdlib>
#include <functional>
#include <vector>

#include <QWidget>

#include "platform/ui/internal/message_queue.h"
#include "platform/ui/internal/window_object.h"
#include "platform/ui/ui.h"

namespace uitest {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Received>& received() {
    static std::vector<Received> list;
    return list;
}

// Runs for each message before the default handling; returns true when it handled the message
// (its result in *result).
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Handler& handler() {
    static Handler h;
    return h;
}

inline LRESULT CALLBACK recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    received().push_back(Received{hwnd, msg, wParam, lParam});
    LRESULT result = 0;
    if (handler() && handler()(hwnd, msg, wParam, lParam, &result)) return result;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

inline void registerClass(LPCWSTR name, UINT style) {
    if (uilayer::findClass(name)) return;
    WNDCLASSW wc = {};
    wc.style = style;
    wc.lpfnWndProc = recordingProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

// "UiTestTop": top-level; "UiTestChild": CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, no background brush.
inline LPCWSTR topClass() {
    registerClass(u"UiTestTop", 0);
    return u"UiTestTop";
}
inline LPCWSTR childClass() {
    registerClass(u"UiTestChild", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    return u"UiTestChild";
}
inline LPCWSTR plainChildClass() {
    registerClass(u"UiTestPlainChild", 0);
    return u"UiTestPlainChild";
}

inline std::vector<UINT> messagesOf(HWND hwnd, std::initializer_list<UINT> wanted) {
    std::vector<UINT> out;
    for (const Received& r : received()) {
        if (r.hwnd != hwnd) continue;
        for (UINT w : wanted)
            if (r.message == w) out.push_back(r.message);
    }
    return out;
}

inline std::vector<Received> only(UINT message) {
    std::vector<Received> out;
    for (const Received& r : received())
        if (r.message == message) out.push_back(r);
    return out;
}

// A top-level window with a child view (WS_CHILD | WS_VISIBLE and the given extra style) of the given
// client size; both destroyed at the end of the test.
class Fixture {
public:
    explicit Fixture(DWORD childStyle = 0, int width = 200, int height = 100, LPCWSTR cls = nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        uilayer::ensureApplication();
        uilayer::pumpMessages();
        handler() = nullptr;
        top = CreateWindowExW(0, topClass(), u"top", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(top, SW_SHOW);
        view = CreateWindowExW(0, cls ? cls : childClass(), u"view", WS_CHILD | WS_VISIBLE | childStyle, 0, 0, width, height,
                               top, nullptr, nullptr, nullptr);
        uilayer::pumpMessages();
        received().clear();
    }
    ~Fixture() {
        handler() = nullptr;
        DestroyWindow(top);
        uilayer::pumpMessages();
        received().clear();
    }
    QWidget* client() const { return uilayer::clientWidget(view); }
    HWND top;
    HWND view;
};

}  // namespace uitest
