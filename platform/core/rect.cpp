// Rectangle arithmetic. Rectangles hold their left and top edges and exclude their right and bottom.
#include "platform/core/rect.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* source) {
    if (!dest || !source) return FALSE;
    *dest = *source;
    return TRUE;
}

// Inverted edges count as empty too: left 10 with right 5 is as empty as a width of zero, and so
// is a null pointer.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

// Compares edges, not areas, so two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The overlap runs from the larger left and top to the smaller right and bottom. Spans 0-10 and
// 5-20 give 5-10; spans 0-10 and 10-20 give 10-10, which is empty because touching edges share no
// pixel. Building it in a local first lets `dest` be one of the inputs.
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    RECT r;
    r.left = a->left > b->left ? a->left : b->left;
    r.top = a->top > b->top ? a->top : b->top;
    r.right = a->right < b->right ? a->right : b->right;
    r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // An empty input must not lend its coordinates: joining (0,0,0,0) with (50,50,60,60) gives the
    // second unchanged, not a rectangle stretched to the origin.
    bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        SetRectEmpty(dest);
        return FALSE;
    }
    if (emptyA) {
        *dest = *b;
        return TRUE;
    }
    if (emptyB) {
        *dest = *a;
        return TRUE;
    }
    RECT r;
    r.left = a->left < b->left ? a->left : b->left;
    r.top = a->top < b->top ? a->top : b->top;
    r.right = a->right > b->right ? a->right : b->right;
    r.bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
    *dest = r;
    return TRUE;
}

namespace {
// Coordinates wrap around at 32 bits instead of overflowing (which would be undefined).
LONG plus(LONG a, int b) { return LONG(uint32_t(a) + uint32_t(b)); }
// Unsigned arithmetic makes the wrap defined: -2147483648 minus 1 gives 2147483647.
LONG minus(LONG a, int b) { return LONG(uint32_t(a) - uint32_t(b)); }
}  // namespace

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left = plus(rect->left, dx);
    rect->right = plus(rect->right, dx);
    rect->top = plus(rect->top, dy);
    rect->bottom = plus(rect->bottom, dy);
    return TRUE;
}

// Each edge moves, so the width changes by twice dx. Negative amounts shrink, and may turn the
// rectangle inside out: 0-10 with dx -6 becomes 6-4, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left = minus(rect->left, dx);
    rect->right = plus(rect->right, dx);
    rect->top = minus(rect->top, dy);
    rect->bottom = plus(rect->bottom, dy);
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}
