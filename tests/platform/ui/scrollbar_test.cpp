// Scroll bars: what SetScrollInfo keeps, when a bar shows, and the messages the user's actions send.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// Sets cbSize as well, because the scroll calls refuse a structure with a wrong size. Fields whose
// flag is missing from the mask are filled in but are not meant to be taken over.
SCROLLINFO info(UINT mask, int min, int max, UINT page, int pos) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = mask;
    si.nMin = min;
    si.nMax = max;
    si.nPage = page;
    si.nPos = pos;
    return si;
}

SCROLLINFO read(HWND w, int bar) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(w, bar, &si));
    return si;
}

// Looks only at direct children of the frame, so bars belonging to nested windows are not found.
// Gives null when the window has no bar in that direction.
QScrollBar* barOf(HWND w, Qt::Orientation o) {
    for (QScrollBar* b : uilayer::frameWidget(w)->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (b->orientation() == o) return b;
    return nullptr;
}

TEST(ScrollBars, SetScrollInfoKeepsPageAndPositionInRange) {
    struct Case {
        int min, max;
        UINT page;
        int pos;
        UINT keptPage;
        int keptPos;
    };
    // The highest position is max - page + 1, so 108 - 10 + 1 = 99, and a request for 150 ends
    // there. With 0 to 9 and a page of 10 it is 0. A page of 40 over 0 to 5 is cut to the 6 units
    // of the range. With a maximum below the minimum, the position stays at the minimum, 5.
    const Case cases[] = {
        {0, 108, 10, 99, 10, 99},   // 100 lines, a page of 10: the last line can reach the top
        {0, 108, 10, 150, 10, 99},  // beyond the end
        {0, 108, 10, -4, 10, 0},
        {0, 9, 10, 3, 10, 0},       // one line: nothing to scroll
        {0, 5, 40, 0, 6, 0},        // a page larger than the range is cut to it
        {5, 2, 0, 9, 0, 5},         // a maximum below the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        // A new window for each case, so no range or page is left over from the one before.
        Fixture f(WS_VSCROLL | WS_HSCROLL);
        SCROLLINFO si = info(SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, c.min, c.max, c.page, c.pos);
        // The return value is the position after clamping, not the one asked for.
        EXPECT_EQ(SetScrollInfo(f.view, SB_VERT, &si, TRUE), c.keptPos);
        SCROLLINFO got = read(f.view, SB_VERT);
        EXPECT_EQ(got.nPage, c.keptPage);
        EXPECT_EQ(got.nPos, c.keptPos);
        // With no drag going on, the track position equals the kept one.
        EXPECT_EQ(got.nTrackPos, c.keptPos);
        EXPECT_EQ(GetScrollPos(f.view, SB_VERT), c.keptPos);
    }
}

TEST(ScrollBars, NothingToScrollShowsDisabledOrHides) {
    Fixture f(WS_VSCROLL | WS_HSCROLL);
    RECT before;
    GetClientRect(f.view, &before);
    // Ten units and a page of 10 leave nothing to scroll. SIF_DISABLENOSCROLL asks for a disabled
    // bar instead of a hidden one, so the client width must not change.
    SCROLLINFO si = info(SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 9, 10, 0);
    SetScrollInfo(f.view, SB_VERT, &si, TRUE);
    QScrollBar* v = barOf(f.view, Qt::Vertical);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->isHidden());
    EXPECT_FALSE(v->isEnabled());
    RECT same;
    GetClientRect(f.view, &same);
    EXPECT_EQ(same.right, before.right);
    // The highest position is now 30 - 10 + 1 = 21, so the same bar becomes usable again.
    si.nMax = 30;
    SetScrollInfo(f.view, SB_VERT, &si, TRUE);
    EXPECT_TRUE(v->isEnabled());
    // Without SIF_DISABLENOSCROLL the bar goes and the client area grows.
    received().clear();
    si = info(SIF_RANGE | SIF_PAGE, 0, 9, 10, 0);
    SetScrollInfo(f.view, SB_VERT, &si, TRUE);
    EXPECT_TRUE(v->isHidden());
    RECT wider;
    GetClientRect(f.view, &wider);
    // 200 is the full width the fixture gave the view, now that the bar takes none of it.
    EXPECT_EQ(wider.right, 200);
    ASSERT_FALSE(only(WM_SIZE).empty());
    // The last WM_SIZE counts, as hiding the bar may send more than one.
    EXPECT_EQ(LOWORD(only(WM_SIZE).back().lParam), 200);
    // Setting only the position never shows or hides the bar.
    SetScrollPos(f.view, SB_VERT, 3, TRUE);
    EXPECT_TRUE(v->isHidden());
}

TEST(ScrollBars, UserActionsSendRequestsAndTheThumbWaitsForTheProcedure) {
    Fixture f(WS_VSCROLL);
    SCROLLINFO si = info(SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 108, 10, 20);
    SetScrollInfo(f.view, SB_VERT, &si, TRUE);
    QScrollBar* v = barOf(f.view, Qt::Vertical);
    ASSERT_NE(v, nullptr);
    struct Case {
        QAbstractSlider::SliderAction action;
        WORD request;
    };
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
        {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
        {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
        {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
        {QAbstractSlider::SliderToMinimum, SB_TOP},
        {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
    };
    // Clearing the list first ties the count of 1 to this action. It also shows that no
    // SB_ENDSCROLL follows a single action, unlike the end of a drag. The thumb must stay at 20
    // each time, because only the window procedure decides whether to scroll.
    for (const Case& c : cases) {
        received().clear();
        v->triggerAction(c.action);
        ASSERT_EQ(only(WM_VSCROLL).size(), 1u);
        EXPECT_EQ(LOWORD(only(WM_VSCROLL)[0].wParam), c.request);
        EXPECT_EQ(v->value(), 20);  // the procedure did not move it
        EXPECT_EQ(GetScrollPos(f.view, SB_VERT), 20);
    }
    // A procedure that answers with SetScrollPos moves the thumb.
    handler() = [](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_VSCROLL && LOWORD(w) == SB_LINEDOWN) SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 1, TRUE);
        // Returning false lets the default handling run as well; the position set above must
        // survive it.
        return false;
    };
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v->value(), 21);
}

TEST(ScrollBars, DraggingTheThumbTracksThenReportsThePosition) {
    Fixture f(WS_VSCROLL);
    // The range goes past 65535 on purpose, because the message has only 16 bits for a position.
    SCROLLINFO si = info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 70000, 10, 0);
    SetScrollInfo(f.view, SB_VERT, &si, TRUE);
    QScrollBar* v = barOf(f.view, Qt::Vertical);
    int tracked = -1;
    // Captures a local by reference. That holds because the fixture's destructor drops the handler
    // before it destroys the window, so no late message reaches it.
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_VSCROLL && LOWORD(w) == SB_THUMBTRACK) {
            // The full position has to be asked for while the message is being handled; once the
            // thumb is released, nTrackPos falls back to the kept position.
            SCROLLINFO t = {};
            t.cbSize = sizeof t;
            t.fMask = SIF_TRACKPOS;
            GetScrollInfo(h, SB_VERT, &t);
            tracked = t.nTrackPos;
        }
        return false;
    };
    // Press, move and release, done through the slider itself. The move yields the tracking
    // message, and the release yields the final position and then the end of scrolling.
    v->setSliderDown(true);
    v->setSliderPosition(66000);
    v->setSliderDown(false);
    std::vector<Received> s = only(WM_VSCROLL);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(LOWORD(s[0].wParam), SB_THUMBTRACK);
    // 66000 - 65536 = 464 is what arrives in the high word.
    EXPECT_EQ(HIWORD(s[0].wParam), WORD(66000));  // 16 bits only
    EXPECT_EQ(tracked, 66000);                    // the whole position
    EXPECT_EQ(LOWORD(s[1].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(LOWORD(s[2].wParam), SB_ENDSCROLL);
    EXPECT_EQ(read(f.view, SB_VERT).nTrackPos, 0);  // no longer tracking
    EXPECT_EQ(v->value(), 0);                       // the procedure set nothing
}

TEST(ScrollBars, BadArguments) {
    Fixture f(WS_VSCROLL);
    SCROLLINFO si = info(SIF_ALL, 0, 10, 1, 0);
    si.cbSize = 3;
    EXPECT_EQ(SetScrollInfo(f.view, SB_VERT, &si, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(f.view, SB_VERT, &si));
    // The size is put right again so that each call below fails for one reason only: a missing
    // bar, an unknown bar number, no window.
    si.cbSize = sizeof si;
    EXPECT_FALSE(GetScrollInfo(f.view, SB_HORZ, &si));  // no horizontal bar
    EXPECT_FALSE(GetScrollInfo(f.view, 7, &si));
    EXPECT_FALSE(GetScrollInfo(nullptr, SB_VERT, &si));
}

}  // namespace
