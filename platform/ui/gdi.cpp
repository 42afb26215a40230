// GDI objects and drawing: brushes, stock objects, selection, colours, text output and raster fills.
#include <QPainter>
#include <new>

#include "platform/core/handle_table.h"
#include "platform/core/heap.h"
#include "platform/ui/internal/font.h"
#include "platform/ui/internal/paint.h"
#include "platform/ui/internal/window_object.h"

using namespace uilayer;

namespace {

// Fonts, brushes and pens by handle. A stock object gets its handle on first use and keeps it.
HandleTable<GdiObjectHeader>& gdiObjects() {
    // The table is allocated once and never deleted, so handles stay usable even while static
    // objects are destroyed at exit.
    static auto* table = new HandleTable<GdiObjectHeader>(HandleKind::gdiObject);
    return *table;
}

// The handle of an object, given on first use; null when the table cannot take it.
HGDIOBJ handleOf(GdiObjectHeader* h) {
    // The handle is cached in the header, so one object is entered in the table once and keeps one
    // handle. If the table refuses it, the field stays null and the next call tries again.
    if (h && !h->handle) h->handle = gdiObjects().add(h);
    return h ? h->handle : nullptr;
}

const int kSysColorCount = 31;
BrushObject gStockBrushes[6];
BrushObject gSysBrushes[kSysColorCount];
bool gStockReady = false;
// Pens are bare headers without colour or width; they exist so that they can be selected and
// returned by handle.
GdiObjectHeader gStockPens[3];
// Indexed by stock number minus OEM_FIXED_FONT and filled on demand by GetStockObject; a null slot
// means not created yet.
FontObject* gStockFonts[8] = {};

// Every index gets an answer: one without a case of its own, even a negative one, falls through to
// light grey. Callers that need a range check make it themselves.
COLORREF sysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_MENU: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
    case COLOR_BTNTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION:
    case COLOR_GRAYTEXT:
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_BTNFACE:
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    default: return RGB(192, 192, 192);
    }
}

// Fills the brush and pen tables on the first call. Every function that hands out one of these
// entries must call it first, since before that their stock flags and colours are unset.
void makeStock() {
    if (gStockReady) return;
    gStockReady = true;
    const COLORREF colors[6] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0), 0};
    for (int i = 0; i < 6; ++i) {
        gStockBrushes[i].header = {GdiBrush, true, 0};
        gStockBrushes[i].color = colors[i];
        // The empty brush is told apart by this flag, not by its colour: black would otherwise
        // look the same.
        gStockBrushes[i].null = i == NULL_BRUSH;
    }
    for (int i = 0; i < kSysColorCount; ++i) {
        gSysBrushes[i].header = {GdiBrush, true, 0};
        gSysBrushes[i].color = sysColor(i);
        gSysBrushes[i].null = false;
    }
    for (int i = 0; i < 3; ++i) gStockPens[i] = {3, true, 0};
}

// A class background or FillRect brush may be a system colour index plus one, also with the system-colour
// flag 0x40000000 added. Such a value is no object: it gives the index plus one, else 0.
int colourIndexBrush(const void* object) {
    // For example, COLOR_BTNFACE + 1 is 16, and 0x40000010 loses the flag and gives 16 too; the
    // caller subtracts one again to get the colour index.
    uintptr_t value = reinterpret_cast<uintptr_t>(object) & ~uintptr_t(0x40000000);
    // The size test uses the unmasked value, so a 64-bit pointer is never taken for an index. The
    // flag on its own leaves 0 and is refused as well.
    if (reinterpret_cast<uintptr_t>(object) > uintptr_t(0xFFFFFFFFu) || value == 0 || value > uintptr_t(kSysColorCount)) return 0;
    return int(value);
}

// False means that there is nothing to paint with, either no brush or the empty one; the colour is
// then left unset and must not be read.
bool brushObjectColor(const BrushObject* b, COLORREF* color) {
    if (!b || b->null) return false;
    *color = b->color;
    return true;
}

// Resolves both forms of HBRUSH. The index form is tested before the table lookup because it is a
// plain number with no object behind it.
bool brushColor(HBRUSH brush, COLORREF* color) {
    if (!brush) return false;
    if (int index = colourIndexBrush(brush)) {
        *color = sysColor(index - 1);
        return true;
    }
    GdiObjectHeader* h = gdiObjects().find(brush);
    // The cast from header to brush relies on the header being the first member of BrushObject;
    // the same holds for the FontObject casts below.
    return h && h->kind == GdiBrush && brushObjectColor(reinterpret_cast<BrushObject*>(h), color);
}

// Null means that the context cannot be drawn on at present. Drawing functions treat that as
// success with nothing to do, while measuring still works.
QPainter* painterOf(DeviceContext* dc) {
    if (!dc || !dc->painter || !dc->painter->isActive()) return nullptr;
    return dc->painter;
}

// The painter for drawing other than text: the gathered glyphs go first, to keep the order of calls.
QPainter* painterForFill(DeviceContext* dc) {
    QPainter* p = painterOf(dc);
    if (p) flushText(dc);
    return p;
}

// A context with no font selected uses the system font. The result can still be null when that
// font could not be created, so callers check it.
FontObject* fontOf(DeviceContext* dc) { return dc && dc->font ? dc->font : systemFont(); }

// Text of a DrawTextW line with its & prefixes taken out ("&&" stays one &).
int stripPrefixes(const WCHAR* text, int count, WCHAR* out) {
    // The output is never longer than the input, so a buffer of count units is enough; no
    // terminator is written. "&File" gives "File", "A&&B" gives "A&B", and a lone & at the end is
    // dropped.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] == '&') {
            if (i + 1 < count && text[i + 1] == '&') {
                out[n++] = '&';
                ++i;
            }
            continue;
        }
        out[n++] = text[i];
    }
    return n;
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
    BrushObject* b = newLocal<BrushObject>();
    if (!b) return nullptr;
    b->header = {GdiBrush, false, 0};
    b->color = color & 0x00FFFFFF;
    b->null = false;
    HBRUSH handle = static_cast<HBRUSH>(handleOf(&b->header));
    // Without a handle nobody could reach or delete the brush, so it is freed here.
    if (!handle) deleteLocal(b);
    return handle;
}

COLORREF GetSysColor(int index) { return sysColor(index); }

// Returns a shared stock brush, the same handle on each call, which callers need not delete.
HBRUSH GetSysColorBrush(int index) {
    makeStock();
    if (index < 0 || index >= kSysColorCount) return nullptr;
    return static_cast<HBRUSH>(handleOf(&gSysBrushes[index].header));
}

HGDIOBJ GetStockObject(int object) {
    makeStock();
    if (object >= WHITE_BRUSH && object <= NULL_BRUSH) return handleOf(&gStockBrushes[object].header);
    if (object >= WHITE_PEN && object <= NULL_PEN) return handleOf(&gStockPens[object - WHITE_PEN]);
    // 15 lies within the font numbers but names no font here, so it falls through to null.
    if (object >= OEM_FIXED_FONT && object <= DEFAULT_GUI_FONT && object != 15) {
        int slot = object - OEM_FIXED_FONT;
        if (!gStockFonts[slot]) {
            LOGFONTW lf = {};
            bool fixed = object == OEM_FIXED_FONT || object == ANSI_FIXED_FONT || object == SYSTEM_FIXED_FONT;
            // The sign selects the meaning in qtFontFromLogFont: 16 is the height of the whole
            // cell, while -12 asks for a 12 pixel em and lets the cell height follow from the
            // font's ascent and descent.
            lf.lfHeight = object == DEFAULT_GUI_FONT ? -12 : 16;
            lf.lfPitchAndFamily = fixed ? FIXED_PITCH : VARIABLE_PITCH;
            lf.lfCharSet = SHIFTJIS_CHARSET;
            // SYSTEM_FONT shares the object that fontOf falls back to, so selecting it explicitly
            // or selecting nothing gives the same metrics and glyph cache.
            if (object == SYSTEM_FONT) {
                gStockFonts[slot] = systemFont();
            } else {
                gStockFonts[slot] = createFontObject(lf);
                // createFontObject clears the stock flag, so it is set afterwards. Without it
                // DeleteObject would free a font that this slot still points to.
                if (gStockFonts[slot]) gStockFonts[slot]->header.stock = true;
            }
        }
        return gStockFonts[slot] ? handleOf(&gStockFonts[slot]->header) : nullptr;
    }
    return nullptr;
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    if (!logFont) return nullptr;
    FontObject* f = createFontObject(*logFont);
    if (!f) return nullptr;
    HFONT handle = static_cast<HFONT>(handleOf(&f->header));
    if (!handle) destroyFontObject(f);
    return handle;
}

// Puts a font or brush into the context and returns the one it replaces, so that the caller can
// select it back later. When none was selected, the stock object standing for the default is
// returned instead.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = dcFromHandle(hdc);
    GdiObjectHeader* h = gdiObjects().find(object);
    if (!dc || !h) return nullptr;
    if (h->kind == GdiFont) {
        FontObject* old = dc->font;
        FontObject* f = reinterpret_cast<FontObject*>(h);
        // The selected count is what keeps DeleteObject from freeing an object in use. Selecting
        // the current font again goes from 1 to 2 and back to 1, so the count stays right.
        f->header.selected++;
        if (old) old->header.selected--;
        dc->font = f;
        return old ? handleOf(&old->header) : GetStockObject(SYSTEM_FONT);
    }
    if (h->kind == GdiBrush) {
        BrushObject* old = dc->brush;
        BrushObject* b = reinterpret_cast<BrushObject*>(h);
        b->header.selected++;
        if (old) old->header.selected--;
        dc->brush = b;
        return old ? handleOf(&old->header) : GetStockObject(WHITE_BRUSH);
    }
    // The context does not record pens: selecting one changes nothing, and the answer is BLACK_PEN
    // whichever pen was selected before.
    if (h->kind == 3) return GetStockObject(BLACK_PEN);
    return nullptr;
}

// Deleting a stock object reports success but leaves it alone; an object still selected in some
// context is refused and keeps its handle.
BOOL DeleteObject(HGDIOBJ object) {
    GdiObjectHeader* h = gdiObjects().find(object);
    if (!h) return FALSE;
    if (h->stock) return TRUE;
    if (h->selected > 0) return FALSE;
    // The handle leaves the table before the memory is freed, so no lookup can return a dead
    // object.
    gdiObjects().remove(object);
    if (h->kind == GdiFont) {
        destroyFontObject(reinterpret_cast<FontObject*>(h));
        return TRUE;
    }
    if (h->kind == GdiBrush) {
        deleteLocal(reinterpret_cast<BrushObject*>(h));
        return TRUE;
    }
    return FALSE;
}

// Answers for fonts only. A null buffer asks for the size needed; a buffer that is too small gets
// nothing rather than a partial copy.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObjectHeader* h = gdiObjects().find(object);
    if (!h || h->kind != GdiFont) return 0;
    if (!buffer) return int(sizeof(LOGFONTW));
    if (size < int(sizeof(LOGFONTW))) return 0;
    *static_cast<LOGFONTW*>(buffer) = reinterpret_cast<FontObject*>(h)->logFont;
    return int(sizeof(LOGFONTW));
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !tm) return FALSE;
    FontObject* f = fontOf(dc);
    if (!f) return FALSE;
    *tm = TEXTMETRICW{};
    tm->tmHeight = f->height;
    tm->tmAscent = f->ascent;
    tm->tmDescent = f->descent;
    int em = f->font.pixelSize();
    // The part of the cell beyond the em: a height of 14 with an em of 12 gives 2. It is held at 0
    // when the em is the taller.
    tm->tmInternalLeading = f->height > em ? f->height - em : 0;
    tm->tmExternalLeading = f->externalLeading;
    tm->tmAveCharWidth = f->averageWidth;
    tm->tmMaxCharWidth = f->maxWidth;
    tm->tmWeight = f->logFont.lfWeight ? f->logFont.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x30FB;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f->logFont.lfItalic;
    tm->tmUnderlined = f->logFont.lfUnderline;
    tm->tmStruckOut = f->logFont.lfStrikeOut;
    bool fixed = QFontInfo(f->font).fixedPitch() || (f->logFont.lfPitchAndFamily & 0x3) == FIXED_PITCH;
    // TMPF_FIXED_PITCH has the reverse of its name's meaning in the Windows API: the bit is set
    // for a variable pitch font.
    tm->tmPitchAndFamily = BYTE((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | (fixed ? FF_MODERN : FF_SWISS));
    tm->tmCharSet = f->logFont.lfCharSet;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    DeviceContext* dc = dcFromHandle(hdc);
    // Null text is accepted with a count of 0, which gives width 0 and the full font height.
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    FontObject* f = fontOf(dc);
    if (!f) return FALSE;
    // Rounds to the nearest pixel: 20.4 becomes 20 and 20.5 becomes 21.
    size->cx = LONG(measureUnits(f, text, count) + 0.5);
    size->cy = f->height;
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->textColor;
    // No flush is needed here: gathered glyphs carry the colour they were added with, and
    // batchGlyph flushes when the next glyph has another one.
    dc->textColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = dcFromHandle(hdc);
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = dcFromHandle(hdc);
    return dc ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = dcFromHandle(hdc);
    // An unknown mode returns 0 and leaves the current one in force.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = dcFromHandle(hdc);
    return dc ? dc->bkMode : 0;
}

namespace {

// Draws (or with a null painter only measures) one line of units at x, y; returns its width.
qreal textLine(DeviceContext* dc, QPainter* p, FontObject* f, qreal x, qreal y, const WCHAR* text, int count) {
    if (!p) return measureUnits(f, text, count);
    if (dc->bkMode == OPAQUE) {
        // Glyphs gathered earlier must reach the surface before the background is filled, or they
        // would appear on top of it.
        flushText(dc);
        qreal width = measureUnits(f, text, count);
        p->fillRect(QRectF(x, y, width, f->height), colorFromRef(dc->bkColor));
    }
    return drawUnits(f, dc, x, y, text, count);
}

}  // namespace

// Splits the text into lines, places each in the rectangle and draws it, or only measures with
// DT_CALCRECT. Lines are not wrapped at the rectangle's width.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !text || !rect) return 0;
    if (count < 0) {
        count = 0;
        while (text[count]) ++count;
    }
    FontObject* f = fontOf(dc);
    if (!f) return 0;
    QPainter* p = (format & DT_CALCRECT) ? nullptr : painterOf(dc);
    // The lines: with DT_SINGLELINE one, else split at CR, LF and CR LF.
    int lineCount = 0;
    qreal widest = 0;
    bool clip = p && !(format & DT_NOCLIP);
    if (clip) {
        // Text gathered before this call must be drawn now, or the new clip would cut it.
        flushText(dc);
        p->save();
        p->setClipRect(toQRect(*rect), Qt::IntersectClip);
    }
    WCHAR stackBuffer[256];
    int start = 0;
    // The test includes equality so that empty text still passes once and counts as one line.
    while (start <= count) {
        int end = start;
        if (!(format & DT_SINGLELINE))
            while (end < count && text[end] != '\r' && text[end] != '\n') ++end;
        else
            end = count;
        const WCHAR* line = text + start;
        int n = end - start;
        WCHAR* stripped = nullptr;
        if (!(format & DT_NOPREFIX)) {
            bool hasPrefix = false;
            for (int i = 0; i < n; ++i) hasPrefix |= line[i] == '&';
            if (hasPrefix) {
                // Lines of up to 256 units use the stack buffer. If the allocation for a longer
                // one fails, the line is drawn with its & characters left in.
                stripped = n <= 256 ? stackBuffer : static_cast<WCHAR*>(allocFixed(sizeof(WCHAR) * size_t(n)));
                if (stripped) {
                    n = stripPrefixes(line, n, stripped);
                    line = stripped;
                }
            }
        }
        qreal width = measureUnits(f, line, n);
        qreal left = rect->left, right = rect->right, top = rect->top, bottom = rect->bottom;
        qreal x = left;
        if (format & DT_CENTER)
            x = left + (right - left - width) / 2;
        else if (format & DT_RIGHT)
            x = right - width;
        qreal y = top + qreal(lineCount) * f->height;
        // Vertical placement applies to a single line only; several lines always run down from the
        // top.
        if (format & DT_SINGLELINE) {
            if (format & DT_VCENTER)
                y = top + (bottom - top - f->height) / 2;
            else if (format & DT_BOTTOM)
                y = bottom - f->height;
        }
        if (p) textLine(dc, p, f, x, y, line, n);
        if (width > widest) widest = width;
        if (stripped && stripped != stackBuffer) freeIfNotNull(stripped);
        ++lineCount;
        if (end >= count) break;
        start = end + 1;
        // CR LF counts as one break, but "a\n\nb" gives three lines, the middle one empty.
        if (text[end] == '\r' && start < count && text[start] == '\n') ++start;
        // A break at the very end opens no further line: "ab\r\n" is one line.
        if (start >= count) break;
    }
    if (clip) {
        // The gathered glyphs have to be drawn while the clip is still in force.
        flushText(dc);
        p->restore();
        // Restoring the painter also brings back its earlier pen, so the cached pen colour no
        // longer holds and must be set again for the next text.
        dc->penValid = false;
    }
    int height = lineCount * f->height;
    if (format & DT_CALCRECT) {
        // Rounds the width up, so 20.1 becomes 21 and 20.0 stays 20. The sums are 64-bit because
        // left plus width may exceed a LONG; the result is capped instead.
        qint64 right = qint64(rect->left) + qint64(widest + 0.999);
        qint64 bottom = qint64(rect->top) + height;
        rect->right = LONG(right > INT32_MAX ? INT32_MAX : right);
        rect->bottom = LONG(bottom > INT32_MAX ? INT32_MAX : bottom);
    }
    return height;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || (!text && count > 0)) return FALSE;
    FontObject* f = fontOf(dc);
    QPainter* p = painterForFill(dc);
    if (!f || !p) return TRUE;
    bool clip = rect && (options & ETO_CLIPPED);
    QRect r = rect ? toQRect(*rect) : QRect();
    if (rect && (options & ETO_OPAQUE)) p->fillRect(r, colorFromRef(dc->bkColor));
    if (clip) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    int saved = dc->bkMode;
    // The rectangle has already been filled, so textLine must not paint a second background behind
    // the text. The caller's mode is put back after the drawing.
    if (options & ETO_OPAQUE) dc->bkMode = TRANSPARENT;
    if (!dx) {
        textLine(dc, p, f, x, y, text, int(count));
    } else {
        // Each unit is placed by the caller's distances, not by its glyph width: with x 10 and dx
        // {8, 16} the units start at 10 and 18. The array needs count entries.
        qreal pen = x;
        for (UINT i = 0; i < count; ++i) {
            textLine(dc, p, f, pen, y, text + i, 1);
            pen += dx[i];
        }
    }
    dc->bkMode = saved;
    if (clip) {
        flushText(dc);
        p->restore();
        dc->penValid = false;
    }
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    // Checked before the conversion to UINT, which would turn -1 into a huge count.
    if (count < 0) return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    QPainter* p = painterForFill(dc);
    if (!p) return TRUE;
    QRect r = toQRect(x, y, width, height);
    if (r.isEmpty()) return TRUE;
    COLORREF brush = 0;
    // A context with no brush selected paints white, in line with the WHITE_BRUSH that
    // SelectObject reports. With the empty brush hasBrush is false and the pattern operations draw
    // nothing.
    bool hasBrush = dc->brush ? brushObjectColor(dc->brush, &brush) : (brush = RGB(255, 255, 255), true);
    switch (rop) {
    case DSTINVERT:
        // Inverts what is already there; the white passed below has no influence. The mode must go
        // back to SourceOver, or later drawing would invert too.
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->fillRect(r, Qt::white);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return TRUE;
    case PATINVERT:
        if (!hasBrush) return TRUE;
        // Exclusive or with the brush colour, so the same call made twice restores the pixels.
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(r, colorFromRef(brush));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return TRUE;
    case PATCOPY:
        if (hasBrush) p->fillRect(r, colorFromRef(brush));
        return TRUE;
    case BLACKNESS: p->fillRect(r, Qt::black); return TRUE;
    case WHITENESS: p->fillRect(r, Qt::white); return TRUE;
    default: return FALSE;
    }
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !rect) return 0;
    COLORREF color;
    // The empty brush, or a handle that is no known brush, draws nothing and still reports
    // success; only a null handle gives 0.
    if (!brushColor(brush, &color)) return brush ? 1 : 0;
    QPainter* p = painterForFill(dc);
    if (!p) return 1;
    QRect r = toQRect(*rect);
    if (!r.isEmpty()) p->fillRect(r, colorFromRef(color));
    return 1;
}
