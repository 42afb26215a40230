// The common controls' status bar: a text strip at the bottom of its parent's client area, in one part
// or in up to SB_MAX_PARTS parts side by side.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/window.h"

#define STATUSCLASSNAMEW u"msctls_statusbar32"

#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_MAX_PARTS 16
#define SB_SIMPLE (WM_USER + 9)
#define SB_SIMPLEID 0xFF
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200

// Creates the status bar as a child of `parent`, across the bottom of its client area at the bar's own
// height, showing `text`. Its height counts in GetWindowRect, so the parent can lay out the rest of its
// client area above it. On WM_SIZE the bar puts itself back at the bottom of its parent at the parent's
// full width, as the common control does.
//   SB_SETPARTS (wParam: number of parts, 1 to SB_MAX_PARTS; lParam: an int array of each part's right
//     edge in client coordinates, -1 for the bar's right end) lays the parts out; a part's text is cut
//     at its right edge. FALSE for a number out of range; the texts of parts kept stay.
//   SB_GETPARTS (wParam: room in the int array at lParam, which may be null) copies the right edges
//     and returns the number of parts.
//   SB_SETTEXTW (wParam: a part, or SB_SIMPLEID for part 0, with SBT_* flags in the high byte; lParam:
//     the text); FALSE for a part the bar does not have.
//   SB_GETTEXTLENGTHW (wParam: part) returns the length in the low word;
//   SB_GETTEXTW (wParam: part; lParam: a buffer of at least that length + 1) copies the text;
//   WM_GETTEXT / GetWindowTextW give the text of part 0.
HWND CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id);
