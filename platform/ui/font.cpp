// Fonts: LOGFONTW to a Qt font whose cell is the height asked for, and the glyph cache through
// which text is drawn, with glyphs the font lacks taken from a fallback font that has them.
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>
#include <new>

#include "platform/core/heap.h"
#include "platform/ui/internal/font.h"
#include "platform/ui/internal/window_object.h"

namespace uilayer {

namespace {

const char16_t kMsGothic[] = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";
const char16_t kMsPGothic[] = u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";
const char16_t kMsMincho[] = u"\uFF2D\uFF33 \u660E\u671D";
const char16_t kMsPMincho[] = u"\uFF2D\uFF33 \uFF30\u660E\u671D";

// The Japanese face names (ＭＳ ゴシック and the like) as the IPA fonts this system has: fontconfig would give
// a Latin font for them, whose kana and kanji are not twice as wide as its Latin letters.
QStringList familiesFor(const LOGFONTW& lf, bool* substitute) {
    *substitute = true;
    int n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
    QString face = QString::fromUtf16(lf.lfFaceName, n);
    QString fixed = QStringLiteral("IPAGothic");
    QString proportional = QStringLiteral("IPAPGothic");
    if (face.isEmpty()) {
        bool wantsFixed = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
        return wantsFixed ? QStringList{fixed} : QStringList{proportional, fixed};
    }
    if (face == QString::fromUtf16(kMsGothic) || face.compare(QStringLiteral("MS Gothic"), Qt::CaseInsensitive) == 0 ||
        face == QString::fromUtf16(kMsMincho) || face.compare(QStringLiteral("MS Mincho"), Qt::CaseInsensitive) == 0 ||
        face.compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0)
        return {fixed};
    if (face == QString::fromUtf16(kMsPGothic) || face.compare(QStringLiteral("MS PGothic"), Qt::CaseInsensitive) == 0 ||
        face == QString::fromUtf16(kMsPMincho) || face.compare(QStringLiteral("MS PMincho"), Qt::CaseInsensitive) == 0 ||
        face.compare(QStringLiteral("MS UI Gothic"), Qt::CaseInsensitive) == 0 ||
        face.compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) == 0 ||
        face.compare(QStringLiteral("MS Shell Dlg"), Qt::CaseInsensitive) == 0)
        return {proportional, fixed};
    *substitute = false;
    return {face, proportional, fixed};
}

void freePages(FontObject* f) {
    for (int i = 0; i < 256; ++i) {
        GlyphEntry* page = f->pages[i];
        if (!page) continue;
        for (int j = 0; j < 256; ++j) page[j].~GlyphEntry();
        freeIfNotNull(page);
        f->pages[i] = nullptr;
    }
}

FontObject* gSystemFont = nullptr;

}  // namespace

QFont qtFontFromLogFont(const LOGFONTW& lf, int* ascentOut, int* descentOut, int* heightOut) {
    QFont font;
    bool substitute = false;
    font.setFamilies(familiesFor(lf, &substitute));
    font.setStyleHint(QFont::AnyStyle, (lf.lfQuality == NONANTIALIASED_QUALITY) ? QFont::NoAntialias : QFont::PreferDefault);
    if (lf.lfWeight > 0) {
        int weight = lf.lfWeight < 1 ? 1 : lf.lfWeight > 1000 ? 1000 : int(lf.lfWeight);
        font.setWeight(QFont::Weight(weight));
    }
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setKerning(false);
    int cell = lf.lfHeight;
    int ascent = 0, descent = 0, height = 0;
    if (cell > 0) {
        // The largest pixel size whose ascent and descent (unrounded) fit the cell height.
        if (cell > 2000) cell = 2000;
        // The Japanese faces named by LOGFONTW have their cell as their em square, and so does
        // their substitute here (its own ascent and descent are taller than its glyphs reach).
        int size = cell;
        auto fits = [&](int pixels) {
            QFont probe = font;
            probe.setPixelSize(pixels);
            QFontMetricsF m(probe);
            return m.ascent() + m.descent() <= cell + 0.05;
        };
        if (!substitute) {
            for (int step = 0; step < 64 && size > 1 && !fits(size); ++step) --size;
            for (int step = 0; step < 64 && fits(size + 1); ++step) ++size;
        }
        font.setPixelSize(size);
        QFontMetricsF m(font);
        ascent = qRound(m.ascent());
        if (ascent > cell) ascent = cell;
        height = cell;
        descent = cell - ascent;
    } else {
        int size = cell < 0 ? -cell : 12;
        if (size > 2000) size = 2000;
        font.setPixelSize(size);
        QFontMetricsF m(font);
        ascent = qRound(m.ascent());
        descent = qRound(m.descent());
        height = ascent + descent;
    }
    if (ascentOut) *ascentOut = ascent;
    if (descentOut) *descentOut = descent;
    if (heightOut) *heightOut = height;
    return font;
}

FontObject* createFontObject(const LOGFONTW& logFont) {
    ensureApplication();
    void* memory = allocFixed(sizeof(FontObject));
    if (!memory) return nullptr;
    FontObject* f = new (memory) FontObject;
    f->header.kind = GdiFont;
    f->header.stock = false;
    f->header.selected = 0;
    f->logFont = logFont;
    f->font = qtFontFromLogFont(logFont, &f->ascent, &f->descent, &f->height);
    QFontMetrics m(f->font);
    f->externalLeading = m.leading() > 0 ? m.leading() : 0;
    f->averageWidth = m.averageCharWidth();
    f->maxWidth = m.maxWidth();
    f->faceCount = 0;
    for (int i = 0; i < 256; ++i) f->pages[i] = nullptr;
    return f;
}

void destroyFontObject(FontObject* f) {
    if (!f) return;
    freePages(f);
    f->~FontObject();
    freeIfNotNull(f);
}

FontObject* systemFont() {
    if (!gSystemFont) {
        LOGFONTW lf = {};
        lf.lfHeight = 16;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        gSystemFont = createFontObject(lf);
        if (gSystemFont) gSystemFont->header.stock = true;
    }
    return gSystemFont;
}

const GlyphEntry* glyphFor(FontObject* f, WCHAR unit) {
    GlyphEntry*& page = f->pages[unit >> 8];
    if (!page) {
        page = static_cast<GlyphEntry*>(allocFixed(sizeof(GlyphEntry) * 256));
        if (!page) return nullptr;
        for (int j = 0; j < 256; ++j) {
            new (&page[j]) GlyphEntry;
            page[j].face = -2;
        }
    }
    GlyphEntry& e = page[unit & 0xFF];
    if (e.face != -2) return &e;
    e.face = -1;
    e.advance = 0;
    e.glyph = 0;
    e.offsetX = 0;
    e.offsetY = 0;
    if (unit < 0x20 || unit == 0x7F || (unit >= 0xD800 && unit <= 0xDFFF)) {
        if (unit >= 0xD800 && unit <= 0xDFFF) e.face = -3;
        return &e;
    }
    QString text = QString(QChar(char16_t(unit)));
    QTextLayout layout(text, f->font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return &e;
    QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) {
        e.face = -3;  // drawn as text
        e.advance = QFontMetricsF(f->font).horizontalAdvance(text);
        return &e;
    }
    QRawFont raw = runs[0].rawFont();
    quint32 glyph = runs[0].glyphIndexes()[0];
    QPointF pos = runs[0].positions()[0];
    qreal advance = line.naturalTextWidth();
    // A glyph from a fallback font (the font itself lacks it) is made no wider than the font's
    // em, the width of its own full-width characters, so that it stays inside the cells a
    // character of the font would take.
    const qreal em = f->font.pixelSize();
    if (em > 0 && advance > em + 0.5 && raw.pixelSize() > 0 && raw.familyName() != QFontInfo(f->font).family()) {
        const qreal k = em / advance;
        raw.setPixelSize(raw.pixelSize() * k);
        pos.setX(pos.x() * k);
        advance = em;
    }
    int face = -1;
    for (int i = 0; i < f->faceCount; ++i) {
        if (f->faces[i] == raw) {
            face = i;
            break;
        }
    }
    if (face < 0) {
        if (f->faceCount == FontObject::kMaxFaces) {
            e.face = -3;
            e.advance = QFontMetricsF(f->font).horizontalAdvance(text);
            return &e;
        }
        face = f->faceCount++;
        f->faces[face] = raw;
    }
    e.glyph = glyph;
    e.offsetX = pos.x();
    e.offsetY = pos.y() - line.ascent();
    e.advance = advance;
    e.face = static_cast<signed char>(face);
    e.run.setRawFont(raw);
    e.run.setGlyphIndexes({glyph});
    e.run.setPositions({QPointF(e.offsetX, e.offsetY)});
    return &e;
}

namespace {

// A unit that the toolkit draws together with the character before it.
bool joinsPrevious(char32_t c) {
    return QChar::isMark(c) || c == 0x200C || c == 0x200D;
}

// The units from i that are drawn as one piece of text: a surrogate pair, and the marks and
// joiners that follow it or a unit without a glyph of its own.
int textRunLength(const WCHAR* text, int i, int count) {
    int n = 1;
    if (QChar::isHighSurrogate(text[i]) && i + 1 < count && QChar::isLowSurrogate(text[i + 1])) n = 2;
    while (i + n < count) {
        char32_t c = text[i + n];
        int units = 1;
        if (QChar::isHighSurrogate(text[i + n]) && i + n + 1 < count && QChar::isLowSurrogate(text[i + n + 1])) {
            c = QChar::surrogateToUcs4(text[i + n], text[i + n + 1]);
            units = 2;
        }
        if (!joinsPrevious(c)) break;
        n += units;
    }
    return n;
}

// Whether the unit after i joins it, so that the glyph at i cannot be drawn on its own.
bool joinedAfter(const WCHAR* text, int i, int count) {
    if (i + 1 >= count) return false;
    char32_t c = text[i + 1];
    if (QChar::isHighSurrogate(text[i + 1]) && i + 2 < count && QChar::isLowSurrogate(text[i + 2]))
        c = QChar::surrogateToUcs4(text[i + 1], text[i + 2]);
    return joinsPrevious(c);
}

bool growBatch(DeviceContext* dc) {
    int capacity = dc->batchCapacity ? dc->batchCapacity * 2 : 256;
    quint32* glyphs = static_cast<quint32*>(allocFixed(sizeof(quint32) * size_t(capacity)));
    QPointF* positions = static_cast<QPointF*>(allocFixed(sizeof(QPointF) * size_t(capacity)));
    if (!glyphs || !positions) {
        freeIfNotNull(glyphs);
        freeIfNotNull(positions);
        return false;
    }
    for (int i = 0; i < capacity; ++i) new (&positions[i]) QPointF;
    for (int i = 0; i < dc->batchCount; ++i) {
        glyphs[i] = dc->batchGlyphs[i];
        positions[i] = dc->batchPositions[i];
    }
    freeIfNotNull(dc->batchGlyphs);
    freeIfNotNull(dc->batchPositions);
    dc->batchGlyphs = glyphs;
    dc->batchPositions = positions;
    dc->batchCapacity = capacity;
    return true;
}

// Sets the painter's pen to the context's text colour.
void usePen(DeviceContext* dc) {
    QColor c = colorFromRef(dc->textColor);
    if (!dc->penValid || dc->penColor != c) {
        dc->painter->setPen(c);
        dc->penColor = c;
        dc->penValid = true;
    }
}

// Adds one cached glyph to the context's batch at the pen position on the baseline.
void batchGlyph(FontObject* f, DeviceContext* dc, const GlyphEntry* e, qreal pen, qreal baseline) {
    if (dc->batchCount > 0 && (dc->batchFont != f || dc->batchFace != e->face || dc->batchColor != dc->textColor))
        flushText(dc);
    if (dc->batchCount == dc->batchCapacity && !growBatch(dc)) {
        // No room to gather: draw this glyph alone.
        flushText(dc);
        usePen(dc);
        dc->painter->drawGlyphRun(QPointF(pen, baseline), e->run);
        return;
    }
    dc->batchFont = f;
    dc->batchFace = e->face;
    dc->batchColor = dc->textColor;
    dc->batchGlyphs[dc->batchCount] = e->glyph;
    dc->batchPositions[dc->batchCount] = QPointF(pen + e->offsetX, baseline + e->offsetY);
    ++dc->batchCount;
}

// The one walk over a text's units, measuring it and, with a context, drawing it: a unit with a
// cached glyph is drawn from the cache (its face may be a fallback font that has the glyph); a
// surrogate pair, a unit followed by marks or joiners, and a unit the cache cannot hold as one
// glyph go to the toolkit's text drawing, which shapes them and falls back to other fonts itself.
qreal walkUnits(FontObject* f, DeviceContext* dc, qreal x, qreal y, const WCHAR* text, int count) {
    const qreal baseline = y + f->ascent;
    qreal pen = x;
    for (int i = 0; i < count; ++i) {
        const GlyphEntry* e = glyphFor(f, text[i]);
        if (!e) continue;
        if (e->face >= 0 && !joinedAfter(text, i, count)) {
            if (dc) batchGlyph(f, dc, e, pen, baseline);
            pen += e->advance;
        } else if (e->face != -1 || joinedAfter(text, i, count)) {
            const int n = textRunLength(text, i, count);
            const QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(text + i), n);
            if (dc) {
                flushText(dc);
                usePen(dc);
                if (dc->painter->font() != f->font) dc->painter->setFont(f->font);
                dc->painter->drawText(QPointF(pen, baseline), s);
            }
            pen += QFontMetricsF(f->font).horizontalAdvance(s);
            i += n - 1;
        }
    }
    return pen - x;
}

}  // namespace

void flushText(DeviceContext* dc) {
    if (!dc || dc->batchCount == 0) return;
    int count = dc->batchCount;
    dc->batchCount = 0;
    if (!dc->painter || !dc->batchFont) return;
    QColor c = colorFromRef(dc->batchColor);
    if (!dc->penValid || dc->penColor != c) {
        dc->painter->setPen(c);
        dc->penColor = c;
        dc->penValid = true;
    }
    QGlyphRun run;
    run.setRawFont(dc->batchFont->faces[dc->batchFace]);
    run.setRawData(dc->batchGlyphs, dc->batchPositions, count);
    dc->painter->drawGlyphRun(QPointF(0, 0), run);
}

void releaseTextBatch(DeviceContext* dc) {
    freeIfNotNull(dc->batchGlyphs);
    freeIfNotNull(dc->batchPositions);
    dc->batchGlyphs = nullptr;
    dc->batchPositions = nullptr;
    dc->batchCapacity = 0;
    dc->batchCount = 0;
}

qreal drawUnits(FontObject* f, DeviceContext* dc, qreal x, qreal y, const WCHAR* text, int count) {
    return walkUnits(f, dc, x, y, text, count);
}

qreal measureUnits(FontObject* f, const WCHAR* text, int count) { return walkUnits(f, nullptr, 0, 0, text, count); }

}  // namespace uilayer
