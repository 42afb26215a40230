// The system caret: one for the program, drawn by the owning window's client widget over its pixels
// (inverted) and blinking on a timer that repaints only the caret's rectangle.
#include <QApplication>
#include <QTimer>

#include "platform/ui/caret.h"
#include "platform/ui/internal/overlays.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

using namespace uilayer;

namespace {

// The one caret's state, shared by all functions here. Without an owner the other fields may still
// hold the values of the last caret; CreateCaret resets size, position, hide count and phase, but
// keeps the blink time and the timer.
struct CaretState {
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    QPoint pos;
    int hideCount = 1;  // shown when 0
    bool on = true;     // blink phase
    UINT blinkTime = 530;
    QTimer* timer = nullptr;
};
CaretState gCaret;

QRect caretRect() { return QRect(gCaret.pos, QSize(gCaret.width, gCaret.height)); }

void repaintCaret() {
    Window* w = windowFromHandle(gCaret.owner);
    if (w && w->client) w->client->update(caretRect());
}

// A hidden or ownerless caret keeps its phase, so a late timeout changes nothing on screen.
void blink() {
    if (!windowFromHandle(gCaret.owner) || gCaret.hideCount > 0) return;
    gCaret.on = !gCaret.on;
    repaintCaret();
}

void startTimer() {
    if (!gCaret.timer) {
        gCaret.timer = new QTimer;
        QObject::connect(gCaret.timer, &QTimer::timeout, blink);
    }
    // Each start begins in the visible phase, so a caret just shown or moved is seen at once. A
    // blink time of 0 or 0xFFFFFFFF stops the timer and leaves the caret steadily on.
    gCaret.on = true;
    if (gCaret.blinkTime > 0 && gCaret.blinkTime != 0xFFFFFFFFu)
        gCaret.timer->start(int(gCaret.blinkTime));
    else
        gCaret.timer->stop();
}

// A null window stands for the current owner; with no owner the answer is false even for null.
bool owns(HWND window) { return gCaret.owner && (window == nullptr || window == gCaret.owner); }

}  // namespace

namespace uilayer {

QRect visibleCaretRect(HWND window) {
    if (window != gCaret.owner || !windowFromHandle(window) || gCaret.hideCount > 0 || !gCaret.on) return QRect();
    return caretRect();
}

void drawCaret(HWND window, QPainter& painter, const QImage& surface) {
    QRect r = visibleCaretRect(window);
    if (r.isEmpty()) return;
    // The caret is in logical pixels, the surface in device pixels. At scale 2 a 1 x 16 caret at
    // 10, 20 copies the 2 x 32 block at 20, 40; the ratio set on the copy makes it cover 1 x 16
    // again.
    int scale = qMax(1, qRound(surface.devicePixelRatio()));
    QRect inside = r & QRect(0, 0, surface.width() / scale, surface.height() / scale);
    if (!inside.isEmpty()) {
        QImage under = surface.copy(inside.x() * scale, inside.y() * scale, inside.width() * scale, inside.height() * scale);
        under.invertPixels();
        under.setDevicePixelRatio(scale);
        painter.drawImage(inside.topLeft(), under);
    }
}

void caretWindowDestroyed(HWND window) {
    if (gCaret.owner == window) {
        gCaret.owner = nullptr;
        gCaret.hideCount = 1;
        if (gCaret.timer) gCaret.timer->stop();
    }
}

void caretRestartBlink() {
    if (gCaret.owner && gCaret.hideCount == 0) {
        startTimer();
        repaintCaret();
    }
}

}  // namespace uilayer

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
    if (!windowFromHandle(window)) return FALSE;
    ensureApplication();
    DestroyCaret();
    gCaret.owner = window;
    gCaret.width = width > 0 ? width : 1;
    gCaret.height = height > 0 ? height : 16;
    gCaret.pos = QPoint(0, 0);
    gCaret.hideCount = 1;
    gCaret.on = true;
    return TRUE;
}

BOOL DestroyCaret() {
    if (!gCaret.owner) return FALSE;
    // Must come before the owner is cleared, since repaintCaret finds the widget through it. The
    // update is painted later, when the caret is gone.
    repaintCaret();
    gCaret.owner = nullptr;
    gCaret.hideCount = 1;
    if (gCaret.timer) gCaret.timer->stop();
    return TRUE;
}

BOOL ShowCaret(HWND window) {
    if (!owns(window) || !windowFromHandle(gCaret.owner)) return FALSE;
    if (gCaret.hideCount == 0) return FALSE;
    if (--gCaret.hideCount == 0) {
        startTimer();
        repaintCaret();
    }
    return TRUE;
}

BOOL HideCaret(HWND window) {
    if (!owns(window) || !windowFromHandle(gCaret.owner)) return FALSE;
    // Only the step from 0 to 1 changes the screen; further calls just deepen the count, and
    // ShowCaret must undo each of them.
    if (gCaret.hideCount++ == 0) {
        repaintCaret();
        if (gCaret.timer) gCaret.timer->stop();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!gCaret.owner) return FALSE;
    if (gCaret.pos == QPoint(x, y)) return TRUE;
    // Two repaints: the first clears the old rectangle, the second, after the move, draws the new
    // one.
    repaintCaret();
    gCaret.pos = QPoint(x, y);
    if (gCaret.hideCount == 0) startTimer();
    repaintCaret();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    if (!point) return FALSE;
    point->x = gCaret.pos.x();
    point->y = gCaret.pos.y();
    return TRUE;
}

UINT GetCaretBlinkTime() { return gCaret.blinkTime; }

BOOL SetCaretBlinkTime(UINT milliseconds) {
    gCaret.blinkTime = milliseconds;
    if (gCaret.owner && gCaret.hideCount == 0) startTimer();
    return TRUE;
}
