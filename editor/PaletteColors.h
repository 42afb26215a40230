// The colours of the text area that a palette does not name, worked out from it so that they stay
// readable on any palette: the markers (tab, line end, end of text) at least 3:1 against the
// background and the caret line, the line numbers at least 4.5:1 against the gutter, the selected
// text at least 4.5:1 against the selection. Contrast is the ratio of relative luminances used for
// text on screens: (L1 + 0.05) / (L2 + 0.05), from 1 (none) to 21 (black on white).
#pragma once

#include <QColor>
#include <QPalette>
#include <algorithm>
#include <initializer_list>
#include <cmath>

namespace palettecolors {

inline double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// `a` moved `k` of the way (0..1) to `b`, channel by channel.
inline QColor mix(const QColor& a, const QColor& b, double k) {
    auto one = [k](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * k)); };
    return QColor(one(a.red(), b.red()), one(a.green(), b.green()), one(a.blue(), b.blue()));
}

}  // namespace palettecolors

inline double relativeLuminance(const QColor& c) {
    using palettecolors::channel;
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `wanted`, moved towards black or towards white just far enough to reach `ratio` against every
// one of `backgrounds` (the nearer of the two ways); 4.5 can be reached against any one background.
inline QColor readableOn(const QColor& wanted, std::initializer_list<QColor> backgrounds, double ratio) {
    auto worst = [&backgrounds](const QColor& c) {
        double least = 21;
        for (const QColor& b : backgrounds) least = std::min(least, contrastRatio(c, b));
        return least;
    };
    if (worst(wanted) >= ratio) return wanted;
    const QColor black(Qt::black), white(Qt::white);
    for (int step = 1; step <= 32; ++step) {
        for (const QColor& end : {black, white}) {
            const QColor c = palettecolors::mix(wanted, end, step / 32.0);
            if (worst(c) >= ratio) return c;
        }
    }
    return worst(black) >= worst(white) ? black : white;
}

inline QColor readableOn(const QColor& wanted, const QColor& background, double ratio) {
    return readableOn(wanted, {background}, ratio);
}

// Whether a palette is a dark one: light text on a dark background.
inline bool isDarkPalette(const QPalette& p) {
    return relativeLuminance(p.color(QPalette::Base)) < relativeLuminance(p.color(QPalette::Text));
}

struct EditorColors {
    QColor text, base;
    QColor caretLine;  // the background of the caret's line
    QColor gutter;     // the background of the line numbers
    QColor lineNumber;
    QColor marker;  // tabs, line ends and the end of the text
    QColor selection, selectedText;
};

inline EditorColors editorColorsOf(const QPalette& p) {
    using palettecolors::mix;
    EditorColors c;
    c.base = p.color(QPalette::Base);
    c.text = readableOn(p.color(QPalette::Text), c.base, 4.5);
    // The caret line a shade towards the text, or away from it where that would leave the text too
    // little contrast (a mid-grey background), or none.
    const QColor away = relativeLuminance(c.text) < relativeLuminance(c.base) ? QColor(Qt::white) : QColor(Qt::black);
    c.caretLine = c.base;
    for (const QColor& shade : {mix(c.base, c.text, 1.0 / 14), mix(c.base, away, 1.0 / 14)}) {
        if (contrastRatio(c.text, shade) >= 4.5) {
            c.caretLine = shade;
            break;
        }
    }
    const QColor alternate = p.color(QPalette::AlternateBase);
    c.gutter = alternate != c.base ? alternate : mix(c.base, c.text, 1.0 / 16);
    QColor dim = p.color(QPalette::PlaceholderText);
    if (!dim.isValid() || dim == c.text) dim = mix(c.text, c.base, 0.35);
    c.lineNumber = readableOn(dim, c.gutter, 4.5);
    // Violet: unlike any text colour, lighter on a dark background.
    const bool dark = isDarkPalette(p);
    const QColor violet = dark ? QColor(190, 160, 255) : QColor(160, 110, 240);
    c.marker = readableOn(violet, {c.base, c.caretLine}, 3.0);
    c.selection = p.color(QPalette::Highlight);
    c.selectedText = readableOn(p.color(QPalette::HighlightedText), c.selection, 4.5);
    return c;
}
