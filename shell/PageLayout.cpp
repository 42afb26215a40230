/*
 * Breaks a document into printed pages and paints them on a grid of equal cells. The constructor
 * measures the device before it paginates, since the columns must be known to count rows.
 * Pagination keeps just the line and row where a page begins; paint has rowsOf break that page's
 * lines again, so text and options must be the same as at pagination. Characters that keep to the
 * grid are gathered into runs and drawn together, others are placed one by one.
 */
#include "shell/PageLayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "document/CharStep.h"
#include "document/LineBreaker.h"

namespace {

// Paper is white: the text is black, the line numbers and the header a dark grey that prints
// well on any printer.
const QRgb textColor = qRgb(0, 0, 0);
const QRgb dimColor = qRgb(0x55, 0x55, 0x55);

// Gives 1 for 0 to 9; 1234 is divided down to 123, 12 and 1, which makes 4.
int32_t digitsOf(int64_t n) {
    int32_t digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

}  // namespace

PageLayout::PageLayout(const Document& doc, const PrintOptions& options, const QPaintDevice& device)
    : doc_(doc),
      options_(options) {
    // Corrected in the layout's own copy before paginate and paintRow pass it on, so both work
    // with a tab of at least one cell.
    if (options_.tabWidth < 1) options_.tabWidth = 1;
    measure(device);
    paginate();
}

void PageLayout::measure(const QPaintDevice& device) {
    // The cell is a whole number of device pixels, and the font exactly two cells high: the
    // printing font draws kana and kanji as wide as its height, Latin letters half as wide.
    const double points = options_.pointSize > 0 ? options_.pointSize : 10;
    cellW_ = std::max(1.0, std::round(points * device.logicalDpiY() / 72.0 / 2.0));
    font_ = QFont(options_.fontFamily);
    font_.setStyleHint(QFont::Monospace);
    font_.setPixelSize(static_cast<int>(2 * cellW_));
    font_.setKerning(false);
    lineH_ = std::round(2.4 * cellW_);
    const QFontMetricsF m(font_);
    // Half the spare height goes above the text. The ascent counts for no more than two cells, so
    // a font that reports a tall one doesn't push the baseline down.
    ascent_ = std::round((lineH_ - 2 * cellW_) / 2 + std::min(m.ascent(), 2 * cellW_));
    glyphs_.reset(font_, cellW_);
    // Taken from the same font as glyphs_, because fitsGrid compares the two faces.
    primary_ = QRawFont::fromFont(font_);

    width_ = device.width();
    height_ = device.height();
    const double frame = options_.headerAndFooter ? 2 * lineH_ : 0;
    textTop_ = frame;
    // The frame is taken off at top and bottom. With a height of 7000 and lines of 101 that leaves
    // 6596, or 65 rows. At least 1 is needed for paginate to advance.
    rowsPerPage_ = std::max(1, static_cast<int32_t>((height_ - 2 * frame) / lineH_));
    // Room for three digits or more and one blank cell: 1234 lines give 5 cells.
    gutterCells_ = options_.lineNumbers ? std::max(3, digitsOf(doc_.lineCount())) + 1 : 0;
    // Two columns at the least, so that a full-width character fits in a row.
    columns_ = std::max(2, static_cast<int32_t>(width_ / cellW_) - gutterCells_);
}

void PageLayout::paginate() {
    // Pages start at every rowsPerPage-th row of the text; only lines that may be wider than a row
    // are broken to count their rows.
    std::u16string text;
    int64_t row = 0, nextPage = 0;
    const int32_t widest = std::max(2, options_.tabWidth);
    for (int64_t line = 0, lines = doc_.lineCount(); line < lines; ++line) {
        int64_t count = 1;
        // The product is the greatest width the line could have, taking each unit as a tab or a
        // full-width character. With 80 columns and tabs of 4, 20 units surely fit in one row,
        // while 21 are broken to find out.
        if (static_cast<int64_t>(doc_.lineLength(line)) * widest > columns_) {
            doc_.copyLine(line, text);
            breakRows(text.data(), static_cast<int32_t>(text.size()), options_.tabWidth, columns_, scratch_);
            count = static_cast<int64_t>(scratch_.size());
        }
        // With 65 rows to a page, a line covering rows 60 to 69 holds the start of page two at its
        // row 5. A very long line may hold several starts, and an empty one still counts as a row.
        for (; nextPage < row + count; nextPage += rowsPerPage_)
            pages_.push_back(RowRef{line, static_cast<int32_t>(nextPage - row)});
        row += count;
    }
}

// Empty for a page out of range. The first line resumes at the row where the page begins, later
// ones at row 0, and breakRows gets the same widths as in paginate so that the rows agree.
std::vector<PageLayout::Row> PageLayout::rowsOf(int page) const {
    std::vector<Row> rows;
    if (page < 0 || page >= pageCount()) return rows;
    std::u16string text;
    std::vector<RowStart> starts;
    int32_t row = pages_[page].row;
    for (int64_t line = pages_[page].line; line < doc_.lineCount(); ++line, row = 0) {
        doc_.copyLine(line, text);
        const int32_t length = static_cast<int32_t>(text.size());
        breakRows(text.data(), length, options_.tabWidth, columns_, starts);
        for (size_t r = static_cast<size_t>(row); r < starts.size(); ++r) {
            const int32_t to = r + 1 < starts.size() ? starts[r + 1].index : length;
            // The starting column goes along because a tab's width depends on its place in the
            // line, not in the row. The last field marks the row that gets the line number, so a
            // page beginning inside a line shows none there.
            rows.push_back(Row{line, starts[r].index, to, starts[r].column, r == 0});
            if (static_cast<int32_t>(rows.size()) == rowsPerPage_) return rows;
        }
    }
    return rows;
}

// Tells whether a character can join a run: the glyph must come from the main font and advance by
// exactly its cells. The answer is kept by code point alone, which holds as long as a code point
// takes the same number of cells wherever it stands.
bool PageLayout::fitsGrid(char32_t cp, int32_t cells) {
    auto it = fits_.find(cp);
    if (it != fits_.end()) return it.value();
    bool fits = false;
    const GlyphCache::Glyph& g = glyphs_.glyphOf(cp, cells);
    if (g.face >= 0 && glyphs_.face(g.face) == primary_) {
        const QList<QPointF> advances = primary_.advancesForGlyphIndexes(QList<quint32>{g.index});
        // Within a run errors add up: at under 1/64 pixel a character, 100 characters drift by
        // less than 1.6 pixels.
        fits = advances.size() == 1 && std::abs(advances[0].x() - cells * cellW_) < 1.0 / 64;
    }
    fits_.insert(cp, fits);
    return fits;
}

void PageLayout::append(char32_t cp, int32_t cells, double x) {
    // Comparing doubles exactly works here because cells are whole pixels. A gap, such as the one
    // a tab leaves, ends the run.
    if (!run_.isEmpty() && x != runEnd_) flushRun();
    if (run_.isEmpty()) runX_ = x;
    if (cp >= 0x10000) {
        run_.append(QChar::highSurrogate(cp));
        run_.append(QChar::lowSurrogate(cp));
    } else {
        run_.append(QChar(static_cast<char16_t>(cp)));
    }
    runEnd_ = x + cells * cellW_;
}

// Needs painter_ from paint and runBaseline_ from paintRow to be set.
void PageLayout::flushRun() {
    if (run_.isEmpty()) return;
    painter_->drawText(QPointF(runX_, runBaseline_), run_);
    run_.clear();
}

void PageLayout::drawAlone(char32_t cp, int32_t cells, double x, double baseline) {
    // A glyph of a fallback font, or one that is not as wide as its cells: placed on its own cell.
    const GlyphCache::Glyph& g = glyphs_.glyphOf(cp, cells);
    // A face of -1 draws nothing, and -2 leaves the character to the painter's own text drawing;
    // other values choose a face of the glyph cache.
    if (g.face == -1) return;
    if (g.face == -2) {
        painter_->drawText(QPointF(x, baseline), QString::fromUcs4(&cp, 1));
        return;
    }
    QGlyphRun run;
    run.setRawFont(glyphs_.face(g.face));
    run.setGlyphIndexes({g.index});
    run.setPositions({QPointF(x + g.offset.x(), baseline + g.offset.y())});
    painter_->drawGlyphRun(QPointF(0, 0), run);
}

void PageLayout::paintRow(const Row& row, double y, const std::u16string& line) {
    const char16_t* text = line.data();
    const int32_t length = static_cast<int32_t>(line.size());
    const double left = gutterCells_ * cellW_, baseline = y + ascent_;
    runBaseline_ = baseline;
    int32_t column = row.column;
    for (int32_t i = row.from; i < row.to;) {
        int32_t after = column;
        const int32_t next = stepChar(text, length, i, after, options_.tabWidth);
        // Columns count from the start of the line but x from the start of the row: in a row
        // beginning at column 80, column 82 lies two cells in.
        const double x = left + (column - row.column) * cellW_;
        const int32_t cells = after - column;
        int32_t units = 1;
        const char32_t cp = codePointAt(text, length, i, units);
        if (cp == U'\t') {
            // Blank up to the next tab stop.
        } else if (units == 1 && isEscapeUnit(cp)) {
            static const char digits[] = "0123456789ABCDEF";
            // The low byte is shown as two hexadecimal digits, one to a cell: 8F becomes "8" and
            // "F".
            append(static_cast<char32_t>(digits[(cp >> 4) & 0xF]), 1, x);
            append(static_cast<char32_t>(digits[cp & 0xF]), 1, x + cellW_);
        } else if (next - i == units) {
            // Half of a surrogate pair standing alone is no character, so the replacement
            // character is drawn for it.
            const char32_t shown = units == 1 && cp >= 0xD800 && cp <= 0xDFFF ? U'\uFFFD' : cp;
            if (fitsGrid(shown, cells)) {
                append(shown, cells, x);
            } else {
                flushRun();
                drawAlone(shown, cells, x, baseline);
            }
        } else {
            // A character with the marks that belong to it, shaped together.
            flushRun();
            painter_->drawText(QPointF(x, baseline), QString::fromUtf16(text + i, static_cast<qsizetype>(next - i)));
        }
        column = after;
        i = next;
    }
    // What is left must be drawn before the next row changes the baseline.
    flushRun();
}

void PageLayout::paintNumber(int64_t line, double baseline) {
    const QString digits = QString::number(line + 1);
    // Aligned right with a blank cell before the text: in a gutter of 5 cells, 42 starts at cell 2
    // and leaves the last cell free.
    painter_->drawText(QPointF((gutterCells_ - 1 - digits.size()) * cellW_, baseline), digits);
}

void PageLayout::paintFrame(QPainter& painter, int page) {
    if (!options_.headerAndFooter) return;
    QFont small = font_;
    painter.setFont(small);
    painter.setPen(QColor(dimColor));
    const QFontMetricsF m(small);
    if (!options_.title.isEmpty()) {
        const QString title = m.elidedText(options_.title, Qt::ElideMiddle, width_);
        painter.drawText(QPointF(0, ascent_), title);
    }
    // Lies inside the two lines that measure keeps free at the top, below the title.
    const double rule = lineH_ * 1.25;
    painter.drawLine(QPointF(0, rule), QPointF(width_, rule));
    const QString number = QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount());
    painter.drawText(QPointF((width_ - m.horizontalAdvance(number)) / 2, height_ - lineH_ + ascent_), number);
}

// The painter is borrowed for this call and forgotten at the end. Rows of one line follow each
// other, so its text is copied once and used for them all.
void PageLayout::paint(QPainter& painter, int page) {
    const std::vector<Row> rows = rowsOf(page);
    painter_ = &painter;
    painter.setFont(font_);
    // The line numbers first, in their colour, then the text.
    if (gutterCells_ > 0) {
        painter.setPen(QColor(dimColor));
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].first) paintNumber(rows[r].line, textTop_ + r * lineH_ + ascent_);
    }
    painter.setPen(QColor(textColor));
    std::u16string text;
    int64_t held = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].line != held) {
            doc_.copyLine(rows[r].line, text);
            held = rows[r].line;
        }
        paintRow(rows[r], textTop_ + r * lineH_, text);
    }
    paintFrame(painter, page);
    painter_ = nullptr;
}
