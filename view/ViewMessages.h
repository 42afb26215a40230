// Private messages the text view sends to its owner window.
#pragma once

// wParam: address of the caret TextPos, lParam: address of the anchor TextPos.
#define UM_CARETMOVED 1400
// The text changed; wParam and lParam 0.
#define UM_MODIFIED 1401
// The document was reset to one empty line; wParam and lParam 0.
#define UM_CLEARED 1402
// A popup menu was asked for; lParam: the screen point as MAKELPARAM(x, y).
#define UM_POPUPMENU 1403
// Undo or redo brought the text back to the state last loaded or saved; wParam and lParam 0.
#define UM_CLEAN 1410
// Posted by the view to itself: offer the selection as the primary selection; wParam and lParam 0.
#define UM_PUBLISHPRIMARY 1422
// A display option of the view changed (wrapping, line numbers, zoom, markers); wParam and lParam 0.
#define UM_VIEWOPTIONS 1430
