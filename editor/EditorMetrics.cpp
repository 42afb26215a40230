// The editor's font and cell grid, kept on whole device pixels at any scale factor.
#include <QFontMetricsF>
#include <QScrollBar>
#include <cmath>

#include "editor/EditorImpl.h"
#include "editor/LineGutter.h"
#include "editor/PaletteColors.h"

namespace {

// Rounds a length to whole device pixels and returns it in logical units, never less than one
// device pixel, so that the divisions by cellW and lineH elsewhere never meet zero. At a ratio of
// 1.25, 7.5 becomes 9.375, rounds to 9 and comes back as 7.2.
qreal onDevicePixels(qreal length, qreal dpr) {
    const qreal pixels = std::round(length * dpr);
    return (pixels < 1 ? 1 : pixels) / dpr;
}

}  // namespace

void EditorWidget::Impl::updateMetrics() {
    dpr = q->viewport()->devicePixelRatioF();
    if (dpr <= 0) dpr = 1;
    // The grid comes from the height alone: each glyph is placed in its one or two cells whatever
    // the family's own advances (IPAGothic's are exactly those of the grid).
    font = QFont(fontFamily);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(fontHeight);
    font.setKerning(false);
    cellW = onDevicePixels(fontHeight / 2.0, dpr);
    // Twice the rounded cell, not the font height, so a row is whole device pixels too: height 15
    // at ratio 1 gives cells of 8 and rows of 16.
    lineH = 2 * cellW;
    const QFontMetricsF m(font);
    ascent = std::round(m.ascent() * dpr) / dpr;
    if (ascent > lineH) ascent = lineH;
    glyphs.reset(font, cellW);
    layoutChanged();
}

void EditorWidget::Impl::ensureMetrics() {
    // The ratio changes when the window moves to a screen of another scale; the scroll bars follow
    // because the page size in cells changes with the grid.
    if (q->viewport()->devicePixelRatioF() != dpr) {
        updateMetrics();
        updateScrollBars();
    }
}

int32_t EditorWidget::Impl::pageRows() const {
    const int32_t n = static_cast<int32_t>(q->viewport()->height() / lineH);
    return n < 1 ? 1 : n;
}

int32_t EditorWidget::Impl::pageColumns() const {
    const int32_t n = static_cast<int32_t>(q->viewport()->width() / cellW);
    return n < 1 ? 1 : n;
}

int32_t EditorWidget::Impl::currentWrapWidth() const {
    switch (wrap) {
        case Wrap::None: return 0;
        case Wrap::Column: return wrapColumn;
        case Wrap::Window: return pageColumns();
    }
    return 0;
}

int32_t EditorWidget::Impl::gutterWidth() const {
    if (!numbers) return 0;
    int32_t digits = 1;
    for (int64_t n = doc.lineCount(); n >= 10; n /= 10) ++digits;
    // Room for at least three digits keeps the gutter's width steady up to 999 lines; 12345 lines
    // take five digits and one spare cell.
    if (digits < 3) digits = 3;
    return static_cast<int32_t>(std::ceil((digits + 1) * cellW));
}

void EditorWidget::Impl::layoutChanged() {
    // The generation skips zero when the counter wraps round.
    if (++layoutGeneration == 0) layoutGeneration = 1;
    wrapWidth = currentWrapWidth();
    if (rowWidth() == 0) top.row = 0;
    const LineLayout& l = layoutOf(top.line);
    // A new wrap width can leave the top line with fewer rows than before, so the top row is
    // pulled back to its last one.
    if (top.row >= l.rowCount()) top.row = l.rowCount() - 1;
    if (gutter) gutter->update();
    q->viewport()->update();
}

const EditorColors& EditorWidget::Impl::colors() const {
    const QPalette& palette = q->palette();
    // The colours are worked out again only when the palette's cache key differs from the one they
    // were made for.
    if (palette.cacheKey() != colorsKey) {
        colorsKept = editorColorsOf(palette);
        colorsKey = palette.cacheKey();
    }
    return colorsKept;
}
