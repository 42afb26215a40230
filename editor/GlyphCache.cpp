/*
 * Lays out one code point at a time with Qt and keeps the resulting glyph, so each is shaped once
 * until the next reset. A lookup missing from the BMP pages goes through glyphMade, which fills a
 * page entry or the hash from make. Glyphs name their font by position in faces_, so reset must
 * empty the pages, the hash and faces_ together.
 */
#include "editor/GlyphCache.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>
#include <unicode/uchar.h>

void GlyphCache::reset(const QFont& font, qreal cellWidth) {
    font_ = font;
    cellWidth_ = cellWidth;
    for (auto& page : pages_) page.reset();
    astral_.clear();
    faces_.clear();
}

// `cells` is not part of the key: the first request for a code point fixes its scale.
const GlyphCache::Glyph& GlyphCache::glyphMade(char32_t cp, int32_t cells) {
    if (cp < 0x10000) {
        std::unique_ptr<Entry[]>& page = pages_[cp >> 8];
        if (!page) page = std::make_unique<Entry[]>(256);
        Entry& e = page[cp & 0xFF];
        if (!e.made) {
            e.glyph = make(cp, cells);
            e.made = true;
        }
        return e.glyph;
    }
    // A later insertion can rehash and move the values, so callers must not hold this reference
    // across lookups.
    auto it = astral_.find(cp);
    if (it == astral_.end()) it = astral_.insert(cp, make(cp, cells));
    return it.value();
}

int32_t GlyphCache::faceIndex(const QRawFont& raw) {
    for (int32_t i = 0; i < faces_.size(); ++i)
        if (faces_[i] == raw) return i;
    faces_.append(raw);
    return static_cast<int32_t>(faces_.size() - 1);
}

GlyphCache::Glyph GlyphCache::make(char32_t cp, int32_t cells) {
    Glyph g;
    if (cp < 0x20 || cp == 0x7F || (cp >= 0xD800 && cp <= 0xDFFF)) return g;
    const QString text = QString::fromUcs4(&cp, 1);
    // Characters shown as emoji by default take the colour emoji font before any other.
    QFont font = font_;
    if (u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_EMOJI_PRESENTATION)) {
        QStringList families = font.families();
        families.prepend(QStringLiteral("Noto Color Emoji"));
        font.setFamilies(families);
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return g;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Several runs or glyphs do not fit one face and index, so the caller is told to draw shaped
    // text.
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) {
        g.face = -2;
        return g;
    }
    QRawFont raw = runs[0].rawFont();
    QPointF pos = runs[0].positions()[0];
    const qreal advance = line.naturalTextWidth();
    // A glyph of a fallback font wider than the character's cells (colour emoji are) is scaled
    // down to them, so that it never reaches into the next character.
    const qreal room = cellWidth_ * (cells < 1 ? 1 : cells);
    if (advance > room + 0.5 && raw.pixelSize() > 0 && raw.familyName() != QFontInfo(font_).family()) {
        // With room 16 and advance 20, k is 0.8: a 20 pixel font becomes 16, and heights shrink
        // towards the baseline.
        const qreal k = room / advance;
        raw.setPixelSize(raw.pixelSize() * k);
        pos.setX(pos.x() * k);
        pos.setY(line.ascent() + (pos.y() - line.ascent()) * k);
    }
    g.face = faceIndex(raw);
    g.index = runs[0].glyphIndexes()[0];
    g.offset = QPointF(pos.x(), pos.y() - line.ascent());
    return g;
}
