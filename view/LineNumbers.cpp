// The line-number gutter: a window of its own beside the view, outside the cell grid.
#include "view/TextView.h"

namespace {

const WCHAR gutterClassName[] = u"Pennaro LineNumbers";
const COLORREF gutterBack = RGB(240, 240, 240);
const COLORREF currentBack = RGB(220, 225, 240);
const COLORREF numberColor = RGB(128, 128, 128);

// Counts by dividing by ten: 0 to 9 give 1, 1234 gives 4.
int32_t digitsOf(int64_t n) {
    int32_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The drag state is shared by the gutters of all views; the press sets it and the moves read it.
bool gutterDragging = false;
int32_t gutterAnchor = 0;  // the line the press selected

// Walks lines and rows from the view's top row in steps of its line height, so each number stands
// level with its text.
void paintGutter(TextView* view, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH back = CreateSolidBrush(gutterBack);
    HBRUSH current = CreateSolidBrush(currentBack);
    FillRect(dc, &ps.rcPaint, back);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    HGDIOBJ oldFont = SelectObject(dc, view->font);
    const int32_t height = view->lineHeight();
    const int32_t right = client.right - view->cellWidth() / 2;
    int32_t index = view->scrollLine;
    // Only the first line can start at a later row; the loop sets k back to 0 for the lines after
    // it.
    int32_t k = view->topRow;
    int32_t y = 0;
    for (TextLine* line = view->topLine; line && y < view->clientHeight; line = line->next, ++index, k = 0) {
        int32_t count;
        view->rowsOf(line, index, count);
        for (; k < count && y < view->clientHeight; ++k, y += height) {
            const bool caretLine = index == view->caretPos.line;
            if (caretLine) {
                RECT band = {0, y, client.right, y + height};
                FillRect(dc, &band, current);
            }
            // A number belongs to the first row of its line. Wrapped rows below it get only the
            // caret line's band.
            if (k != 0) continue;
            WCHAR digits[12];
            int32_t n = 0;
            // Fills the digits from the end of the buffer: index 41 puts '2' in digits[11] and '4'
            // in digits[10], and the drawing starts at digits + 10. The 64-bit value keeps the + 1
            // from overflowing.
            for (int64_t v = static_cast<int64_t>(index) + 1; v; v /= 10) digits[11 - n++] = static_cast<WCHAR>(u'0' + v % 10);
            SetTextColor(dc, caretLine ? view->style->textColor : numberColor);
            RECT r = {0, y, right, y + height};
            DrawTextW(dc, digits + 12 - n, n, &r, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    DeleteObject(back);
    DeleteObject(current);
    EndPaint(window, &ps);
}

// The line shown in the row at y, kept to the document.
int32_t lineAtY(TextView* view, int32_t y) {
    const int32_t h = view->lineHeight();
    // Rounds down above the window as well: with h = 16, y = -1 and y = -16 give row -1, and y =
    // -17 gives -2. Plain division would turn -1 into row 0.
    const int64_t offset = y >= 0 ? y / h : -((static_cast<int64_t>(-y) + h - 1) / h);
    int32_t index, row;
    view->rowAt(offset, index, row);
    return index;
}

LRESULT CALLBACK gutterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TextView* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (message == WM_CREATE) {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return 0;
    }
    // The view pointer is null until WM_CREATE stores it, and messages can arrive before that.
    if (!view || !view->style) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            paintGutter(view, window);
            return 0;
        case WM_LBUTTONDOWN: {
            const int32_t line = lineAtY(view, GET_Y_LPARAM(lParam));
            // With Shift the selection grows from the line where it started.
            gutterAnchor = (wParam & MK_SHIFT) ? view->anchorPos.line : line;
            view->selectLines(gutterAnchor, line);
            // With the capture, moves outside the gutter still come here, so y may be negative or
            // past the bottom.
            SetCapture(window);
            gutterDragging = true;
            return 0;
        }
        case WM_MOUSEMOVE:
            if (gutterDragging) view->selectLines(gutterAnchor, lineAtY(view, GET_Y_LPARAM(lParam)));
            return 0;
        case WM_LBUTTONUP:
            gutterDragging = false;
            ReleaseCapture();
            return 0;
        case WM_MOUSEWHEEL:
            // The wheel scrolls the view beside it.
            return SendMessageW(view->hwnd, message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

// Room for at least two digits plus one cell: 9 lines give 3 cells, 1000 lines give 5.
int32_t TextView::gutterWidth() const {
    if (!lineNumbers) return 0;
    const int32_t digits = digitsOf(lineCount > 0 ? lineCount : 1);
    return ((digits < 2 ? 2 : digits) + 1) * cellWidth();
}

void TextView::setLineNumbers(bool on) {
    lineNumbers = on;
    if (on && !gutter && owner) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = gutterProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = gutterClassName;
        // The class may exist from an earlier call; the result is ignored, as the window can be
        // created either way.
        RegisterClassW(&wc);
        gutter = CreateWindowExW(0, gutterClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, owner, nullptr, nullptr, this);
    } else if (!on && gutter) {
        DestroyWindow(gutter);
        gutter = nullptr;
    }
    // Forgets what was last shown, so the next syncGutter finds a change. The -1 in the first
    // entry also tells it that there is no old width to compare.
    for (int64_t& seen : gutterSeen) seen = -1;
    if (frame.right > frame.left || frame.bottom > frame.top)
        place(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    SendMessageW(owner, UM_VIEWOPTIONS, 0, 0);
}

// Keeps the whole rectangle in `frame`, so that the split between gutter and text can be worked
// out again when the gutter's width changes.
void TextView::place(int32_t x, int32_t y, int32_t width, int32_t height) {
    frame = {x, y, x + width, y + height};
    int32_t side = gutter ? gutterWidth() : 0;
    // In a very narrow frame the gutter takes everything and the text gets width 0, not a negative
    // one.
    if (side > width) side = width;
    if (gutter) MoveWindow(gutter, x, y, side, height, TRUE);
    if (hwnd) MoveWindow(hwnd, x + side, y, width - side, height, TRUE);
    if (gutter) InvalidateRect(gutter, nullptr, TRUE);
}

// Repaints the gutter only when one of the values it depends on has changed, and lays both windows
// out again when the digit count or cell width differs, as from 99 to 100 lines.
void TextView::syncGutter(bool mayLayOut) {
    if (!gutter) return;
    const int64_t shown[7] = {scrollLine, topRow, caretPos.line, digitsOf(lineCount), cellWidth(), totalRows(),
                              layout.generation()};
    bool changed = false;
    for (int i = 0; i < 7; ++i) changed = changed || shown[i] != gutterSeen[i];
    if (!changed) return;
    const bool wider = gutterSeen[0] >= 0 && (shown[3] != gutterSeen[3] || shown[4] != gutterSeen[4]);
    // Returns without updating gutterSeen, so a later call that may lay out still sees the
    // difference.
    if (wider && !mayLayOut) {
        InvalidateRect(gutter, nullptr, TRUE);
        return;
    }
    for (int i = 0; i < 7; ++i) gutterSeen[i] = shown[i];
    if (wider) {
        place(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    } else {
        InvalidateRect(gutter, nullptr, TRUE);
    }
}

void TextView::selectLines(int32_t from, int32_t to) {
    if (from < 0) from = 0;
    if (to < 0) to = 0;
    // The selection runs from the start of the first line to the start of the line after the last
    // one, or to the end of the document.
    auto lineEnd = [this](int32_t line) {
        TextPos p{0, line + 1};
        if (line + 1 >= lineCount) {
            const TextLine* l = lineAt(line);
            p = TextPos{l ? l->width : 0, line};
        }
        return p;
    };
    const TextPos anchor = to >= from ? TextPos{0, from} : lineEnd(from);
    const TextPos caretTo = to >= from ? lineEnd(to) : TextPos{0, to};
    if (anchorPos != anchor || caretPos != anchorPos)
        moveCaret(anchor.column - caretPos.column, anchor.line - caretPos.line, false, false);
    // The offsets count from the caret as the move above left it, so the order of the two calls
    // matters.
    moveCaret(caretTo.column - caretPos.column, caretTo.line - caretPos.line, false, true);
}
