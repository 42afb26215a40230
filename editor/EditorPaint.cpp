// The paint pass: every row of the cell grid drawn as glyph runs (one per font face and colour),
// each glyph placed on its cell; the selection, the composition's clauses, the markers and the
// caret.
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/CharStep.h"
#include "document/Columns.h"
#include "editor/EditorImpl.h"
#include "editor/PaletteColors.h"

namespace {

// The line-end marker of the document's kind of line end: CR LF, LF alone, CR alone; arrows that no
// Japanese text uses as punctuation, given the room of two cells past the end of the line.
char32_t lineEndMark(int newline) {
    switch (newline) {
        case 1: return U'\u2193';
        case 2: return U'\u2190';
        default: return U'\u21B5';
    }
}

// What the composition asks of one of its characters.
struct ClauseLook {
    bool target = false;  // the clause being converted: drawn in colours of its own
    bool underline = false;
    bool clauseEnd = false;  // the last character of its clause: the underline stops short
    QColor text, back;
};

// Paints rows for one paint event. Backgrounds are filled at once while most glyphs wait in
// batches until flush, so text lands above the fills of its row. The selection, colours and
// bracket pair are taken once, in the constructor, so the document must not change during the
// pass.
class RowPainter {
public:
    RowPainter(EditorWidget::Impl& d, QPainter& p, const QPalette& palette, qreal left, qreal width)
        : d_(d), p_(p), left_(left), width_(width) {
        const EditorColors colors = d.colors();
        textColor_ = colors.text;
        highlight_ = colors.selection;
        highlightedText_ = colors.selectedText;
        marker_ = colors.marker;
        d.ordered(selFrom_, selTo_);
        // False without a highlight; matchesIn uses d_.highlight unchecked, so it may be called
        // only when this is true.
        matching_ = d.highlight && d.highlight->prepareForPaint();
        const bool dark = palette.color(QPalette::Base).lightness() < 128;
        matchFace_ = dark ? QColor(120, 100, 20) : QColor(255, 230, 120);
        caretLine_ = colors.caretLine;
        bracketFace_ = palettecolors::mix(colors.base, colors.marker, 0.5);
        brackets_ = d.bracketsAtCaret();
    }

    void paint(RowRef r, qreal y);

private:
    // Glyphs waiting to be drawn with one face and one colour. flush empties a batch but leaves it
    // in the list, so later rows find it again.
    struct Batch {
        int32_t face;
        QRgb color;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };

    void glyph(char32_t cp, int32_t cells, qreal x, QRgb color);
    void flush();
    // The box's cells past the end of a line, and a box of no width as a thin bar.
    void paintBoxBeyond(const LineLayout& l, RowRef r, qreal y, int32_t origin);
    ClauseLook clauseAt(int32_t offset) const;
    void drawMarker(const LineLayout& l, int64_t line, qreal x, bool selected);
    // The highlighted pattern's matches in a line, in shown indexes.
    const std::vector<std::pair<int32_t, int32_t>>& matchesIn(int64_t line);

    EditorWidget::Impl& d_;
    QPainter& p_;
    qreal left_, width_;  // what the paint pass covers
    qreal y_ = 0, baseline_ = 0;
    QColor textColor_, highlight_, highlightedText_, marker_;
    TextPosition selFrom_, selTo_;
    std::vector<Batch> batches_;
    bool matching_ = false;
    QColor matchFace_, caretLine_, bracketFace_;
    std::optional<BracketPair> brackets_;
    // The line matches_ belongs to, -1 for none yet; the rows of a wrapped line then share one
    // search.
    int64_t matchLine_ = -1;
    std::vector<std::pair<int32_t, int32_t>> matches_;
    std::u16string scratch_;
};

// Searches the document's line from left to right, each search starting where the last match
// ended, so matches do not overlap. The result is a reference to matches_ and holds only until
// another line is asked for.
const std::vector<std::pair<int32_t, int32_t>>& RowPainter::matchesIn(int64_t line) {
    if (line == matchLine_) return matches_;
    matchLine_ = line;
    matches_.clear();
    const std::u16string_view text = d_.doc.lineView(line, scratch_);
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at <= length;) {
        int32_t end = -1;
        const int32_t start = d_.highlight->findIn(text.data(), length, at, false, end);
        // A match that does not reach past the search position ends the loop, which would
        // otherwise never advance.
        if (start < 0 || end <= at) break;
        // The search ran on the document's own text, while the painter walks the shown text, which
        // also holds the composition; hence the conversion.
        matches_.emplace_back(d_.shownIndex(line, start), d_.shownIndex(line, end));
        at = end;
    }
    return matches_;
}

// Queues a glyph for flush at its cell. Face -1 draws nothing, and face -2 has no batch: the
// character is drawn straight away with the editor's font.
void RowPainter::glyph(char32_t cp, int32_t cells, qreal x, QRgb color) {
    const GlyphCache::Glyph& g = d_.glyphs.glyphOf(cp, cells);
    if (g.face == -1) return;
    if (g.face == -2) {
        p_.setPen(QColor::fromRgba(color));
        p_.setFont(d_.font);
        p_.drawText(QPointF(x, baseline_), QString::fromUcs4(&cp, 1));
        return;
    }
    Batch* b = nullptr;
    for (Batch& each : batches_)
        if (each.face == g.face && each.color == color) b = &each;
    if (!b) {
        batches_.push_back(Batch{g.face, color, {}, {}});
        b = &batches_.back();
    }
    b->glyphs.append(g.index);
    b->positions.append(QPointF(x + g.offset.x(), baseline_ + g.offset.y()));
}

void RowPainter::flush() {
    for (Batch& b : batches_) {
        if (b.glyphs.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(d_.glyphs.face(b.face));
        // setRawData does not copy the arrays, so they must stay untouched until drawGlyphRun
        // returns; only then are they cleared.
        run.setRawData(b.glyphs.constData(), b.positions.constData(), static_cast<int>(b.glyphs.size()));
        p_.setPen(QColor::fromRgba(b.color));
        p_.drawGlyphRun(QPointF(0, 0), run);
        b.glyphs.clear();
        b.positions.clear();
    }
}

// Works out the look of one composition character, offset counting from the composition's start. A
// format with start 2 and length 3 covers offsets 2 to 4, and 4 is its clause end. When formats
// overlap, the later ones add to or overwrite what the earlier ones set.
ClauseLook RowPainter::clauseAt(int32_t offset) const {
    ClauseLook look;
    bool any = false;
    for (const QInputMethodEvent::Attribute& a : d_.preeditFormats) {
        if (a.type != QInputMethodEvent::TextFormat) continue;
        any = true;
        if (offset < a.start || offset >= a.start + a.length) continue;
        const QTextCharFormat f = a.value.value<QTextFormat>().toCharFormat();
        const bool ownBack = f.background().style() != Qt::NoBrush;
        const bool ownText = f.hasProperty(QTextFormat::ForegroundBrush);
        look.clauseEnd = offset == a.start + a.length - 1;
        // A background of its own, or a text colour without an underline, marks the target clause;
        // whichever colour is absent comes from the selection's colours. Any other format gets an
        // underline.
        if (ownBack || (ownText && f.underlineStyle() == QTextCharFormat::NoUnderline)) {
            look.target = true;
            look.back = ownBack ? f.background().color() : highlight_;
            look.text = ownText ? f.foreground().color() : highlightedText_;
        } else {
            look.underline = true;
        }
    }
    // Without any text format the whole composition is underlined as one clause. If there are
    // formats but none covers this character, it keeps the plain look.
    if (!any) {
        look.underline = true;
        look.clauseEnd = offset == d_.preedit.size() - 1;
    }
    return look;
}

void RowPainter::drawMarker(const LineLayout& l, int64_t line, qreal x, bool selected) {
    const QRgb color = (selected ? highlightedText_ : marker_).rgba();
    // The last line has no line break after it, so it gets the end-of-file mark instead, if that
    // is on.
    if (line + 1 < d_.doc.lineCount()) {
        if (d_.lineEndMarks) glyph(lineEndMark(d_.newline), 2, x, color);
    } else if (d_.eofMark) {
        const char32_t eof[] = U"[EOF]";
        for (int i = 0; i < 5; ++i) glyph(eof[i], 1, x + i * d_.cellW, color);
    }
}

void RowPainter::paintBoxBeyond(const LineLayout& l, RowRef r, qreal y, int32_t origin) {
    const ::Box b = d_.currentBox();
    const qreal cell = d_.cellW;
    if (b.left == b.right) {
        p_.fillRect(QRectF((b.left - origin) * cell, y, 1, d_.lineH), highlight_);
        return;
    }
    const int32_t from = std::max(b.left, l.width);
    if (from < b.right) p_.fillRect(QRectF((from - origin) * cell, y, (b.right - from) * cell, d_.lineH), highlight_);
}

// Walks one row's characters with an index into the shown text and a column counted from the
// line's start, filling backgrounds and queueing glyphs. What follows the text, such as markers
// and the selected line break, comes only with the line's last row.
void RowPainter::paint(RowRef r, qreal y) {
    const LineLayout& l = d_.layoutOf(r.line);
    y_ = y;
    baseline_ = y + d_.ascent;
    const char16_t* text = l.text.data();
    const int32_t length = static_cast<int32_t>(l.text.size());
    const int32_t from = l.rows[r.row].index, to = l.rowEnd(r.row);
    const bool wrapped = d_.rowWidth() != 0;
    // The column at the viewport's left edge: a wrapped row starts at its own first column, an
    // unwrapped one at the scroll position. With scrollCol 10 and cells of 8, column 12 lies at x
    // 16.
    const int32_t origin = wrapped ? l.rows[r.row].column : d_.scrollCol;
    const qreal cell = d_.cellW, height = d_.lineH;
    auto xOf = [&](int32_t column) { return (column - origin) * cell; };

    if (d_.caretLineBand && r.line == d_.caret.line) p_.fillRect(QRectF(left_, y, width_ - left_, height), caretLine_);
    // The selection (or the box's part of this line) and the composition in shown indexes of this line.
    int32_t selStart = INT_MAX, selEnd = INT_MAX;
    // INT_MAX as the start means nothing is selected here, since no index reaches it; as the end
    // it means the selection runs on into the next line.
    if (selFrom_ != selTo_ && selFrom_.line <= r.line && r.line <= selTo_.line) {
        selStart = r.line == selFrom_.line ? d_.shownIndex(r.line, selFrom_.index) : 0;
        selEnd = r.line == selTo_.line ? d_.shownIndex(r.line, selTo_.index) : INT_MAX;
    }
    int32_t boxFrom = 0, boxTo = 0;
    const bool inBox = d_.boxSpanOf(r.line, boxFrom, boxTo);
    // A box replaces the ordinary span. If it covers no characters of this line, the start is
    // INT_MAX, so neither a character nor the line break counts as selected.
    if (inBox) {
        selStart = boxFrom < boxTo ? boxFrom : INT_MAX;
        selEnd = boxTo;
    }
    int32_t bracketAt = -1, partnerAt = -1;
    if (brackets_) {
        if (brackets_->bracket.line == r.line) bracketAt = d_.shownIndex(r.line, brackets_->bracket.index);
        if (brackets_->partner.line == r.line) partnerAt = d_.shownIndex(r.line, brackets_->partner.index);
    }
    int32_t preStart = INT_MAX, preEnd = INT_MAX;
    if (!d_.preedit.isEmpty() && r.line == d_.caret.line) {
        // The composition sits at the caret in the shown text, so the caret's document index is
        // also where it starts there.
        preStart = d_.caret.index;
        preEnd = preStart + static_cast<int32_t>(d_.preedit.size());
    }

    int32_t column = l.rows[r.row].column;
    for (int32_t i = from; i < to;) {
        int32_t after = column;
        // Steps over one character with its marks and moves after to the column behind it.
        // Characters left of the painted area are stepped over too, because later columns, tab
        // stops among them, depend on the ones before.
        const int32_t next = stepChar(text, length, i, after, d_.tabWidth);
        const qreal x0 = xOf(column), x1 = xOf(after);
        if (x0 >= width_) break;
        if (x1 > left_) {
            const bool selected = i >= selStart && i < selEnd;
            QRgb color = (selected ? highlightedText_ : textColor_).rgba();
            QRgb mark = (selected ? highlightedText_ : marker_).rgba();
            // Only one of these backgrounds is used: selection first, then brackets, then matches.
            // A target clause is filled afterwards and covers it.
            if (selected) {
                p_.fillRect(QRectF(x0, y, x1 - x0, height), highlight_);
            } else if (i == bracketAt || i == partnerAt) {
                p_.fillRect(QRectF(x0, y, x1 - x0, height), bracketFace_);
            } else if (matching_) {
                for (const auto& [start, end] : matchesIn(r.line))
                    if (i >= start && i < end) p_.fillRect(QRectF(x0, y, x1 - x0, height), matchFace_);
            }
            if (i >= preStart && i < preEnd) {
                const ClauseLook look = clauseAt(i - preStart);
                if (look.target) {
                    p_.fillRect(QRectF(x0, y, x1 - x0, height), look.back);
                    color = look.text.rgba();
                } else if (look.underline) {
                    const qreal line = baseline_ + 1.5;
                    p_.setPen(QPen(textColor_, 1));
                    // Stopping two pixels short at a clause's end leaves a gap that separates it
                    // from the next underline.
                    p_.drawLine(QPointF(x0, line), QPointF(x1 - (look.clauseEnd ? 2 : 0), line));
                }
            }
            int32_t units = 1;
            const char32_t cp = codePointAt(text, length, i, units);
            if (cp == U'\t') {
                if (d_.tabMarks) glyph(U'>', 1, x0, mark);
            } else if (cp == 0x3000 && d_.fullwidthSpaceMarks) {
                glyph(U'\u25A1', 2, x0, mark);
            } else if (units == 1 && isEscapeUnit(cp)) {
                // A byte the file could not decode: its two hex digits, one per cell.
                static const char digits[] = "0123456789ABCDEF";
                // High digit first, from the low byte of the unit: a low byte of 0x8E shows as 8
                // and E.
                glyph(static_cast<char32_t>(digits[(cp >> 4) & 0xF]), 1, x0, mark);
                glyph(static_cast<char32_t>(digits[cp & 0xF]), 1, x0 + cell, mark);
            } else if (units == 1 && cp >= 0xD800 && cp <= 0xDFFF) {
                // Half of a surrogate pair standing alone is no character, so the replacement
                // character stands in for it.
                glyph(U'\uFFFD', 1, x0, mark);
            } else if (next - i == units) {
                // The step held a single code point, so a cached glyph will do; after - column is
                // the number of cells it takes.
                glyph(cp, after - column, x0, color);
            } else {
                // A character with the marks that belong to it: shaped together.
                flush();
                p_.setPen(QColor::fromRgba(color));
                p_.setFont(d_.font);
                p_.drawText(QPointF(x0, baseline_),
                            QString::fromUtf16(text + i, static_cast<qsizetype>(next - i)));
            }
        }
        column = after;
        i = next;
    }
    if (r.row + 1 == l.rowCount()) {
        const qreal x = xOf(l.width);
        // A selection running on past the line holds its line break: one cell, or the two its
        // marker takes.
        const bool breakSelected = selEnd > length && selStart <= length && r.line + 1 < d_.doc.lineCount();
        // On an empty line inside a selection this fill is all that shows the line as selected.
        if (breakSelected) p_.fillRect(QRectF(x, y, (d_.lineEndMarks ? 2 : 1) * cell, height), highlight_);
        if (x < width_) drawMarker(l, r.line, x, breakSelected);
        if (inBox) paintBoxBeyond(l, r, y, origin);
    }
    flush();
}

}  // namespace

void EditorWidget::paintEvent(QPaintEvent* event) {
    // Comes before any row is worked out, since a changed pixel ratio alters lineH and the layout.
    d->ensureMetrics();
    QPainter p(viewport());
    const QPalette& pal = palette();
    const QRect area = event->rect();
    p.fillRect(area, pal.color(QPalette::Base));
    // QRect's right and bottom are the last pixels inside it, so one is added to get the edge,
    // here and for the last row.
    RowPainter rows(*d, p, pal, std::max(0, area.left()), std::min(viewport()->width(), area.right() + 1));
    // Only the rows that meet the area, from the first of them on.
    const int64_t first = static_cast<int64_t>(std::floor(std::max(0, area.top()) / d->lineH));
    // One past the last row to paint: with rows 16 high, an area from 20 to 50 gives first 1 and
    // end 4, so rows 1 to 3.
    const int64_t end = static_cast<int64_t>(std::ceil((area.bottom() + 1) / d->lineH));
    int64_t moved = 0;
    RowRef r = d->rowsFrom(d->top, first, &moved);
    // Fewer rows moved than asked means the text ends above the area, and only the background is
    // needed.
    if (moved == first) {
        for (int64_t k = first; k < end; ++k) {
            rows.paint(r, static_cast<qreal>(k) * d->lineH);
            r = d->rowsFrom(r, 1, &moved);
            // No move means that was the document's last row; going on would paint it again
            // further down.
            if (moved == 0) break;
        }
    }
    const bool caretSeen = d->preedit.isEmpty() || d->preeditCursorShown;
    if (hasFocus() && d->caretShown && caretSeen) {
        const QRectF c = d->caretRectF();
        // About two logical pixels, in whole device pixels where that is wide enough: ratio 1.25
        // gives 3 device pixels, or 2.4. The caret is filled after the rows so that no text covers
        // it.
        const qreal w = std::max<qreal>(2.0, std::round(2 * d->dpr) / d->dpr);
        p.fillRect(QRectF(c.left(), c.top(), w, c.height()), d->colors().text);
    }
}
