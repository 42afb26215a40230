// The input method: the composition point and font the toolkit's input method asks for, the text being
// composed (shown by the layer over the window) and the committed text (WM_IME_COMPOSITION).
#include <QFontMetrics>
#include <QTextCharFormat>
#include <QtMath>
#include <algorithm>
#include <cstring>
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

// Keeps the composition state of each window in its `ime` member, lays out and paints the text
// being composed, and tells the window of changes with WM_IME_ messages. A context is the window
// handle itself under another type, so it is valid as long as its window. handleInputMethodEvent
// stores what a toolkit event brings before it sends a message, since the receiver reads it back
// through ImmGetCompositionStringW. Painting, cursor rectangle and repainted area all come from
// layoutComposition, so they agree. Code that changes the state takes the old overlay rectangle
// first, then repaints both old and new.
Window* windowOfContext(HIMC context) { return windowFromHandle(reinterpret_cast<HWND>(context)); }

// Makes the toolkit's input method ask for these properties again. The application has one input
// method, serving the widget with the focus, so a change in a window without focus is not
// announced.
void queryChanged(Window* w, Qt::InputMethodQueries queries) {
    if (w->client && w->client->hasFocus() && QCoreApplication::instance()) QGuiApplication::inputMethod()->update(queries);
}

// The composition laid out from the composition point in the composition font, one rectangle per
// unit (both units of a surrogate pair share one). A composition longer than the rest of the row
// goes on at the left edge of the rows below, so that all of it stays in sight.
struct CompositionLayout {
    QFont font;
    qreal ascent = 0;
    int height = 0;
    QVector<QRectF> cells;
    QVector<QRect> rows;  // the background of each row, with a pixel of margin
};

// The start of the composition in client coordinates. CFS_POINT and CFS_FORCE_POSITION win over
// CFS_RECT; a style with none of these bits, such as CFS_DEFAULT, falls through to the caret. An
// empty or inverted area still gives a usable rectangle, 1 pixel wide and `height` high.
QRect compositionPoint(Window* w, int height) {
    if (w->ime.style & (CFS_POINT | CFS_FORCE_POSITION)) return QRect(w->ime.point.x, w->ime.point.y, 1, height);
    if (w->ime.style & CFS_RECT) {
        const RECT& a = w->ime.area;
        return QRect(a.left, a.top, a.right > a.left ? a.right - a.left : 1, a.bottom > a.top ? a.bottom - a.top : height);
    }
    POINT p = {0, 0};
    GetCaretPos(&p);
    return QRect(p.x, p.y, 1, height);
}

CompositionLayout layoutComposition(Window* w) {
    CompositionLayout l;
    l.font = compositionFont(w);
    QFontMetricsF m(l.font);
    l.ascent = m.ascent();
    l.height = qCeil(m.height());
    const QString& text = w->ime.preedit;
    if (text.isEmpty()) return l;
    const QPoint start = compositionPoint(w, l.height).topLeft();
    const qreal right = w->client ? w->client->width() - 1 : 1e9;
    qreal x = start.x() + 1, y = start.y() + 1, rowLeft = x;
    l.cells.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const qreal advance = m.horizontalAdvance(text.mid(i, n));
        // A unit that would cross the edge closes the row, unless it is the first one there, so no
        // row is left empty. In a client 100 wide the limit is 99. With the composition point at
        // 80 and units 10 wide, the first goes to x 81; the second would end at 101, so the row is
        // stored as left 80, width 12, and the unit moves to x 1 of the next row.
        if (x + advance > right && x > rowLeft) {
            l.rows.append(QRect(qFloor(rowLeft) - 1, qFloor(y) - 1, qCeil(x - rowLeft) + 2, l.height + 2));
            x = rowLeft = 1;
            y += l.height + 2;
        }
        // One cell per UTF-16 unit keeps cell indexes equal to offsets in the preedit, so the
        // cursor, the attributes and the clause starts can index the cells directly.
        for (qsizetype k = 0; k < n; ++k) l.cells.append(QRectF(x, y, advance, l.height));
        x += advance;
        i += n;
    }
    l.rows.append(QRect(qFloor(rowLeft) - 1, qFloor(y) - 1, qCeil(x - rowLeft) + 2, l.height + 2));
    return l;
}

// Where the composition text is drawn, client coordinates.
QRect overlayRectFor(Window* w) {
    QRect r;
    // With no text there are no rows and the rectangle stays empty, which repaintOverlay skips.
    for (const QRect& row : layoutComposition(w).rows) r |= row;
    return r;
}

bool isTarget(char attribute) { return attribute == ATTR_TARGET_CONVERTED || attribute == ATTR_TARGET_NOTCONVERTED; }

// `before` has to be computed before the state changes: afterwards the old place can no longer be
// laid out, and old text outside the new area would stay on the screen.
void repaintOverlay(Window* w, const QRect& before) {
    QRect after = overlayRectFor(w);
    if (w->client) {
        if (!before.isEmpty()) w->client->update(before);
        if (!after.isEmpty()) w->client->update(after);
    }
}

}  // namespace

namespace uilayer {

// Falls back to the client widget's font until ImmSetCompositionFontW has set one.
QFont compositionFont(Window* w) {
    if (w->ime.hasFont) return qtFontFromLogFont(w->ime.font, nullptr, nullptr, nullptr);
    return w->client ? w->client->font() : QFont();
}

QRect compositionCursorRect(Window* w) {
    const CompositionLayout l = layoutComposition(w);
    if (l.cells.isEmpty()) return compositionPoint(w, l.height);
    // In the composition: the input method's cursor, where its candidate window belongs.
    const int cursor = qBound(0, w->ime.cursor, int(l.cells.size()));
    const QRectF cell = cursor < l.cells.size() ? l.cells[cursor] : l.cells.last();
    // A cursor at the end has no cell of its own and stands at the right edge of the last one.
    // With three cells 10 wide starting at x 1, cursor 2 gives 21 and cursor 3 gives 31.
    const qreal x = cursor < l.cells.size() ? cell.left() : cell.right();
    return QRect(qFloor(x), qFloor(cell.top()), 1, l.height);
}

void drawComposition(Window* w, QPainter& painter) {
    if (!w || w->ime.preedit.isEmpty()) return;
    const CompositionLayout l = layoutComposition(w);
    const ImeState& ime = w->ime;
    const QColor targetBack = ime.targetBack.isValid() ? ime.targetBack : QColor(Qt::black);
    const QColor targetText = ime.targetText.isValid() ? ime.targetText : QColor(Qt::white);
    bool converting = false;
    for (char a : ime.attributes) converting = converting || isTarget(a);
    painter.save();
    // Clipping is turned off so that the whole composition is drawn, whatever clip the painter
    // arrives with; restore() brings back the clip, font and pen.
    painter.setClipping(false);
    for (const QRect& row : l.rows) painter.fillRect(row, Qt::white);
    painter.setFont(l.font);
    const int n = int(l.cells.size());
    for (int i = 0; i < n;) {
        // Two equal neighbouring cells are the halves of a surrogate pair, which must reach
        // drawText together to give their glyph.
        int units = (i + 1 < n && l.cells[i + 1] == l.cells[i]) ? 2 : 1;
        const QRectF cell = l.cells[i];
        const char attribute = i < ime.attributes.size() ? ime.attributes[i] : char(ATTR_INPUT);
        const bool lastOfClause = i + units >= n || ime.clauseStarts.contains(i + units);
        if (isTarget(attribute)) {
            // The clause being converted: highlighted.
            painter.fillRect(cell, targetBack);
            painter.setPen(targetText);
        } else {
            // Every other clause underlined, with a gap before the next clause.
            painter.setPen(Qt::black);
            const qreal underline = cell.top() + l.ascent + 1.5;
            painter.drawLine(QPointF(cell.left(), underline), QPointF(cell.right() - (lastOfClause ? 2 : 0), underline));
        }
        painter.drawText(QPointF(cell.left(), cell.top() + l.ascent), ime.preedit.mid(i, units));
        i += units;
    }
    // The cursor line is drawn only while no clause is highlighted; during conversion the
    // highlight marks the place instead.
    if (!converting) {
        painter.setPen(Qt::black);
        const QRect cursor = compositionCursorRect(w);
        painter.drawLine(cursor.left(), cursor.top(), cursor.left(), cursor.bottom());
    }
    painter.restore();
    w->ime.overlayRect = overlayRectFor(w);
}

// Handles one event in a fixed order: start message, committed text, new composition or end
// message. An event may carry both a commit and a new preedit; then the result is reported first
// and the composition stays open, with no end message between them.
void handleInputMethodEvent(HWND window, QInputMethodEvent* e) {
    Window* w = windowFromHandle(window);
    if (!w) return;
    QString preedit = e->preeditString();
    QString commit = e->commitString();
    int cursor = int(preedit.size());
    // The clauses: each text format the input method gives is one; one with colours of its own
    // (not just an underline) is the clause being converted.
    QByteArray attributes(preedit.size(), char(ATTR_INPUT));
    QList<int> clauseStarts;
    QColor targetText, targetBack;
    bool converting = false;
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) cursor = a.start;
        if (a.type != QInputMethodEvent::TextFormat) continue;
        const int from = qBound(0, a.start, int(preedit.size()));
        const int to = qBound(from, a.start + a.length, int(preedit.size()));
        if (from == to) continue;
        // Both ends are recorded, because unformatted text after a format begins a clause of its
        // own. For 5 units with formats on 0 to 2 and 2 to 5, the list is 0, 2, 2, 5, and the
        // steps after the loop reduce it to 0, 2.
        clauseStarts.append(from);
        clauseStarts.append(to);
        const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
        const bool target = format.background().style() != Qt::NoBrush || format.hasProperty(QTextFormat::ForegroundBrush);
        if (!target) continue;
        converting = true;
        if (format.background().style() != Qt::NoBrush) targetBack = format.background().color();
        if (format.hasProperty(QTextFormat::ForegroundBrush)) targetText = format.foreground().color();
        for (int i = from; i < to; ++i) attributes[i] = char(ATTR_TARGET_CONVERTED);
    }
    // Once one clause is the target, the remaining units count as already converted. If the second
    // clause of that example has a background, the attributes become 2, 2, 1, 1, 1.
    if (converting)
        for (char& a : attributes)
            if (a == ATTR_INPUT) a = char(ATTR_CONVERTED);
    std::sort(clauseStarts.begin(), clauseStarts.end());
    clauseStarts.erase(std::unique(clauseStarts.begin(), clauseStarts.end()), clauseStarts.end());
    clauseStarts.removeAll(int(preedit.size()));
    // Text ahead of the first format, or a preedit without formats, still needs a clause starting
    // at 0.
    if (!preedit.isEmpty() && (clauseStarts.isEmpty() || clauseStarts.first() != 0)) clauseStarts.prepend(0);
    QRect before = overlayRectFor(w);
    if (!w->ime.composing && (!preedit.isEmpty() || !commit.isEmpty())) {
        w->ime.composing = true;
        SendMessageW(window, WM_IME_STARTCOMPOSITION, 0, 0);
        // The window may be destroyed while it handles the message, so the handle is looked up
        // again after every send before `w` is used.
        if (!(w = windowFromHandle(window))) return;
    }
    if (!commit.isEmpty()) {
        // The composition is emptied before the result is announced, so a handler does not see the
        // committed text as still being composed. `result` is kept after the message.
        w->ime.preedit.clear();
        w->ime.attributes.clear();
        w->ime.clauseStarts.clear();
        w->ime.cursor = 0;
        w->ime.result = commit;
        SendMessageW(window, WM_IME_COMPOSITION, WPARAM(commit.at(commit.size() - 1).unicode()),
                     GCS_RESULTSTR | GCS_RESULTREADSTR);
        if (!(w = windowFromHandle(window))) return;
    }
    if (!preedit.isEmpty()) {
        w->ime.preedit = preedit;
        w->ime.attributes = attributes;
        w->ime.clauseStarts = clauseStarts;
        w->ime.targetText = targetText;
        w->ime.targetBack = targetBack;
        w->ime.cursor = cursor;
        SendMessageW(window, WM_IME_COMPOSITION, WPARAM(preedit.at(preedit.size() - 1).unicode()),
                     GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS);
        if (!(w = windowFromHandle(window))) return;
    } else if (w->ime.composing) {
        // A composition that vanishes without a commit was cancelled. After a commit the preedit
        // is already empty here, so only the end message follows. The cancel message carries no
        // GCS_ flags.
        bool cancelled = commit.isEmpty() && !w->ime.preedit.isEmpty();
        w->ime.preedit.clear();
        w->ime.attributes.clear();
        w->ime.clauseStarts.clear();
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
    // The candidate window follows the cursor in the composition.
    queryChanged(w, Qt::ImCursorRectangle);
}

}  // namespace uilayer

// Nothing is allocated: repeated calls for a window give the same value, and ImmReleaseContext
// frees nothing, only checking that context and window match.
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
    // The font changes the line height and so the cursor rectangle too; both are announced.
    queryChanged(w, Qt::ImFont | Qt::ImCursorRectangle);
    repaintOverlay(w, before);
    return TRUE;
}

// Fails until a font has been set, although compositionFont then has a fallback to draw with.
BOOL ImmGetCompositionFontW(HIMC context, LPLOGFONTW logFont) {
    Window* w = windowOfContext(context);
    if (!w || !logFont || !w->ime.hasFont) return FALSE;
    *logFont = w->ime.font;
    return TRUE;
}

// `index` is compared as one value, not as a mask, so combined flags give IMM_ERROR_NODATA. The
// reading strings return the same text as the plain ones.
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
    case GCS_COMPATTR: {
        const QByteArray& a = w->ime.attributes;
        if (bufferBytes == 0 || !buffer) return LONG(a.size());
        const DWORD n = bufferBytes < DWORD(a.size()) ? bufferBytes : DWORD(a.size());
        std::memcpy(buffer, a.constData(), n);
        return LONG(n);
    }
    case GCS_COMPCLAUSE: {
        QList<DWORD> offsets;
        for (int start : w->ime.clauseStarts) offsets.append(DWORD(start));
        if (!w->ime.preedit.isEmpty()) offsets.append(DWORD(w->ime.preedit.size()));
        const DWORD needed = DWORD(offsets.size()) * DWORD(sizeof(DWORD));
        if (bufferBytes == 0 || !buffer) return LONG(needed);
        // Only whole DWORDs are copied. Clause starts 0 and 2 in 5 units give 0, 2, 5, needing 12
        // bytes; a buffer of 10 receives two of them and the result is 8.
        const DWORD n = (bufferBytes < needed ? bufferBytes : needed) / DWORD(sizeof(DWORD));
        std::memcpy(buffer, offsets.constData(), n * sizeof(DWORD));
        return LONG(n * sizeof(DWORD));
    }
    default: return IMM_ERROR_NODATA;
    }
    DWORD needed = DWORD(text->size()) * DWORD(sizeof(WCHAR));
    if (bufferBytes == 0 || !buffer) return LONG(needed);
    // Rounded down to whole units: 4 units need 8 bytes, and a buffer of 5 receives 2 units,
    // returning 4. The cut may fall inside a surrogate pair.
    DWORD units = (bufferBytes < needed ? bufferBytes : needed) / DWORD(sizeof(WCHAR));
    WCHAR* out = static_cast<WCHAR*>(buffer);
    for (DWORD i = 0; i < units; ++i) out[i] = WCHAR(text->at(qsizetype(i)).unicode());
    return LONG(units * sizeof(WCHAR));
}
