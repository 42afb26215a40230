// The standard scroll bars: QScrollBars at the window's right and bottom edges, in the window's scroll
// units, reporting to the window procedure with WM_VSCROLL and WM_HSCROLL.
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"
#include "platform/ui/scrollbar.h"

using namespace uilayer;

namespace {

// Holds the window's handle instead of a Window pointer, because the window procedure may destroy
// the window while a message is being sent. Each use looks the handle up again.
class WindowScrollBar : public QScrollBar {
public:
    WindowScrollBar(Qt::Orientation o, QWidget* parent, HWND window, int which)
        : QScrollBar(o, parent), hwnd(window), bar(which) {
        setFocusPolicy(Qt::NoFocus);
    }
    HWND hwnd;
    int bar;

protected:
    // Raises the shared eventDepth while Qt handles the event, so code reached from here, the
    // window procedure included, sees a nonzero depth.
    bool event(QEvent* e) override {
        ++eventDepth;
        bool r = QScrollBar::event(e);
        --eventDepth;
        return r;
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Window* w = windowFromHandle(hwnd);
        // Must be read before the base call, which emits sliderReleased and so runs thumbReleased,
        // where tracking is cleared. That function sends SB_ENDSCROLL for a drag; this one sends
        // it for arrow and trough clicks, so each gesture ends with one.
        bool thumb = w && w->scroll[bar].tracking;
        QScrollBar::mouseReleaseEvent(e);
        if (!thumb && windowFromHandle(hwnd))
            SendMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
};

UINT scrollMessage(int bar) { return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL; }

// The highest position that still shows a full page: range 0..99 with page 10 gives 99 - 9 = 90.
// Without a page it is max itself, and it never falls below min.
int maxPos(const ScrollState& s) {
    int page = s.page > 0 ? int(s.page) - 1 : 0;
    int m = s.max - page;
    return m < s.min ? s.min : m;
}

bool nothingToScroll(const ScrollState& s) {
    if (s.max <= s.min) return true;
    // The subtraction is 64-bit because max - min can exceed an int. For 0..99, page 100 covers
    // everything (100 > 99), while page 99 leaves positions 0 and 1.
    return s.page > 0 && qint64(s.page) > qint64(s.max) - s.min;
}

// Shows the state on the QScrollBar (without letting it emit anything).
void showState(ScrollState& s) {
    if (!s.bar) return;
    QSignalBlocker block(s.bar);
    int page = s.page > 0 ? int(s.page) : 0;
    s.bar->setRange(s.min, maxPos(s));
    s.bar->setPageStep(page > 0 ? page : 1);
    s.bar->setSingleStep(1);
    // During a drag the value is left alone, so a position set by the window procedure does not
    // pull the thumb from under the pointer. thumbReleased catches up afterwards.
    if (!s.tracking) s.bar->setValue(s.pos);
    bool enabled = !s.disabledByCall && !nothingToScroll(s);
    s.bar->setEnabled(enabled);
}

// Turns a Qt slider action into the matching scroll request. A drag reports the thumb's position
// and lets it move; the other requests put the thumb back and let the window procedure decide.
void userAction(HWND window, int bar, int action) {
    Window* w = windowFromHandle(window);
    if (!w) return;
    ScrollState& s = w->scroll[bar];
    WORD request;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: request = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: request = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: request = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: request = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: request = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: request = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: request = SB_THUMBTRACK; break;
    default: return;
    }
    if (request == SB_THUMBTRACK) {
        s.tracking = true;
        s.trackPos = s.bar->sliderPosition();
        // The message carries only the low 16 bits: position 70000 arrives as 4464. The full value
        // stays in trackPos, where GetScrollInfo with SIF_TRACKPOS reads it.
        SendMessageW(window, scrollMessage(bar), MAKEWPARAM(SB_THUMBTRACK, WORD(s.trackPos)), 0);
        return;
    }
    // The thumb moves only when the window procedure sets a new position.
    s.bar->setSliderPosition(s.pos);
    SendMessageW(window, scrollMessage(bar), MAKEWPARAM(request, 0), 0);
    // Qt takes the slider position as its value once this handler returns, so it must match
    // whatever the procedure has set by now. The window is looked up again because the message may
    // have destroyed it.
    if ((w = windowFromHandle(window)) && w->scroll[bar].bar) w->scroll[bar].bar->setSliderPosition(w->scroll[bar].pos);
}

void thumbReleased(HWND window, int bar) {
    Window* w = windowFromHandle(window);
    if (!w || !w->scroll[bar].tracking) return;
    int track = w->scroll[bar].trackPos;
    // Sent while tracking is still true, so a procedure that asks for SIF_TRACKPOS gets the drop
    // position. Only then is tracking cleared, and showState moves the thumb to the position the
    // procedure chose, or back to the old one if it chose none.
    SendMessageW(window, scrollMessage(bar), MAKEWPARAM(SB_THUMBPOSITION, WORD(track)), 0);
    w = windowFromHandle(window);
    if (!w) return;
    w->scroll[bar].tracking = false;
    showState(w->scroll[bar]);
    SendMessageW(window, scrollMessage(bar), MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

// Checks the bar as well as the window, because bar indexes w->scroll; SB_BOTH and other values
// give null.
ScrollState* stateOf(HWND window, int bar, Window** out) {
    Window* w = windowFromHandle(window);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    if (out) *out = w;
    return &w->scroll[bar];
}

}  // namespace

namespace uilayer {

void createScrollBar(Window* w, int bar) {
    ScrollState& s = w->scroll[bar];
    // A window keeps one QScrollBar per direction, so repeated calls are harmless.
    if (s.bar) return;
    HWND window = w->handle;
    WindowScrollBar* b = new WindowScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, w->frame, window, bar);
    s.bar = b;
    s.shown = true;
    // The lambdas capture the handle and the bar number, not w or s, for the same reason as the
    // class above.
    QObject::connect(b, &QAbstractSlider::actionTriggered, [window, bar](int action) {
        ++eventDepth;
        userAction(window, bar, action);
        --eventDepth;
    });
    QObject::connect(b, &QAbstractSlider::sliderReleased, [window, bar]() {
        ++eventDepth;
        thumbReleased(window, bar);
        --eventDepth;
    });
    showState(s);
}

}  // namespace uilayer

// Stores the fields named in the mask, brings page and position into range, then updates the bar.
// Returns the resulting position, which may differ from the one requested.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL) {
    Window* w = nullptr;
    ScrollState* s = stateOf(window, bar, &w);
    // Both structure sizes are accepted, with and without the trailing nTrackPos, which is not
    // read here.
    if (!s || !info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - sizeof(int))) return 0;
    UINT mask = info->fMask;
    if (mask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = info->nMax < info->nMin ? info->nMin : info->nMax;
    }
    // Capped so that the casts to int in maxPos and showState cannot turn negative.
    if (mask & SIF_PAGE) s->page = info->nPage > UINT(INT32_MAX) ? UINT(INT32_MAX) : info->nPage;
    // The page cannot exceed the number of units: 0..99 has a span of 100, so page 150 becomes
    // 100.
    qint64 span = qint64(s->max) - s->min + 1;
    if (qint64(s->page) > span) s->page = UINT(span);
    if (mask & SIF_POS) s->pos = info->nPos;
    // Runs even without SIF_POS, since a new range or page can strand the old position: at 95 in
    // 0..99, setting page 10 moves it to 90.
    if (s->pos < s->min) s->pos = s->min;
    if (s->pos > maxPos(*s)) s->pos = maxPos(*s);
    if (mask & (SIF_RANGE | SIF_PAGE)) {
        s->disableNoScroll = (mask & SIF_DISABLENOSCROLL) != 0;
        // A bar with nothing to scroll is hidden, unless SIF_DISABLENOSCROLL asks for it to stay
        // visible but disabled.
        bool show = s->disableNoScroll || !nothingToScroll(*s);
        if (!s->bar && show) createScrollBar(w, bar);
        if (s->bar && show != s->shown) {
            s->shown = show;
            if (show) w->style |= (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
            else w->style &= ~DWORD(bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
            showState(*s);
            // Read before the layout, so the result does not depend on what layoutWindow sets off.
            int pos = s->pos;
            layoutWindow(w);
            return pos;
        }
    }
    showState(*s);
    return s->pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    ScrollState* s = stateOf(window, bar, nullptr);
    if (!s || !info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - sizeof(int))) return FALSE;
    // Fails until the bar has been created, even if a position was already stored.
    if (!s->bar) return FALSE;
    UINT mask = info->fMask;
    if (mask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (mask & SIF_PAGE) info->nPage = s->page;
    if (mask & SIF_POS) info->nPos = s->pos;
    // Written only when the caller's structure has the field. Outside a drag it equals the current
    // position.
    if ((mask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO)) info->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    ScrollState* s = stateOf(window, bar, nullptr);
    if (!s) return 0;
    int old = s->pos;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // With only SIF_POS in the mask, the zeroed range and page are ignored and the bar's
    // visibility does not change.
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(window, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND window, int bar) {
    ScrollState* s = stateOf(window, bar, nullptr);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
    if (!stateOf(window, bar, nullptr)) return FALSE;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // The page is kept but may shrink to fit, and the position is clamped. A range of 0..0 hides
    // an existing bar.
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    SetScrollInfo(window, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos) {
    ScrollState* s = stateOf(window, bar, nullptr);
    if (!s || !minPos || !maxPos) return FALSE;
    *minPos = s->min;
    *maxPos = s->max;
    return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    for (int b = SB_HORZ; b <= SB_VERT; ++b) {
        if (bar != UINT(b) && bar != SB_BOTH) continue;
        // Any value but ESB_DISABLE_BOTH lifts the block, yet showState still keeps the bar
        // disabled while there is nothing to scroll.
        w->scroll[b].disabledByCall = arrows == ESB_DISABLE_BOTH;
        showState(w->scroll[b]);
    }
    return TRUE;
}

// Hiding keeps the QScrollBar and its state for a later show. The layout runs once, after both
// bars are settled.
BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    for (int b = SB_HORZ; b <= SB_VERT; ++b) {
        if (bar != b && bar != SB_BOTH) continue;
        if (show && !w->scroll[b].bar) createScrollBar(w, b);
        w->scroll[b].shown = show != FALSE && w->scroll[b].bar;
    }
    layoutWindow(w);
    return TRUE;
}
