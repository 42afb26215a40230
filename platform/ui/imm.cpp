// The input method: the composition point and font the toolkit's input method asks for, the text being
// composed (shown by the layer over the window) and the committed text (WM_IME_COMPOSITION).
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QWidget>

#include "platform/ui/caret.h"
#include "platform/ui/imm.h"
#include "platform/ui/internal/font.h"
#include "platform/ui/internal/overlays.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

using namespace uilayer;

namespace {

Window* windowOfContext(HIMC context) { return windowFromHandle(reinterpret_cast<HWND>(context)); }

void queryChanged(Window* w, Qt::InputMethodQueries queries) {
    if (w->client && w->client->hasFocus() && QCoreApplication::instance()) QGuiApplication::inputMethod()->update(queries);
}

// Where the composition text is drawn, client coordinates.
QRect overlayRectFor(Window* w) {
    if (w->ime.preedit.isEmpty()) return QRect();
    QFont font = compositionFont(w);
    QFontMetrics m(font);
    QRect cursor = compositionCursorRect(w);
    return QRect(cursor.topLeft(), QSize(m.horizontalAdvance(w->ime.preedit) + 2, m.height() + 2));
}

void repaintOverlay(Window* w, const QRect& before) {
    QRect after = overlayRectFor(w);
    if (w->client) {
        if (!before.isEmpty()) w->client->update(before);
        if (!after.isEmpty()) w->client->update(after);
    }
}

}  // namespace

namespace uilayer {

QFont compositionFont(Window* w) {
    if (w->ime.hasFont) return qtFontFromLogFont(w->ime.font, nullptr, nullptr, nullptr);
    return w->client ? w->client->font() : QFont();
}

QRect compositionCursorRect(Window* w) {
    int height = QFontMetrics(compositionFont(w)).height();
    if (w->ime.style & (CFS_POINT | CFS_FORCE_POSITION)) return QRect(w->ime.point.x, w->ime.point.y, 1, height);
    if (w->ime.style & CFS_RECT) {
        const RECT& a = w->ime.area;
        return QRect(a.left, a.top, a.right > a.left ? a.right - a.left : 1, a.bottom > a.top ? a.bottom - a.top : height);
    }
    POINT p = {0, 0};
    GetCaretPos(&p);
    return QRect(p.x, p.y, 1, height);
}

void drawComposition(Window* w, QPainter& painter) {
    if (!w || w->ime.preedit.isEmpty()) return;
    QFont font = compositionFont(w);
    QFontMetrics m(font);
    QRect r = overlayRectFor(w);
    painter.save();
    painter.setClipping(false);
    painter.fillRect(r, Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(r.left() + 1, r.top() + 1 + m.ascent()), w->ime.preedit);
    int underline = r.top() + 1 + m.ascent() + 1;
    painter.drawLine(r.left() + 1, underline, r.right() - 1, underline);
    int cursor = w->ime.cursor;
    if (cursor >= 0 && cursor <= w->ime.preedit.size()) {
        int x = r.left() + 1 + m.horizontalAdvance(w->ime.preedit.left(cursor));
        painter.drawLine(x, r.top() + 1, x, r.top() + m.height());
    }
    painter.restore();
    w->ime.overlayRect = r;
}

void handleInputMethodEvent(HWND window, QInputMethodEvent* e) {
    Window* w = windowFromHandle(window);
    if (!w) return;
    QString preedit = e->preeditString();
    QString commit = e->commitString();
    int cursor = int(preedit.size());
    for (const QInputMethodEvent::Attribute& a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor) cursor = a.start;
    QRect before = overlayRectFor(w);
    if (!w->ime.composing && (!preedit.isEmpty() || !commit.isEmpty())) {
        w->ime.composing = true;
        SendMessageW(window, WM_IME_STARTCOMPOSITION, 0, 0);
        if (!(w = windowFromHandle(window))) return;
    }
    if (!commit.isEmpty()) {
        w->ime.preedit.clear();
        w->ime.cursor = 0;
        w->ime.result = commit;
        SendMessageW(window, WM_IME_COMPOSITION, WPARAM(commit.at(commit.size() - 1).unicode()),
                     GCS_RESULTSTR | GCS_RESULTREADSTR);
        if (!(w = windowFromHandle(window))) return;
    }
    if (!preedit.isEmpty()) {
        w->ime.preedit = preedit;
        w->ime.cursor = cursor;
        SendMessageW(window, WM_IME_COMPOSITION, WPARAM(preedit.at(preedit.size() - 1).unicode()),
                     GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS);
        if (!(w = windowFromHandle(window))) return;
    } else if (w->ime.composing) {
        bool cancelled = commit.isEmpty() && !w->ime.preedit.isEmpty();
        w->ime.preedit.clear();
        w->ime.cursor = 0;
        if (cancelled) {
            SendMessageW(window, WM_IME_COMPOSITION, 0, 0);
            if (!(w = windowFromHandle(window))) return;
        }
        w->ime.composing = false;
        SendMessageW(window, WM_IME_ENDCOMPOSITION, 0, 0);
        if (!(w = windowFromHandle(window))) return;
    }
    repaintOverlay(w, before);
}

}  // namespace uilayer

HIMC ImmGetContext(HWND window) {
    if (!windowFromHandle(window)) return nullptr;
    return reinterpret_cast<HIMC>(window);
}

BOOL ImmReleaseContext(HWND window, HIMC context) {
    return windowFromHandle(window) && reinterpret_cast<HWND>(context) == window;
}

BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form) {
    Window* w = windowOfContext(context);
    if (!w || !form) return FALSE;
    QRect before = overlayRectFor(w);
    w->ime.style = form->dwStyle;
    w->ime.point = form->ptCurrentPos;
    w->ime.area = form->rcArea;
    queryChanged(w, Qt::ImCursorRectangle);
    repaintOverlay(w, before);
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form) {
    Window* w = windowOfContext(context);
    if (!w || !form) return FALSE;
    form->dwStyle = w->ime.style;
    form->ptCurrentPos = w->ime.point;
    form->rcArea = w->ime.area;
    return TRUE;
}

BOOL ImmSetCompositionFontW(HIMC context, LPLOGFONTW logFont) {
    Window* w = windowOfContext(context);
    if (!w || !logFont) return FALSE;
    QRect before = overlayRectFor(w);
    w->ime.font = *logFont;
    w->ime.hasFont = true;
    queryChanged(w, Qt::ImFont | Qt::ImCursorRectangle);
    repaintOverlay(w, before);
    return TRUE;
}

BOOL ImmGetCompositionFontW(HIMC context, LPLOGFONTW logFont) {
    Window* w = windowOfContext(context);
    if (!w || !logFont || !w->ime.hasFont) return FALSE;
    *logFont = w->ime.font;
    return TRUE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes) {
    Window* w = windowOfContext(context);
    if (!w) return IMM_ERROR_GENERAL;
    const QString* text;
    switch (index) {
    case GCS_COMPSTR:
    case GCS_COMPREADSTR: text = &w->ime.preedit; break;
    case GCS_RESULTSTR:
    case GCS_RESULTREADSTR: text = &w->ime.result; break;
    case GCS_CURSORPOS: return w->ime.cursor;
    default: return IMM_ERROR_NODATA;
    }
    DWORD needed = DWORD(text->size()) * DWORD(sizeof(WCHAR));
    if (bufferBytes == 0 || !buffer) return LONG(needed);
    DWORD units = (bufferBytes < needed ? bufferBytes : needed) / DWORD(sizeof(WCHAR));
    WCHAR* out = static_cast<WCHAR*>(buffer);
    for (DWORD i = 0; i < units; ++i) out[i] = WCHAR(text->at(qsizetype(i)).unicode());
    return LONG(units * sizeof(WCHAR));
}
