// The font object behind an HFONT, with its glyph cache: the text of DrawTextW is drawn as glyph runs
// of cached glyph indexes, each unit looked up once per font through the toolkit's text layout (which
// also finds fallback fonts for glyphs the font lacks).
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>

#include "platform/ui/gdi.h"
#include "platform/ui/internal/paint.h"

namespace uilayer {

struct GlyphEntry {
    quint32 glyph;
    qreal advance;
    qreal offsetX;     // position of the glyph relative to the pen position
    qreal offsetY;
    signed char face;  // index into FontObject::faces; -1 no glyph, -2 not looked up yet, -3 drawn as text
    QGlyphRun run;     // the one glyph at its offset, ready to draw at the pen position on the baseline
};

struct FontObject {
    GdiObjectHeader header;
    LOGFONTW logFont;
    QFont font;
    int ascent;   // tmAscent
    int descent;  // tmDescent
    int height;   // tmHeight
    int externalLeading;
    int averageWidth;
    int maxWidth;
    // Faces the glyphs come from: the font itself first, then fallbacks as they turn up.
    static const int kMaxFaces = 16;
    QRawFont faces[kMaxFaces];
    int faceCount;
    // Glyph cache per UTF-16 unit, in pages of 256 units allocated on first use.
    GlyphEntry* pages[256];
};

FontObject* createFontObject(const LOGFONTW& logFont);
// The Qt font of a LOGFONTW, with the ascent, descent and cell height the font object reports.
QFont qtFontFromLogFont(const LOGFONTW& logFont, int* ascent, int* descent, int* height);
void destroyFontObject(FontObject* font);
// The stock font of the system (not deleted).
FontObject* systemFont();
// The cache entry of a unit (looked up on first use).
const GlyphEntry* glyphFor(FontObject* font, WCHAR unit);
// Draws `count` units with their top-left at (x, y) in the text colour of the device context (which
// has a painter). Cached glyphs join the context's batch; units without a cached single glyph
// (surrogate pairs, marks) go through the toolkit's text drawing. Returns the advance.
qreal drawUnits(FontObject* font, DeviceContext* dc, qreal x, qreal y, const WCHAR* text, int count);
qreal measureUnits(FontObject* font, const WCHAR* text, int count);

struct BrushObject {
    GdiObjectHeader header;
    COLORREF color;
    bool null;
};

}  // namespace uilayer
