// Windows for the shell tests: a top-level window class whose procedure records what it gets.
#pragma once

#include <vector>

#include "platform/ui/ui.h"
#include "ui_test_support.h"

namespace shelltest {

// Every WM_COMMAND, WM_SYSCOMMAND, WM_KEYDOWN and WM_CHAR a recording window got, in order, in the
// window tests' own list.
using uitest::Received;
using uitest::received;

inline LRESULT CALLBACK recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_KEYDOWN || msg == WM_CHAR)
        received().push_back(Received{hwnd, msg, wParam, lParam});
    if (msg == WM_COMMAND) return 0;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

inline LPCWSTR recordingClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = recordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = u"Shell Test Window";
        registered = RegisterClassW(&wc) != 0;
    }
    return u"Shell Test Window";
}

inline HWND makeTopLevel(int x = 100, int y = 80, int width = 400, int height = 300) {
    return CreateWindowExW(0, recordingClass(), u"test", WS_OVERLAPPED, x, y, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

inline HWND makeChild(HWND parent, int id) {
    return CreateWindowExW(0, recordingClass(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Dispatches every queued message.
inline void dispatchQueued() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline int commandsReceived(HWND hwnd, WORD id) {
    int n = 0;
    for (const Received& r : received())
        if (r.hwnd == hwnd && r.message == WM_COMMAND && LOWORD(r.wParam) == id) ++n;
    return n;
}

}  // namespace shelltest
