// The glyphs the editor draws its cells with: for each code point, the glyph of the view font or,
// when the font lacks it, of the fallback font Qt's own text layout picks for it (colour emoji,
// Hangul, rare kanji), made no wider than the cells the character takes.
#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QVector>
#include <cstdint>
#include <memory>

class GlyphCache {
public:
    struct Glyph {
        int32_t face = -1;     // index of faces(); -1: nothing to draw, -2: drawn as shaped text
        quint32 index = 0;     // glyph index in that face
        QPointF offset;        // from the cell's left edge on the baseline
    };

    // Every glyph goes: `font` at `cellWidth` device-independent pixels per cell.
    void reset(const QFont& font, qreal cellWidth);
    const Glyph& glyphOf(char32_t cp, int32_t cells) {
        if (cp < 0x10000) {
            const Entry* page = pages_[cp >> 8].get();
            if (page && page[cp & 0xFF].made) return page[cp & 0xFF].glyph;
        }
        return glyphMade(cp, cells);
    }
    const QRawFont& face(int32_t index) const { return faces_[index]; }

private:
    Glyph make(char32_t cp, int32_t cells);
    const Glyph& glyphMade(char32_t cp, int32_t cells);  // made (and kept) when first asked for
    int32_t faceIndex(const QRawFont& raw);

    QFont font_;
    qreal cellWidth_ = 1;
    // The BMP in pages of 256 made when first asked for; the other planes in a hash.
    struct Entry {
        bool made = false;
        Glyph glyph;
    };
    std::unique_ptr<Entry[]> pages_[256];
    QHash<char32_t, Glyph> astral_;
    QVector<QRawFont> faces_;
};
