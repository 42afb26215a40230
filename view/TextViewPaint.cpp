// The paint pass: every character in its own cell, the markers, and the inverted selection.
#include "view/TextView.h"

namespace {
const WCHAR tabMark[] = u">";
const WCHAR eofMark[] = u"[EOF]";
const WCHAR replacementMark[] = u"\uFFFD";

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
    drawRow(line, 0, 0, line->length, true, dc, s, pos);
}

void TextView::drawRow(const TextLine* line, int32_t from, int32_t fromColumn, int32_t to, bool lastRow, HDC dc,
                       const ViewStyle* s, const DrawPos& pos) {
    SetTextColor(dc, s->textColor);
    const int64_t cell = cellWidth();
    const int32_t tabs = tabWidth();
    const WCHAR* text = line->text;
    const int32_t length = line->length;
    int32_t column = fromColumn;
    int32_t i = from;
    while (i < to) {
        const int32_t at = i;
        const int64_t x = pos.originX + column * cell;
        i = stepChar(text, length, i, column, tabs);
        const int64_t after = pos.originX + column * cell;
        const WCHAR ch = text[at];
        // A character is drawn whenever any of its cells reaches into the view; the device context
        // clips what lies left of it.
        const bool seen = after > 0;
        if (ch == 0x0009) {
            if (showTabMarks) {
                SetTextColor(dc, s->markColor);
                drawCell(dc, static_cast<int32_t>(x), pos.y, tabMark, 1);
                SetTextColor(dc, s->textColor);
            }
        } else if (seen && isEscapeUnit(ch)) {
            // An invalid byte of the file: its two hex digits, one per cell, in the marker colour.
            static const char digits[] = "0123456789ABCDEF";
            const WCHAR high = static_cast<WCHAR>(digits[(ch >> 4) & 0xF]);
            const WCHAR low = static_cast<WCHAR>(digits[ch & 0xF]);
            SetTextColor(dc, s->markColor);
            drawCell(dc, static_cast<int32_t>(x), pos.y, &high, 1);
            drawCell(dc, static_cast<int32_t>(x + cell), pos.y, &low, 1);
            SetTextColor(dc, s->textColor);
        } else if (seen && (isHighSurrogate(ch) || isLowSurrogate(ch)) && (i - at == 1 || !isLowSurrogate(text[at + 1]))) {
            // A surrogate without its partner: the replacement character, inside its cell.
            SetTextColor(dc, s->markColor);
            RECT r = {static_cast<LONG>(x), pos.y, static_cast<LONG>(after), pos.y + lineHeight()};
            DrawTextW(dc, replacementMark, 1, &r, DT_NOPREFIX | DT_SINGLELINE);
            SetTextColor(dc, s->textColor);
        } else if (seen && i - at == 1) {
            drawCell(dc, static_cast<int32_t>(x), pos.y, &text[at], 1);
        } else if (seen) {
            // A surrogate pair or a character with its marks: drawn together, inside its cells.
            RECT r = {static_cast<LONG>(x), pos.y, static_cast<LONG>(after), pos.y + lineHeight()};
            DrawTextW(dc, &text[at], i - at, &r, DT_NOPREFIX | DT_SINGLELINE);
        }
        if (after > pos.right) {
            // The line goes on past the rectangle: no marker.
            if (i < to) return;
            break;
        }
    }
    if (!lastRow) return;
    if (line->next ? !showLineEndMarks : !showEofMark) return;
    const int32_t x = static_cast<int32_t>(pos.originX + column * cell);
    SetTextColor(dc, s->markColor);
    if (line->next) {
        drawCell(dc, x, pos.y, lineEndMark(newline), 1);
    } else {
        drawCell(dc, x, pos.y, eofMark, 5);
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
    if (gutter) syncGutter(false);
    if (wrapping()) {
        busy = 1;
        paintRows(dc, ps);
        busy = 0;
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
        return;
    }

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
    HBRUSH matchBrush = highlight && highlight->prepareForPaint() ? CreateSolidBrush(RGB(255, 230, 120)) : nullptr;

    busy = 1;
    int32_t row = 0;
    for (const TextLine* line = topLine; line; line = line->next, ++row) {
        if (pos.y + height <= ps.rcPaint.top) {
            pos.y += height;
            continue;
        }
        ++rowsPainted;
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
        if (pos.y >= bottom) break;
    }
    busy = 0;
    if (matchBrush) DeleteObject(matchBrush);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}
