// Device contexts, fonts, brushes, windows and icons: a released, deleted, destroyed or made-up handle,
// or a handle of another kind, is refused by every call that takes one, and never read as memory (the
// suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/internal/icon.h"
#include "tests/platform/core/made_up_handles.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

void* value(uintptr_t v) { return reinterpret_cast<void*>(v); }

struct HandleCall {
    const char* name;
    std::function<bool(void*)> refuses;
};

// Every call taking a device context, each as a check that it refuses `h`.
std::vector<HandleCall> dcCalls(HWND window) {
    return {
        {"GetTextMetricsW", [](void* h) {
             TEXTMETRICW tm;
             return !GetTextMetricsW(static_cast<HDC>(h), &tm);
         }},
        {"GetTextExtentPoint32W", [](void* h) {
             SIZE size;
             return !GetTextExtentPoint32W(static_cast<HDC>(h), u"あ", 1, &size);
         }},
        {"SetTextColor", [](void* h) { return SetTextColor(static_cast<HDC>(h), RGB(1, 2, 3)) == CLR_INVALID; }},
        {"SetBkColor", [](void* h) { return SetBkColor(static_cast<HDC>(h), RGB(1, 2, 3)) == CLR_INVALID; }},
        {"SetBkMode", [](void* h) { return SetBkMode(static_cast<HDC>(h), TRANSPARENT) == 0; }},
        {"DrawTextW", [](void* h) {
             RECT r = {0, 0, 50, 20};
             return DrawTextW(static_cast<HDC>(h), u"abc", 3, &r, DT_LEFT) == 0;
         }},
        {"ExtTextOutW", [](void* h) { return !ExtTextOutW(static_cast<HDC>(h), 0, 0, 0, nullptr, u"abc", 3, nullptr); }},
        {"PatBlt", [](void* h) { return !PatBlt(static_cast<HDC>(h), 0, 0, 5, 5, PATCOPY); }},
        {"FillRect", [](void* h) {
             RECT r = {0, 0, 5, 5};
             return FillRect(static_cast<HDC>(h), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))) == 0;
         }},
        {"SelectObject", [](void* h) { return SelectObject(static_cast<HDC>(h), GetStockObject(BLACK_BRUSH)) == nullptr; }},
        {"ReleaseDC", [window](void* h) { return ReleaseDC(window, static_cast<HDC>(h)) == 0; }},
        {"EndPaint", [window](void* h) {
             PAINTSTRUCT ps = {};
             ps.hdc = static_cast<HDC>(h);
             return !EndPaint(window, &ps);
         }},
    };
}

// Every call taking a font or a brush, on a live device context.
std::vector<HandleCall> objectCalls(HDC dc) {
    return {
        {"DeleteObject", [](void* h) { return !DeleteObject(h); }},
        {"GetObjectW", [](void* h) {
             LOGFONTW lf;
             return GetObjectW(h, sizeof lf, &lf) == 0 && GetObjectW(h, 0, nullptr) == 0;
         }},
        {"SelectObject", [dc](void* h) { return SelectObject(dc, h) == nullptr; }},
        {"iconFromHandle", [](void* h) {
             QIcon icon;
             return !iconFromHandle(static_cast<HICON>(h), &icon);
         }},
    };
}

std::vector<HandleCall> windowCalls() {
    return {
        {"IsWindow", [](void* h) { return !IsWindow(static_cast<HWND>(h)); }},
        {"GetDC", [](void* h) { return GetDC(static_cast<HWND>(h)) == nullptr; }},
        {"InvalidateRect", [](void* h) { return !InvalidateRect(static_cast<HWND>(h), nullptr, TRUE); }},
        {"DestroyWindow", [](void* h) { return !DestroyWindow(static_cast<HWND>(h)); }},
    };
}

LOGFONTW someFont() {
    LOGFONTW lf = {};
    lf.lfHeight = -14;
    return lf;
}

// A window with a device context, a font and a brush, all live; the font is selected at the end, to
// show the objects still work as themselves.
struct LiveObjects : Fixture {
    LOGFONTW lf = someFont();
    HDC dc = GetDC(view);
    HFONT font = CreateFontIndirectW(&lf);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    ~LiveObjects() {
        EXPECT_NE(SelectObject(dc, font), nullptr);
        EXPECT_NE(SelectObject(dc, brush), nullptr);
        EXPECT_EQ(ReleaseDC(view, dc), 1);
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_TRUE(IsWindow(view));
    }
};

void expectRefusedByAll(const std::vector<HandleCall>& calls, void* h) {
    for (const HandleCall& call : calls) EXPECT_TRUE(call.refuses(h)) << call.name << " " << h;
}

TEST(Handles, ReleasedDeletedAndDestroyedHandlesAreRefused) {
    Fixture f;
    LOGFONTW lf = someFont();
    HDC released = GetDC(f.view);
    ASSERT_NE(released, nullptr);
    ASSERT_EQ(ReleaseDC(f.view, released), 1);
    HFONT font = CreateFontIndirectW(&lf);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    ASSERT_TRUE(DeleteObject(font));
    ASSERT_TRUE(DeleteObject(brush));
    HWND gone = CreateWindowExW(0, childClass(), u"", WS_CHILD, 0, 0, 10, 10, f.top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));

    HDC dc = GetDC(f.view);
    expectRefusedByAll(dcCalls(f.view), released);
    expectRefusedByAll(objectCalls(dc), font);
    expectRefusedByAll(objectCalls(dc), brush);
    expectRefusedByAll(windowCalls(), gone);
    EXPECT_EQ(ReleaseDC(f.view, dc), 1);
}

TEST(Handles, AHandleOfAnotherKindIsRefused) {
    LiveObjects o;
    for (void* other : std::vector<void*>{o.view, o.font, o.brush}) expectRefusedByAll(dcCalls(o.view), other);
    for (void* other : std::vector<void*>{o.view, o.dc}) expectRefusedByAll(objectCalls(o.dc), other);
    for (void* other : std::vector<void*>{o.dc, o.font, o.brush}) expectRefusedByAll(windowCalls(), other);
}

// Values near live handles and arbitrary ones: each is refused by every call.
TEST(Handles, MadeUpValuesAreRefused) {
    LiveObjects o;
    std::vector<uintptr_t> live;
    for (void* h : std::vector<void*>{o.dc, o.font, o.brush, o.view, o.top}) live.push_back(reinterpret_cast<uintptr_t>(h));
    std::vector<HandleCall> calls = dcCalls(o.view), objects = objectCalls(o.dc), windows = windowCalls();
    for (uintptr_t v : handletest::madeUpValues(live, 300)) {
        expectRefusedByAll(calls, value(v));
        if (v != 0) expectRefusedByAll(windows, value(v));  // a null window is the screen
        // A small value may be a system colour brush; it is no object either.
        expectRefusedByAll(objects, value(v));
    }
}

}  // namespace
