// The current style: font, brush and cell metrics.
#include "view/TextView.h"

// Turns a style into the font, brush and cell size used for drawing, and places the caret by them.
// applyStyle measures the font and writes the metrics back into the style, where the accessors
// read them. caretPixel multiplies them with the caret's distance from the scroll position, and
// placeCaret passes the result on.
void TextView::applyStyle(ViewStyle* newStyle) {
    style = newStyle;
    if (!hwnd || !style) return;
    if (font) DeleteObject(font);
    font = CreateFontIndirectW(&style->logFont);
    caret.setImeFont(style->logFont);
    TEXTMETRICW tm = {};
    HDC dc = GetDC(hwnd);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    // Without a device context tm stays zero, so the height comes from the requested font or is
    // 14.
    if (tm.tmHeight <= 0) tm.tmHeight = style->logFont.lfHeight > 0 ? style->logFont.lfHeight : 14;
    style->cellWidth = tm.tmHeight / 2;
    style->lineHeight = tm.tmHeight + tm.tmExternalLeading;
    if (backBrush) DeleteObject(backBrush);
    backBrush = CreateSolidBrush(style->backColor);
}

int32_t TextView::cellWidth() const {
    // Never below 1, even before a style is set.
    return style && style->cellWidth > 0 ? style->cellWidth : 1;
}

int32_t TextView::lineHeight() const {
    return style && style->lineHeight > 0 ? style->lineHeight : 1;
}

int32_t TextView::tabWidth() const {
    const ViewStyle* s = style ? style : &defaultStyle;
    return s->tabWidth > 0 ? s->tabWidth : 1;
}

POINT TextView::caretPixel() {
    POINT p;
    if (wrapping()) {
        int32_t rowColumn;
        const int32_t row = caretRow(rowColumn);
        const int64_t x = (static_cast<int64_t>(caretPos.column) - rowColumn - scrollCol) * cellWidth();
        const int64_t y = rowsFromTop(caretPos.line, row) * lineHeight();
        // Limits a far-off caret to the 32-bit range instead of letting it wrap round into view.
        p.x = x > INT32_MAX ? INT32_MAX : (x < INT32_MIN ? INT32_MIN : static_cast<LONG>(x));
        p.y = y > INT32_MAX ? INT32_MAX : (y < INT32_MIN ? INT32_MIN : static_cast<LONG>(y));
        return p;
    }
    p.x = (caretPos.column - scrollCol) * cellWidth();
    p.y = (caretPos.line - scrollLine) * lineHeight();
    return p;
}

void TextView::placeCaret() {
    POINT p = caretPixel();
    caret.setPosition(p.x, p.y);
    if (gutter) syncGutter();
}

void TextView::notifyModified() { SendMessageW(owner, UM_MODIFIED, 0, 0); }
