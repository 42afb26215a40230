#include "ViewFixture.h"
#include "view/ViewWindow.h"

namespace {

class MouseTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        load({u"漢ab", u"abcdef", u"xy"});
    }
    void send(UINT message, int x, int y, WPARAM keys = 0) {
        SendMessageW(view.hwnd, message, keys, MAKELPARAM(x, y));
    }
};

TEST_F(MouseTest, ClickGoesToTheNearerBoundary) {
    struct Case { int x, y; WPARAM keys; TextPos caret, anchor; } cases[] = {
        {11, 14, 0, P(2, 1), P(2, 1)},        // (11 + 3) / 7 = 2
        {10, 14, 0, P(1, 1), P(1, 1)},        // (10 + 3) / 7 = 1
        {3, 0, 0, P(0, 0), P(0, 0)},          // first cell of a double-width character
        {10, 0, 0, P(0, 0), P(0, 0)},         // middle of its second cell: before it
        {11, 0, 0, P(2, 0), P(2, 0)},         // right half of its second cell: after it
        {100, 14, 0, P(6, 1), P(6, 1)},       // right of the end: the end
        {14, 130, 0, P(2, 2), P(2, 2)},       // below the last line: the last line
        {7, 0, MK_SHIFT, P(0, 0), P(2, 2)},   // Shift extends from the anchor
        {21, 0, 0, P(3, 0), P(3, 0)},         // a plain click collapses
    };
    for (const auto& c : cases) {
        send(WM_LBUTTONDOWN, c.x, c.y, c.keys);
        EXPECT_TRUE(dragging);
        EXPECT_EQ(GetCapture(), view.hwnd);
        send(WM_LBUTTONUP, c.x, c.y);
        EXPECT_FALSE(dragging);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(view.caretPos, c.caret) << c.x << "," << c.y;
        EXPECT_EQ(view.anchorPos, c.anchor) << c.x << "," << c.y;
        EXPECT_EQ(takeCodes(), std::vector<UINT>{UM_CARETMOVED});
    }
}

TEST_F(MouseTest, DragExtends) {
    struct Case { int x, y; TextPos caret; } cases[] = {
        {35, 14, P(5, 1)},
        {-9, 14, P(0, 1)},     // (-9 + 3) / 7 is 0, truncating toward zero
        {-10, 14, P(4, 0)},    // -1: the end of the line before the pointer's line
        {-10, 0, P(0, 0)},     // on the first line: column 0
        {14, -20, P(2, 0)},    // above the window: line -1 gives the first line
        {7, 200, P(1, 2)},     // below it: the last line
    };
    send(WM_LBUTTONDOWN, 14, 14);
    ASSERT_EQ(view.caretPos, P(2, 1));
    for (const auto& c : cases) {
        send(WM_MOUSEMOVE, c.x, c.y);
        EXPECT_EQ(view.caretPos, c.caret) << c.x << "," << c.y;
        EXPECT_EQ(view.anchorPos, P(2, 1));
    }
    send(WM_LBUTTONUP, 0, 0);
    messages.clear();
    // Once lifted, moving does nothing.
    send(WM_MOUSEMOVE, 35, 14);
    EXPECT_EQ(view.caretPos, P(1, 2));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MouseTest, DragBeyondTheBottomScrollsOnlyAsMovesArrive) {
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    view.reset();
    for (int i = 0; i < 40; ++i) {
        TextLine* line = TextLine::create();
        line->insertChars(0, u"abc", 3, 4);
        if (last) last->linkAfter(line); else first = line;
        last = line;
    }
    view.attachLines(first);
    send(WM_LBUTTONDOWN, 0, 0);
    send(WM_MOUSEMOVE, 0, 150);   // row 10, one below the page
    EXPECT_EQ(view.caretPos, P(0, 10));
    EXPECT_EQ(view.scrollLine, 1);
    send(WM_MOUSEMOVE, 0, 150);   // the same point again: one row further in the document
    EXPECT_EQ(view.caretPos, P(0, 11));
    EXPECT_EQ(view.scrollLine, 2);
    send(WM_LBUTTONUP, 0, 150);
    EXPECT_EQ(view.anchorPos, P(0, 0));
}

TEST_F(MouseTest, ContextMenuGoesToTheOwner) {
    place(2, 1, 2, 1);
    POINT caret = {14, 14};
    ClientToScreen(view.hwnd, &caret);
    struct Case { LPARAM lParam; LPARAM sent; } cases[] = {
        {MAKELPARAM(100, 50), MAKELPARAM(100, 50)},
        {-1, MAKELPARAM(caret.x, caret.y)},
        {MAKELPARAM(-1, -1), MAKELPARAM(caret.x, caret.y)},  // the keyboard's point, not sign-extended
        {MAKELPARAM(-1, 50), MAKELPARAM(-1, 50)},
    };
    for (const auto& c : cases) {
        SendMessageW(view.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.hwnd), c.lParam);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, (UINT)UM_POPUPMENU);
        EXPECT_EQ(messages[0].lParam, c.sent);
        messages.clear();
    }
}

}  // namespace
