// Painting: the window's surface, invalidation, the paint pass and window scrolling.
#include <QPaintEvent>
#include <QWidget>
#include <cstring>
#include <new>

#include "platform/core/handle_table.h"
#include "platform/core/heap.h"
#include "platform/ui/internal/font.h"
#include "platform/ui/internal/overlays.h"
#include "platform/ui/internal/paint.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

using namespace uilayer;

namespace {

// The table is made on first use and is never destroyed, so handles can still be looked up and
// released while the program exits.
HandleTable<DeviceContext>& deviceContexts() {
    static auto* table = new HandleTable<DeviceContext>(HandleKind::deviceContext);
    return *table;
}

QRect qrect(const RECT& r) { return toQRect(r); }

// QRect's right() and bottom() are the last pixels inside, while a RECT's edges lie one past them:
// x 10 with width 5 has right() 14 and gives 15. An empty rectangle becomes all zeros.
void toRect(const QRect& q, RECT* r) {
    if (q.isEmpty()) {
        r->left = r->top = r->right = r->bottom = 0;
        return;
    }
    r->left = q.left();
    r->top = q.top();
    r->right = q.right() + 1;
    r->bottom = q.bottom() + 1;
}

// The surface holds device pixels: its size is the client size times the screen's (whole) pixel ratio.
int scaleOf(const QImage& image) { return image.isNull() ? 1 : qMax(1, qRound(image.devicePixelRatio())); }

// The client area in client units, taken from the surface and not from the widget. Without a
// surface it is empty, so InvalidateRect then has nothing to mark.
QRect clientBounds(const Window* w) {
    int scale = scaleOf(w->surface);
    return QRect(0, 0, w->surface.width() / scale, w->surface.height() / scale);
}

QRect scaled(const QRect& r, int scale) { return QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale); }

// Rounds the screen's ratio to a whole number of at least 1: 1.25 gives 1 and 1.5 gives 2. Whole
// factors keep client rectangles on device pixel borders.
int screenScale(const Window* w) { return w->client ? qMax(1, qRound(w->client->devicePixelRatioF())) : 1; }

// Makes a device context with the system font selected and registers its handle; the caller must
// end it with deleteDc. The font's selected count goes up here and comes down there.
DeviceContext* newDc(HWND window) {
    DeviceContext* dc = newLocal<DeviceContext>();
    if (!dc) return nullptr;
    dc->handle = static_cast<HDC>(deviceContexts().add(dc));
    if (!dc->handle) {
        deleteLocal(dc);
        return nullptr;
    }
    dc->window = window;
    dc->font = systemFont();
    if (dc->font) dc->font->header.selected++;
    return dc;
}

void deleteDc(DeviceContext* dc) {
    if (!dc) return;
    deviceContexts().remove(dc->handle);
    if (dc->font) dc->font->header.selected--;
    if (dc->brush) dc->brush->header.selected--;
    // Text still held in the batch has to be drawn while the painter is active, so it is flushed
    // before end().
    if (dc->painter) {
        flushText(dc);
        dc->painter->end();
        delete dc->painter;
    }
    releaseTextBatch(dc);
    deleteLocal(dc);
}

// The region the client widget is showing right now, while its paint event runs.
const QRegion* gPresenting = nullptr;

// Moves the pixels of `source` (inside the image) by dx, dy.
void movePixels(QImage& image, const QRect& dest, int dx, int dy) {
    // `dest` is where the pixels arrive; they are read from dest shifted back by dx, dy. The
    // caller must see that both places lie inside the image.
    if (dest.isEmpty()) return;
    uchar* bits = image.bits();
    qsizetype stride = image.bytesPerLine();
    // Four bytes per pixel, as resizeSurface makes the surface in Format_RGB32.
    int bytes = dest.width() * 4;
    // Moving down, rows are copied from the bottom up, so that each is read before it is
    // overwritten: with dy 2, row 9 takes row 7 before row 7 takes row 5. Other moves go top down,
    // and memmove handles overlap within one row.
    if (dy > 0) {
        for (int y = dest.bottom(); y >= dest.top(); --y)
            std::memmove(bits + y * stride + dest.left() * 4, bits + (y - dy) * stride + (dest.left() - dx) * 4, size_t(bytes));
    } else {
        for (int y = dest.top(); y <= dest.bottom(); ++y)
            std::memmove(bits + y * stride + dest.left() * 4, bits + (y - dy) * stride + (dest.left() - dx) * 4, size_t(bytes));
    }
}

}  // namespace

namespace uilayer {

DeviceContext* dcFromHandle(HDC dc) { return deviceContexts().find(dc); }

namespace {
// Coordinates are held within 16777216 either way. The widest rectangle is then 33554432, so right
// - left cannot overflow an int even for a RECT with extreme edges.
const qint64 kCoordinateLimit = qint64(1) << 24;
int limited(qint64 v) { return int(v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : v); }
}  // namespace

QRect toQRect(const RECT& r) {
    int left = limited(r.left), top = limited(r.top), right = limited(r.right), bottom = limited(r.bottom);
    if (right <= left || bottom <= top) return QRect();
    return QRect(left, top, right - left, bottom - top);
}

// A negative size extends to the left or upwards: x 50 with width -20 becomes x 30 with width 20.
// The sums are done in 64 bits and limited afterwards.
QRect toQRect(qint64 x, qint64 y, qint64 width, qint64 height) {
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    RECT r;
    r.left = limited(x);
    r.top = limited(y);
    r.right = limited(x + width);
    r.bottom = limited(y + height);
    return toQRect(r);
}

// Gives the window a surface of the new client size, keeps the old pixels at the top left and
// marks what has to be painted. Size and scale both have to match for the call to do nothing.
void resizeSurface(Window* w, int width, int height) {
    int scale = screenScale(w);
    QRect old = clientBounds(w);
    if (!w->surface.isNull() && old.width() == width && old.height() == height && scaleOf(w->surface) == scale) return;
    int oldWidth = w->surface.isNull() ? 0 : old.width();
    int oldHeight = w->surface.isNull() ? 0 : old.height();
    if (scaleOf(w->surface) != scale) oldWidth = oldHeight = 0;  // another screen: everything is painted again
    if (width <= 0 || height <= 0) {
        w->surface = QImage();
        w->updateRegion = QRegion();
        w->eraseRegion = QRegion();
        return;
    }
    if (qint64(width) * height * scale * scale > (qint64(1) << 26)) return;  // beyond any screen
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    if (image.isNull()) return;
    // With the ratio set, painters on the image work in client units, so the old surface can be
    // drawn at 0, 0 whatever the scale.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    if (oldWidth > 0 && oldHeight > 0) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, w->surface);
    }
    w->surface = image;
    QRect all(0, 0, width, height);
    UINT classStyle = w->cls ? w->cls->wc.style : 0;
    // A class with CS_HREDRAW or CS_VREDRAW is painted again in full when that dimension changes.
    // Otherwise only the new strip is marked: growing from 100 to 120 wide marks x 100 to 119.
    bool redrawAll = (width != oldWidth && (classStyle & CS_HREDRAW)) || (height != oldHeight && (classStyle & CS_VREDRAW));
    QRegion fresh = redrawAll ? QRegion(all) : QRegion(all).subtracted(QRegion(0, 0, oldWidth, oldHeight));
    // What was already waiting stays marked, cut to the new size.
    w->updateRegion = (w->updateRegion & all) | fresh;
    w->eraseRegion = (w->eraseRegion & all) | fresh;
    if (w->client) w->client->update();
}

// Sends WM_PAINT at once when something is waiting. It does nothing during a BeginPaint pass,
// which keeps painting from nesting. The handler may destroy the window, so callers must look it
// up again afterwards.
bool paintPending(Window* w) {
    if (!w || w->painting || w->updateRegion.isEmpty() || w->surface.isNull()) return false;
    HWND handle = w->handle;
    SendMessageW(handle, WM_PAINT, 0, 0);
    return true;
}

void paintClient(Window* w, QWidget* widget, QPaintEvent* event) {
    HWND handle = w->handle;
    // The window may have moved to a screen with another ratio; the surface is then remade at the
    // same client size and marked for painting in full.
    if (!w->surface.isNull() && scaleOf(w->surface) != screenScale(w)) {
        QRect bounds = clientBounds(w);
        resizeSurface(w, bounds.width(), bounds.height());
    }
    QRegion region = event->region();
    // The outer value is kept and put back, since a handler may cause another widget's paint event
    // while this one runs.
    const QRegion* outer = gPresenting;
    gPresenting = &region;
    paintPending(w);
    gPresenting = outer;
    // The WM_PAINT handler may have destroyed the window; the old pointer is not used past this
    // point.
    w = windowFromHandle(handle);
    QPainter p(widget);
    for (const QRect& r : region) {
        if (!w || w->surface.isNull()) {
            p.fillRect(r, Qt::white);
            continue;
        }
        // The target is in client units and the source in device pixels: at scale 2, the rectangle
        // 10, 10, 20, 20 is read from 20, 20, 40, 40.
        p.drawImage(QRectF(r), w->surface, QRectF(scaled(r, scaleOf(w->surface))));
    }
    if (!w) return;
    if (!w->surface.isNull()) {
        QRect bounds = clientBounds(w);
        for (const QRect& r : region.subtracted(bounds)) p.fillRect(r, Qt::white);
    }
    // The caret and the composition go on the widget only. The surface keeps the pixels beneath
    // them, so the next paint event can show the window without them.
    drawCaret(handle, p, w->surface);
    drawComposition(w, p);
}

bool renderWindowToImage(HWND window, QImage& image) {
    Window* w = windowFromHandle(window);
    if (!w) return false;
    paintPending(w);
    w = windowFromHandle(window);
    if (!w || w->surface.isNull()) return false;
    // A deep copy, so later painting in the window does not change the caller's image.
    image = w->surface.copy();
    return true;
}

// The same picture with the caret and the composition on top, drawn into the copy and not into the
// window's surface.
bool grabWindowToImage(HWND window, QImage& image) {
    if (!renderWindowToImage(window, image)) return false;
    Window* w = windowFromHandle(window);
    QPainter p(&image);
    drawCaret(window, p, w->surface);
    drawComposition(w, p);
    return true;
}

}  // namespace uilayer

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    Window* w = windowFromHandle(window);
    // One pass at a time for each window: until EndPaint ends this one, another call gets null.
    if (!w || !paint || w->painting) return nullptr;
    std::memset(paint, 0, sizeof *paint);
    QRegion region = w->updateRegion & clientBounds(w);
    bool erase = !(w->eraseRegion & region).isEmpty();
    // Both regions are emptied before any handler runs, so whatever is invalidated during the pass
    // stays marked for the next one.
    w->updateRegion = QRegion();
    w->eraseRegion = QRegion();
    DeviceContext* dc = newDc(window);
    if (!dc) return nullptr;
    if (!w->surface.isNull()) {
        dc->painter = new QPainter;
        if (dc->painter->begin(&w->surface)) {
            // Drawing is limited to what was waiting, even if the handler draws its whole window.
            dc->painter->setClipRegion(region);
        }
    }
    // Set before WM_ERASEBKGND is sent, so that its handler cannot start a second pass or scroll
    // the surface under the open painter.
    w->painting = true;
    w->paintDc = dc->handle;
    paint->hdc = w->paintDc;
    toRect(region.boundingRect(), &paint->rcPaint);
    if (erase) {
        LRESULT erased = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
        // A zero answer means the background was not erased, and fErase leaves that to the code
        // that called BeginPaint.
        paint->fErase = erased ? FALSE : TRUE;
    }
    // The erase handler may have destroyed the window.
    w = windowFromHandle(window);
    // Outside the client widget's paint event, what this pass paints is shown by a later one.
    if (w && w->client && (!gPresenting || !region.subtracted(*gPresenting).isEmpty())) w->client->update(region);
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    Window* w = windowFromHandle(window);
    if (!paint || !paint->hdc) return FALSE;
    DeviceContext* dc = dcFromHandle(paint->hdc);
    // Only the context of the current pass ends it. The context itself is deleted below even when
    // the window no longer exists.
    if (w && w->paintDc == paint->hdc) {
        w->painting = false;
        w->paintDc = nullptr;
    }
    if (!dc) return FALSE;
    deleteDc(dc);
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    Window* w = windowFromHandle(window);
    // A null window succeeds without marking anything; an unknown handle fails.
    if (!w) return window == nullptr;
    QRect bounds = clientBounds(w);
    QRect r = rect ? (qrect(*rect) & bounds) : bounds;
    if (r.isEmpty()) return TRUE;
    w->updateRegion += r;
    if (erase) w->eraseRegion += r;
    // Only schedules a paint event; WM_PAINT is sent when the widget is painted or an image of the
    // window is asked for.
    if (w->client) w->client->update(r);
    return TRUE;
}

// Takes the rectangle off both waiting lists, so no erase is left for a part that needs no
// painting. A null rectangle clears them.
BOOL ValidateRect(HWND window, const RECT* rect) {
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    if (!rect) {
        w->updateRegion = QRegion();
        w->eraseRegion = QRegion();
        return TRUE;
    }
    QRect r = qrect(*rect);
    w->updateRegion -= r;
    w->eraseRegion -= r;
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    QRect r = w->updateRegion.boundingRect();
    if (rect) toRect(r, rect);
    return r.isEmpty() ? FALSE : TRUE;
}

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN, LPRECT update,
                   UINT flags) {
    Window* w = windowFromHandle(window);
    // Emptied first, so the early returns below also leave a defined rectangle.
    if (update) SetRectEmpty(update);
    if (!w) return ERROR;
    // During a pass, a painter may be open on the surface whose pixels would be moved.
    if (w->painting) return ERROR;
    QRect bounds = clientBounds(w);
    QRect area = scroll ? (qrect(*scroll) & bounds) : bounds;
    if (clip) area &= qrect(*clip);
    if (area.isEmpty()) return NULLREGION;
    // A move by the whole area or more uncovers all of it.
    if (dx > area.width()) dx = area.width();
    if (dx < -area.width()) dx = -area.width();
    if (dy > area.height()) dy = area.height();
    if (dy < -area.height()) dy = -area.height();
    // Cutting the shifted area to the area itself keeps source and target inside it. For an area
    // of x 0 to 99 and dx 30, pixels arrive at 30 to 99 and 0 to 29 is uncovered. A move by the
    // full width leaves this empty, and nothing is copied.
    QRect dest = area.translated(dx, dy) & area;
    if (!w->surface.isNull()) {
        int scale = scaleOf(w->surface);
        movePixels(w->surface, scaled(dest, scale), dx * scale, dy * scale);
    }
    QRegion uncovered = QRegion(area).subtracted(dest);
    // What was waiting to be painted in the area moves with the pixels.
    QRegion pending = w->updateRegion & area;
    QRegion pendingErase = w->eraseRegion & area;
    w->updateRegion = w->updateRegion.subtracted(area) | (pending.translated(dx, dy) & area);
    w->eraseRegion = w->eraseRegion.subtracted(area) | (pendingErase.translated(dx, dy) & area);
    // Without SW_INVALIDATE the uncovered part is not marked; the caller has to paint it, using
    // the `update` rectangle.
    if (flags & SW_INVALIDATE) {
        w->updateRegion += uncovered;
        if (flags & SW_ERASE) w->eraseRegion += uncovered;
    }
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            QWidget* f = frameWidget(c);
            // Child windows have surfaces of their own, so their frames are moved instead of their
            // pixels; those outside the area stay where they are.
            if (f && f->geometry().intersects(area)) f->move(f->pos() + QPoint(dx, dy));
        }
    }
    if (w->client) w->client->update(area);
    // This is the bounding rectangle. A diagonal move uncovers an L shape, for which it covers the
    // whole area and the result is COMPLEXREGION.
    if (update) toRect(uncovered.boundingRect(), update);
    if (uncovered.isEmpty()) return NULLREGION;
    return uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A null window is allowed, but an unknown handle is not. No painting pass is started, so the
// waiting regions stay as they are; the caller must give the context back with ReleaseDC.
HDC GetDC(HWND window) {
    if (window && !windowFromHandle(window)) return nullptr;
    ensureApplication();
    DeviceContext* dc = newDc(window);
    return dc ? dc->handle : nullptr;
}

// The context is found by its handle alone, and the window argument plays no part. An unknown
// handle returns 0.
int ReleaseDC(HWND, HDC dc) {
    DeviceContext* context = dcFromHandle(dc);
    if (!context) return 0;
    deleteDc(context);
    return 1;
}
