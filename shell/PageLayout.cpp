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

int32_t digitsOf(int64_t n) {
    int32_t digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

}  // namespace

PageLayout::PageLayout(const Document& doc, const PrintOptions& options, const QPaintDevice& device)
    : doc_(doc), options_(options) {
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
    ascent_ = std::round((lineH_ - 2 * cellW_) / 2 + std::min(m.ascent(), 2 * cellW_));
    glyphs_.reset(font_, cellW_);

    width_ = device.width();
    height_ = device.height();
    const double frame = options_.headerAndFooter ? 2 * lineH_ : 0;
    textTop_ = frame;
    rowsPerPage_ = std::max(1, static_cast<int32_t>((height_ - 2 * frame) / lineH_));
    gutterCells_ = options_.lineNumbers ? std::max(3, digitsOf(doc_.lineCount())) + 1 : 0;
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
        if (static_cast<int64_t>(doc_.lineLength(line)) * widest > columns_) {
            doc_.copyLine(line, text);
            breakRows(text.data(), static_cast<int32_t>(text.size()), options_.tabWidth, columns_, scratch_);
            count = static_cast<int64_t>(scratch_.size());
        }
        for (; nextPage < row + count; nextPage += rowsPerPage_)
            pages_.push_back(RowRef{line, static_cast<int32_t>(nextPage - row)});
        row += count;
    }
}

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
            rows.push_back(Row{line, starts[r].index, to, starts[r].column, r == 0});
            if (static_cast<int32_t>(rows.size()) == rowsPerPage_) return rows;
        }
    }
    return rows;
}

void PageLayout::glyph(char32_t cp, int32_t cells, double x, double baseline, QRgb color) {
    const GlyphCache::Glyph& g = glyphs_.glyphOf(cp, cells);
    if (g.face < 0) return;
    Batch* b = nullptr;
    for (Batch& each : batches_)
        if (each.face == g.face && each.color == color) b = &each;
    if (!b) {
        batches_.push_back(Batch{g.face, color, {}, {}});
        b = &batches_.back();
    }
    b->glyphs.append(g.index);
    b->positions.append(QPointF(x + g.offset.x(), baseline + g.offset.y()));
}

void PageLayout::flush(QPainter& painter) {
    for (Batch& b : batches_) {
        if (b.glyphs.isEmpty()) continue;
        painter.setPen(QColor(b.color));
        QGlyphRun run;
        run.setRawFont(glyphs_.face(b.face));
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        b.glyphs.clear();
        b.positions.clear();
    }
}

void PageLayout::paintRow(const Row& row, double y, const std::u16string& line) {
    const char16_t* text = line.data();
    const int32_t length = static_cast<int32_t>(line.size());
    const double left = gutterCells_ * cellW_, baseline = y + ascent_;
    int32_t column = row.column;
    for (int32_t i = row.from; i < row.to;) {
        int32_t after = column;
        const int32_t next = stepChar(text, length, i, after, options_.tabWidth);
        const double x = left + (column - row.column) * cellW_;
        int32_t units = 1;
        const char32_t cp = codePointAt(text, length, i, units);
        if (cp == U'\t') {
            // Blank up to the next tab stop.
        } else if (units == 1 && isEscapeUnit(cp)) {
            static const char digits[] = "0123456789ABCDEF";
            glyph(static_cast<char32_t>(digits[(cp >> 4) & 0xF]), 1, x, baseline, textColor);
            glyph(static_cast<char32_t>(digits[cp & 0xF]), 1, x + cellW_, baseline, textColor);
        } else if (units == 1 && cp >= 0xD800 && cp <= 0xDFFF) {
            glyph(U'\uFFFD', 1, x, baseline, textColor);
        } else if (next - i == units && glyphs_.glyphOf(cp, after - column).face != -2) {
            glyph(cp, after - column, x, baseline, textColor);
        } else {
            // A character with the marks that belong to it, shaped together.
            painter_->setPen(QColor(textColor));
            painter_->setFont(font_);
            painter_->drawText(QPointF(x, baseline), QString::fromUtf16(text + i, static_cast<qsizetype>(next - i)));
        }
        column = after;
        i = next;
    }
}

void PageLayout::paintNumber(int64_t line, double baseline) {
    const std::string digits = std::to_string(line + 1);
    double x = (gutterCells_ - 1 - static_cast<int32_t>(digits.size())) * cellW_;
    for (char c : digits) {
        glyph(static_cast<char32_t>(c), 1, x, baseline, dimColor);
        x += cellW_;
    }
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
    const double rule = lineH_ * 1.25;
    painter.drawLine(QPointF(0, rule), QPointF(width_, rule));
    const QString number = QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount());
    painter.drawText(QPointF((width_ - m.horizontalAdvance(number)) / 2, height_ - lineH_ + ascent_), number);
}

void PageLayout::paint(QPainter& painter, int page) {
    const std::vector<Row> rows = rowsOf(page);
    painter_ = &painter;
    std::u16string text;
    int64_t held = -1;
    double y = textTop_;
    for (const Row& row : rows) {
        if (row.line != held) {
            doc_.copyLine(row.line, text);
            held = row.line;
        }
        if (row.first && gutterCells_ > 0) paintNumber(row.line, y + ascent_);
        paintRow(row, y, text);
        y += lineH_;
    }
    flush(painter);
    paintFrame(painter, page);
    painter_ = nullptr;
}
