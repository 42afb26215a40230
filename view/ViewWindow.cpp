// The view window: creation, and the window procedure that turns sizing, focus, painting,
// keys, typed characters, the input method, the scroll bars and the mouse into view operations.
#include "view/ViewWindow.h"

#include <cstdlib>

#include "platform/core/heap.h"
#include "view/TextView.h"

const WCHAR viewClassName[] = u"Pennaro EditCtrl";
bool dragging = false;

HWND TextView::createWindow(HWND ownerWindow, HINSTANCE instance) {
    owner = ownerWindow;
    WNDCLASSW wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = viewWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = nullptr;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = viewClassName;
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, viewClassName, u"Edit", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                           ownerWindow, nullptr, instance, this);
    UpdateWindow(hwnd);
    return hwnd;
}

void TextView::resize(int32_t width, int32_t height) {
    clientWidth = width;
    clientHeight = height;
    if (wrapMode == WRAP_WINDOW) updateWrapWidth(false);
    updateScrollRanges(false);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void TextView::focusChanged(bool gained) {
    if (gained) {
        caret.create(hwnd, lineHeight());
        placeCaret();
        if (style) caret.setImeFont(style->logFont);
    } else {
        caret.destroy();
    }
}

namespace {

bool shiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool controlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Ctrl with a key: by words and to the ends of the document. False for the keys it leaves.
bool controlKeyDown(TextView* view, WPARAM key, bool extend) {
    switch (key) {
        case VK_LEFT: view->moveByWord(false, extend); return true;
        case VK_RIGHT: view->moveByWord(true, extend); return true;
        case VK_HOME: view->moveCaret(-view->caretPos.column, -view->caretPos.line, false, extend); return true;
        case VK_END: {
            const TextLine* last = view->lineAt(view->lineCount - 1);
            if (last)
                view->moveCaret(last->width - view->caretPos.column, view->lineCount - 1 - view->caretPos.line, false, extend);
            return true;
        }
        case VK_BACK: view->deleteWord(false); return true;
        case VK_DELETE: view->deleteWord(true); return true;
        default: return false;
    }
}

bool keyDown(TextView* view, WPARAM key) {
    const bool extend = shiftDown();
    if (controlDown() && controlKeyDown(view, key, extend)) return true;
    const int32_t page = view->pageLines();
    if (view->wrapping() && view->rowKey(key, extend)) return true;
    switch (key) {
        case VK_LEFT: view->moveCaret(-1, 0, false, extend); return true;
        case VK_RIGHT: view->moveCaret(1, 0, true, extend); return true;
        case VK_UP: view->moveCaret(0, -1, false, extend); return true;
        case VK_DOWN: view->moveCaret(0, 1, false, extend); return true;
        case VK_PRIOR: view->moveCaret(0, -page, false, extend); return true;
        case VK_NEXT: view->moveCaret(0, page, false, extend); return true;
        case VK_HOME: view->moveCaret(-1073741824, 0, true, extend); return true;
        case VK_END: view->moveCaret(33554432, 0, false, extend); return true;
        case VK_BACK: view->backspaceKey(); return true;
        case VK_DELETE: view->deleteKey(); return true;
        default: return false;
    }
}

bool insertable(WCHAR code) {
    return (code >= 0x20 && code <= 0x7E) || code == 0x09 || code == 0x0A || code == 0x0D || code >= 0x80;
}

// The scroll delta of a request, or 0 for the requests that do nothing.
int32_t scrollDelta(TextView* view, HWND window, bool vertical, WPARAM wParam) {
    const int32_t page = vertical ? view->pageLines() : view->pageColumns();
    switch (LOWORD(wParam)) {
        case SB_LINEUP: return -1;
        case SB_LINEDOWN: return 1;
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        case SB_THUMBTRACK: {
            const int64_t range = vertical ? (view->wrapping() ? view->totalRows() : view->lineCount) : view->maxWidth;
            int32_t track = HIWORD(wParam);
            if (range >= 0xFFFF) {
                SCROLLINFO si = {};
                si.cbSize = sizeof si;
                si.fMask = SIF_TRACKPOS;
                GetScrollInfo(window, vertical ? SB_VERT : SB_HORZ, &si);
                track = si.nTrackPos;
            }
            if (vertical && view->wrapping()) return static_cast<int32_t>(track - view->scrollRow());
            return track - (vertical ? view->scrollLine : view->scrollCol);
        }
        default: return 0;
    }
}

// The cell boundary nearest to a client point.
TextPos cellAt(TextView* view, int32_t x, int32_t y) {
    if (view->wrapping()) {
        bool atRowEnd;
        return view->rowCellAt(x, y, atRowEnd);
    }
    const int32_t cell = view->cellWidth();
    TextPos p;
    p.column = (x + cell / 2) / cell + view->scrollCol;
    p.line = y / view->lineHeight() + view->scrollLine;
    return p;
}

// Moves the caret to the cell boundary nearest to a client point.
void mouseTo(TextView* view, int32_t x, int32_t y, bool extend) {
    if (view->wrapping()) {
        view->mouseToRow(x, y, extend);
        return;
    }
    const TextPos p = cellAt(view, x, y);
    view->moveCaret(p.column - view->caretPos.column, p.line - view->caretPos.line, false, extend);
}

// After a double click the drag selects whole words, after a triple click whole lines, from the
// span the clicks selected to the one under the pointer.
enum DragUnit { ByCell, ByWord, ByLine };
DragUnit dragUnit = ByCell;
TextPos originStart, originEnd;
uint64_t doubleClickTime = 0;
POINT doubleClickPoint = {0, 0};
bool doubleClickSeen = false;
constexpr uint64_t tripleClickTime = 500;  // milliseconds from the double click to the third press
constexpr int32_t tripleClickSlop = 4;     // pixels the third press may lie from the double click

// A position on the document for a cell, the line clamped to it.
TextPos clampedCell(TextView* view, int32_t x, int32_t y) {
    TextPos p = cellAt(view, x, y);
    if (p.line < 0) p.line = 0;
    if (p.line >= view->lineCount) p.line = view->lineCount - 1;
    return p;
}

void spanAt(TextView* view, TextPos p, TextPos& start, TextPos& end) {
    if (dragUnit == ByWord) {
        view->wordSpanAt(p, start, end);
        return;
    }
    start = TextPos{0, p.line};
    const TextLine* line = view->lineAt(p.line);
    end = line && !line->next ? TextPos{line->width, p.line} : TextPos{0, p.line + 1};
}

void selectSpan(TextView* view, TextPos anchor, TextPos caret) {
    if (view->anchorPos != anchor)
        view->moveCaret(anchor.column - view->caretPos.column, anchor.line - view->caretPos.line, false, false);
    view->moveCaret(caret.column - view->caretPos.column, caret.line - view->caretPos.line, false, true);
}

void dragByUnits(TextView* view, int32_t x, int32_t y) {
    TextPos start, end;
    spanAt(view, clampedCell(view, x, y), start, end);
    if (start < originStart) {
        selectSpan(view, originEnd, start);
    } else {
        selectSpan(view, originStart, originEnd < end ? end : originEnd);
    }
}

void startUnitDrag(TextView* view, HWND window, DragUnit unit, TextPos p) {
    dragUnit = unit;
    spanAt(view, p, originStart, originEnd);
    selectSpan(view, originStart, originEnd);
    SetCapture(window);
    dragging = true;
}

// A typed UTF-16 unit. A character beyond the BMP comes as two messages, its high then its low
// surrogate: the high one waits for its partner, and the pair goes in as one character.
void typeUnit(TextView* view, WCHAR code) {
    const WCHAR waiting = view->pendingHigh;
    view->pendingHigh = 0;
    if (waiting && isLowSurrogate(code)) {
        const WCHAR pair[2] = {waiting, code};
        view->typeChars(pair, 2);
        return;
    }
    if (waiting) view->typeChars(&waiting, 1);
    if (isHighSurrogate(code)) {
        view->pendingHigh = code;
    } else if (insertable(code)) {
        view->typeChars(&code, 1);
    }
}

// The committed text of the input method, as one step.
void insertCommit(TextView* view, HWND window) {
    HIMC imc = ImmGetContext(window);
    const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
    if (bytes > 0) {
        const int32_t units = bytes / static_cast<LONG>(sizeof(WCHAR));
        auto* text = static_cast<WCHAR*>(allocFixed(static_cast<size_t>(units) * sizeof(WCHAR)));
        if (text && ImmGetCompositionStringW(imc, GCS_RESULTSTR, text, static_cast<DWORD>(bytes)) == bytes)
            view->insertStep(text, units);
        freeIfNotNull(text);
    }
    ImmReleaseContext(window, imc);
}

// Ctrl+wheel: one zoom step per notch, away from the user larger; part notches add up.
void wheelZoom(TextView* view, int delta) {
    static int rest = 0;
    rest += delta;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    if (notches) view->zoom(notches);
}

}  // namespace

LRESULT CALLBACK viewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TextView* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (message == WM_CREATE) {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        view = static_cast<TextView*>(cs->lpCreateParams);
        if (!view) return -1;
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(view));
        view->hwnd = window;
        view->reset();
        view->resize(cs->cx, cs->cy);
        return 0;
    }
    if (!view) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            view->resize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_SETFOCUS:
            view->focusChanged(true);
            return 0;
        case WM_KILLFOCUS:
            view->focusChanged(false);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(window, &ps);
            view->paint(ps);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_KEYDOWN:
            if (keyDown(view, wParam)) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_CHAR: {
            // What goes in moves the caret, which scrolls it into view: only a character that
            // changes nothing scrolls here, so that a keystroke scrolls once.
            const uint64_t moves = view->caretMoves;
            typeUnit(view, static_cast<WCHAR>(LOWORD(wParam)));
            if (view->caretMoves == moves) view->scrollCaretIntoView();
            return 0;
        }
        case WM_IME_COMPOSITION: {
            const uint64_t moves = view->caretMoves;
            if (lParam & GCS_RESULTSTR) insertCommit(view, window);
            if (view->caretMoves == moves) view->scrollCaretIntoView();
            if (lParam & GCS_RESULTSTR) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        }
        case WM_HSCROLL:
            view->scrollColumns(scrollDelta(view, window, false, wParam));
            return 0;
        case WM_VSCROLL:
            view->scrollLines(scrollDelta(view, window, true, wParam));
            return 0;
        case WM_LBUTTONDOWN: {
            const int32_t x = LOWORD(lParam), y = HIWORD(lParam);
            const bool third = doubleClickSeen && view->clock() - doubleClickTime <= tripleClickTime &&
                               std::abs(x - doubleClickPoint.x) <= tripleClickSlop &&
                               std::abs(y - doubleClickPoint.y) <= tripleClickSlop && !(wParam & MK_SHIFT);
            doubleClickSeen = false;
            if (third) {
                startUnitDrag(view, window, ByLine, clampedCell(view, x, y));
                return 0;
            }
            dragUnit = ByCell;
            mouseTo(view, x, y, (wParam & MK_SHIFT) != 0);
            SetCapture(window);
            dragging = true;
            return 0;
        }
        case WM_MOUSEMOVE:
            if (!dragging) return 0;
            if (dragUnit == ByCell) {
                mouseTo(view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
            } else {
                dragByUnits(view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            dragging = false;
            ReleaseCapture();
            return 0;
        case WM_MBUTTONDOWN:
            // The primary selection goes in at the pointer.
            if (dragging) return 0;
            mouseTo(view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), false);
            view->pastePrimary();
            return 0;
        case UM_PUBLISHPRIMARY:
            view->publishPrimary();
            return 0;
        case WM_LBUTTONDBLCLK: {
            // The word under the pointer, whole; a third press soon after takes the line.
            const int32_t x = LOWORD(lParam), y = HIWORD(lParam);
            doubleClickSeen = true;
            doubleClickTime = view->clock();
            doubleClickPoint = POINT{x, y};
            startUnitDrag(view, window, ByWord, clampedCell(view, x, y));
            return 0;
        }
        case WM_MOUSEWHEEL:
            if (LOWORD(wParam) & MK_CONTROL) {
                wheelZoom(view, GET_WHEEL_DELTA_WPARAM(wParam));
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_CONTEXTMENU: {
            // The owner shows its popup menu at the point; from the keyboard, at the caret's cell.
            POINT p;
            // From the keyboard both coordinates are -1, whether or not the value is sign-extended.
            if (GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1) {
                p = view->caretPixel();
                ClientToScreen(window, &p);
            } else {
                p.x = GET_X_LPARAM(lParam);
                p.y = GET_Y_LPARAM(lParam);
            }
            SendMessageW(view->owner, UM_POPUPMENU, 0, MAKELPARAM(p.x, p.y));
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
