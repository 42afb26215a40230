// The system caret: one per program, owned by one window, drawn and blinking over what that window
// painted. HideCaret and ShowCaret nest: the caret shows when ShowCaret has been called once more than
// HideCaret since CreateCaret (which leaves it hidden).
#pragma once

#include "platform/ui/gdi.h"

// A solid caret of width x height pixels (bitmap null); a width of 0 is one pixel, a height of 0 the
// height of the system font. Replaces the caret of any window; the new caret starts hidden at 0, 0.
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
// Position of the caret's top-left corner in the owning window's client coordinates.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);
