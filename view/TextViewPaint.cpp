// The paint pass: every character in its own cell, the markers, and the inverted selection.
#include "view/TextView.h"

namespace {
const WCHAR tabMark[] = u">";
const WCHAR eofMark[] = u"[EOF]";

// The line-end marker of the document's kind of line end: CR LF, LF alone or CR alone.
const WCHAR* lineEndMark(const WCHAR* newline) {
    if (newline && newline[0] == 0x000A) return u"\u2193";
    if (newline && newline[0] == 0x000D && newline[1] != 0x000A) return u"\u2190";
    return u"\uFF63";
}
}  // namespace

void TextView::drawCell(HDC dc, int32_t x, int32_t y, const WCHAR* chars, int32_t count) {
    RECT r = {x, y, x + 1, y + 1};
    DrawTextW(dc, chars, count, &r, DT_NOPREFIX | DT_NOCLIP);
}

void TextView::drawLine(const TextLine* line, HDC dc, const ViewStyle* s, const DrawPos& pos) {
    SetTextColor(dc, s->textColor);
    const int32_t cell = cellWidth();
    const int32_t tabs = tabWidth();
    const int64_t stop = static_cast<int64_t>(cell) * tabs;
    int64_t x = pos.originX;
    int32_t i = 0;
    for (; i < line->length; ++i) {
        const WCHAR ch = line->text[i];
        if (ch == 0x0009) {
            if (showTabMarks) {
                SetTextColor(dc, s->markColor);
                drawCell(dc, static_cast<int32_t>(x), pos.y, tabMark, 1);
                SetTextColor(dc, s->textColor);
            }
            x = pos.originX + stop * ((x - pos.originX) / stop + 1);
        } else {
            const int32_t n = isDoubleWidth(ch) ? 2 : 1;
            if (x + cell > 0) drawCell(dc, static_cast<int32_t>(x), pos.y, &line->text[i], 1);
            x += static_cast<int64_t>(n) * cell;
        }
        if (x > pos.right) break;
    }
    // Stopped before the last character: the line goes on past the rectangle, no marker.
    if (i + 1 < line->length) return;
    if (line->next ? !showLineEndMarks : !showEofMark) return;
    SetTextColor(dc, s->markColor);
    if (line->next) {
        drawCell(dc, static_cast<int32_t>(x), pos.y, lineEndMark(newline), 1);
    } else {
        drawCell(dc, static_cast<int32_t>(x), pos.y, eofMark, 5);
    }
    SetTextColor(dc, s->textColor);
}

void TextView::drawMatches(const TextLine* line, HDC dc, HBRUSH brush, const DrawPos& pos) {
    const int32_t cell = cellWidth();
    const int32_t tabs = tabWidth();
    int32_t end = -1;
    for (int32_t at = 0; at <= line->length;) {
        const int32_t start = highlight->findIn(line->text, line->length, at, false, end);
        if (start < 0) break;
        const int64_t left = pos.originX + static_cast<int64_t>(line->indexToColumn(start, tabs)) * cell;
        const int64_t right = pos.originX + static_cast<int64_t>(line->indexToColumn(end, tabs)) * cell;
        if (left > pos.right) break;
        if (right > 0) {
            RECT r = {static_cast<LONG>(left < 0 ? 0 : left), pos.y, static_cast<LONG>(right), pos.y + lineHeight()};
            FillRect(dc, &r, brush);
        }
        at = end;
    }
}

void TextView::paint(const PAINTSTRUCT& ps) {
    HDC dc = ps.hdc;
    if (!style || !topLine) {
        // No document could be made yet: there is nothing but the background to show, and asking
        // for another paint would only repeat this one.
        if (ps.fErase && backBrush) FillRect(dc, &ps.rcPaint, backBrush);
        return;
    }
    if (busy) {
        // The line list is in the middle of a change: draw it once the change is over.
        InvalidateRect(hwnd, &ps.rcPaint, TRUE);
        return;
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    HGDIOBJ oldFont = SelectObject(dc, font);
    if (ps.fErase) FillRect(dc, &ps.rcPaint, backBrush);

    DrawPos pos;
    pos.originX = -(scrollCol * cellWidth());
    pos.y = 0;
    pos.right = ps.rcPaint.right;
    const int32_t bottom = ps.rcPaint.bottom;

    TextPos start, end;
    const bool selection = orderedSelection(start, end);
    const int32_t startRow = start.line - scrollLine;
    const int32_t endRow = end.line - scrollLine;
    const int32_t cell = cellWidth();
    const int32_t height = lineHeight();

    // The matches of the highlighted pattern have a face of their own under the text.
    HBRUSH matchBrush = highlight && highlight->prepare() ? CreateSolidBrush(RGB(255, 230, 120)) : nullptr;

    busy = 1;
    int32_t row = 0;
    for (const TextLine* line = topLine; line; line = line->next, ++row) {
        if (matchBrush) drawMatches(line, dc, matchBrush, pos);
        drawLine(line, dc, style, pos);
        if (selection && row >= startRow && row <= endRow) {
            const int64_t leftColumn = (row == startRow ? start.column : 0) - static_cast<int64_t>(scrollCol);
            int64_t rightColumn = row == endRow ? end.column : line->width + (line->next ? 1 : 0);
            rightColumn -= scrollCol;
            int64_t left = leftColumn * cell;
            int64_t right = rightColumn * cell;
            if (left <= 0) left = 0;
            if (right >= clientWidth) right = clientWidth;
            if (leftColumn < rightColumn && right >= 0 && left < clientWidth)
                PatBlt(dc, static_cast<int>(left), pos.y, static_cast<int>(right - left), height, DSTINVERT);
        }
        pos.y += height;
        if (pos.y > bottom) break;
    }
    busy = 0;
    if (matchBrush) DeleteObject(matchBrush);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}
