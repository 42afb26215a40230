/*
 * Drives the thread's one system caret and moves the input method's composition window with it.
 * create must come first, since it stores the window that the show, hide and input method calls
 * use.
 */
#include "view/Caret.h"

// The caret belongs to the thread and is destroyed when the view loses the focus.
Caret::~Caret() {}

void Caret::create(HWND window, int height) {
    hwnd = window;
    CreateCaret(window, nullptr, 2, height);
    // CreateCaret leaves the new caret hidden.
    show();
}

void Caret::show() { ShowCaret(hwnd); }

void Caret::hide() { HideCaret(hwnd); }

void Caret::destroy() { DestroyCaret(); }

void Caret::setPosition(int x, int y) {
    SetCaretPos(x, y);
    HIMC imc = ImmGetContext(hwnd);
    if (!imc) return;
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos.x = x;
    form.ptCurrentPos.y = y;
    ImmSetCompositionWindow(imc, &form);
    // Each context obtained must be released, so the null return comes before this pair.
    ImmReleaseContext(hwnd, imc);
}

void Caret::setImeFont(const LOGFONTW& font) {
    HIMC imc = ImmGetContext(hwnd);
    if (!imc) return;
    LOGFONTW copy = font;
    ImmSetCompositionFontW(imc, &copy);
    ImmReleaseContext(hwnd, imc);
}

POINT Caret::getPosition() const {
    POINT p = {0, 0};
    GetCaretPos(&p);
    return p;
}
