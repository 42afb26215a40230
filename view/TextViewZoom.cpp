// Zoom: the view font's height in steps, with the cell grid kept exact, and the marker switches.
#include "view/TextView.h"

namespace {

// The zoom sizes, all even so that a cell is exactly half the font height.
const int32_t zoomSizes[] = {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72};
constexpr int32_t zoomSizeCount = sizeof zoomSizes / sizeof zoomSizes[0];

}  // namespace

int32_t TextView::fontHeight() const {
    const ViewStyle* s = style ? style : &defaultStyle;
    return s->logFont.lfHeight;
}

void TextView::setFontHeight(int32_t height) {
    if (height < minFontHeight) height = minFontHeight;
    if (height > maxFontHeight) height = maxFontHeight;
    height &= ~1;
    ViewStyle* s = style ? style : &defaultStyle;
    if (s->logFont.lfHeight == height && s->cellWidth > 0) return;
    s->logFont.lfHeight = height;
    s->logFont.lfWidth = height / 2;
    if (!hwnd || !style) return;
    applyStyle(style);
    // The caret takes the new row height; it exists only while the view has the focus.
    if (GetFocus() == hwnd) {
        caret.destroy();
        focusChanged(true);
    }
    if (wrapMode == WRAP_WINDOW) updateWrapWidth(false);
    updateScrollRanges(false);
    // The page holds another number of columns: back to the first one, then to the caret.
    if (scrollCol > 0) scrollColumns(-scrollCol);
    placeCaret();
    scrollCaretIntoView();
    InvalidateRect(hwnd, nullptr, TRUE);
    SendMessageW(owner, UM_VIEWOPTIONS, 0, 0);
}

void TextView::zoom(int32_t steps) {
    const int32_t current = fontHeight();
    int32_t at = 0;  // the largest size not above the current one
    while (at + 1 < zoomSizeCount && zoomSizes[at + 1] <= current) ++at;
    // Between two sizes, the smaller one is the first step down.
    int32_t target = at + steps;
    if (steps < 0 && zoomSizes[at] < current) ++target;
    if (target < 0) target = 0;
    if (target >= zoomSizeCount) target = zoomSizeCount - 1;
    setFontHeight(zoomSizes[target]);
}

void TextView::setMarkers(bool tabs, bool lineEnds, bool endOfFile) {
    showTabMarks = tabs;
    showLineEndMarks = lineEnds;
    showEofMark = endOfFile;
    if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
    SendMessageW(owner, UM_VIEWOPTIONS, 0, 0);
}
