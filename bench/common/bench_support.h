// What the benchmarks share: the clock, the eight kinds of lines their documents are made of, and an
// owner window for a view that takes no notice of what the view tells it.
#pragma once

#include <chrono>

#include "platform/ui/ui.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Mixed Japanese and ASCII lines of about 58 bytes each in code page 932.
inline const char16_t* const sampleLines[8] = {
    u"第一章　吾輩は猫である。名前はまだ無い。 The cat, chapter 1",
    u"int main(void) { return 0; } // 日本語のコメントです。",
    u"東京都千代田区 1-2-3 TEL: 03-1234-5678　営業時間 9:00-18:00",
    u"The quick brown fox jumps over the lazy dog. 速い茶色の狐",
    u"\tタブで始まる行：インデントされた本文のテキストです。",
    u"ｶﾀｶﾅ(半角) と カタカナ(全角) が混ざった行 mixed width text",
    u"「こんにちは」と彼は言った。\"Hello,\" he said, smiling.",
    u"価格：￥1,980（税込）　数量：12個　合計：￥23,760 total",
};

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
