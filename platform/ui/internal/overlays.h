// What the layer draws over a window's own pixels: the system caret and the text being composed by the
// input method. Both live in the client widget's paint event, after the surface is shown.
#pragma once

#include <QPainter>
#include <QRegion>

#include "platform/ui/window.h"

class QInputMethodEvent;

namespace uilayer {

struct Window;

// The caret's rectangle in the client area of `window` while it is to be seen (shown and in the "on"
// phase of its blink); empty otherwise.
QRect visibleCaretRect(HWND window);
void drawCaret(HWND window, QPainter& painter, const QImage& surface);
// The window goes away: its caret with it.
void caretWindowDestroyed(HWND window);
// The focus moved to / away from the window: blinking restarts in the "on" phase.
void caretRestartBlink();

// The composition text of the input method, drawn at the composition point in the composition font.
void drawComposition(Window* w, QPainter& painter);
// A QInputMethodEvent for the window: WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and
// WM_IME_ENDCOMPOSITION are sent as the composition starts, changes, is committed and ends.
void handleInputMethodEvent(HWND window, QInputMethodEvent* event);
// The composition rectangle (client coordinates) and font for the toolkit's input method queries.
QRect compositionCursorRect(Window* w);
QFont compositionFont(Window* w);

}  // namespace uilayer
