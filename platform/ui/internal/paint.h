// The device context and the paint pass of a window. A window paints into its own image (the surface);
// the client widget shows that image and draws the caret and the input method's text over it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include "platform/ui/gdi.h"

namespace uilayer {

struct Window;
struct FontObject;
struct BrushObject;

struct GdiObjectHeader {
    int kind;  // GdiFont or GdiBrush
    bool stock;
    int selected;  // number of device contexts it is selected into
    HGDIOBJ handle = nullptr;  // given when the object is registered (registerGdiObject)
};
enum GdiKind { GdiFont = 1, GdiBrush = 2 };

struct DeviceContext {
    HDC handle = nullptr;
    HWND window = nullptr;
    QPainter* painter = nullptr;  // null for a context that only measures
    FontObject* font = nullptr;
    BrushObject* brush = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    QColor penColor;  // the colour last set on the painter's pen
    bool penValid = false;
    // Glyphs of consecutive text calls in one face and colour, drawn as one glyph run by flushText
    // (before any other drawing, a clip change and the end of the pass).
    FontObject* batchFont = nullptr;
    int batchFace = -1;
    COLORREF batchColor = 0;
    int batchCount = 0;
    int batchCapacity = 0;
    quint32* batchGlyphs = nullptr;
    QPointF* batchPositions = nullptr;
};

// Draws the glyphs gathered in the device context.
void flushText(DeviceContext* dc);
// Frees what the device context gathered glyphs in.
void releaseTextBatch(DeviceContext* dc);

// The device context of a handle from GetDC or BeginPaint that is not released yet; null for any other.
DeviceContext* dcFromHandle(HDC dc);

// A RECT as a QRect, its coordinates first limited to a range where the toolkit's arithmetic cannot
// overflow (far beyond any surface). An empty or inverted RECT gives an empty QRect.
QRect toQRect(const RECT& r);
// The same for a position and a size (PatBlt's form; a negative size extends left or up).
QRect toQRect(qint64 x, qint64 y, qint64 width, qint64 height);
inline QColor colorFromRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Runs WM_PAINT for the window when its update region is not empty (the paint pass draws into the
// surface). Returns true when it painted.
bool paintPending(Window* w);

// Test and benchmark hook: paints what is pending and gives a copy of the window's client area as the
// window painted it (without the caret and the input method's text). False for a window without a surface.
bool renderWindowToImage(HWND window, QImage& image);
// The same with the caret and the composition text drawn over it, as the screen shows it.
bool grabWindowToImage(HWND window, QImage& image);

}  // namespace uilayer

class QPaintEvent;
class QWidget;
namespace uilayer {
// The client widget's paint event: WM_PAINT for what is invalid, then the surface, caret and composition.
void paintClient(Window* w, QWidget* widget, QPaintEvent* event);
}  // namespace uilayer
