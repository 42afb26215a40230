// What the benchmarks of the view share: sample_text.h, and an owner window for a view that takes no
// notice of what the view tells it.
#pragma once

#include "bench/common/sample_text.h"
#include "platform/ui/ui.h"

namespace bench {

// The view's messages to its owner (1400 and on) are answered with 0.
inline LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= 1400 && message < 1500) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window of the class `className` (registered here) with ownerProc, for a view's owner.
inline HWND makeOwner(LPCWSTR className) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, u"bench", WS_OVERLAPPED, 0, 0, 1400, 900, nullptr, nullptr, nullptr, nullptr);
}

// Sizes a window with scroll bars so that its client area is width x height.
inline void sizeClient(HWND window, int width, int height) {
    MoveWindow(window, 0, 0, width + GetSystemMetrics(SM_CXVSCROLL), height + GetSystemMetrics(SM_CYHSCROLL), TRUE);
}

}  // namespace bench
