// A document laid out on pages: the text on the cell grid of the printing font (a full-width
// character exactly two half-width cells), each line broken into rows at the page width by the
// same Japanese line-breaking rules as the window (breakRows), as many rows to a page as fit under
// the header and over the footer. Nothing but the text is printed: tabs are blank, and neither
// line ends nor the end of the text carry a mark. A byte the file could not decode prints as its two
// hex digits, as the window shows it.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <vector>

#include "document/Document.h"
#include "document/LineBreaker.h"
#include "editor/GlyphCache.h"
#include "shell/PrintOptions.h"

class QPaintDevice;
class QPainter;

class PageLayout {
public:
    // One row of a page: the units [from, to) of a line, starting at `column` cells of the line.
    struct Row {
        int64_t line;
        int32_t from, to;
        int32_t column;
        bool first;  // the line's first row: the one that carries its number
    };

    // Lays `doc` out on pages of `device` (its size and resolution); the document must outlive the
    // layout and stay unchanged while it is used.
    PageLayout(const Document& doc, const PrintOptions& options, const QPaintDevice& device);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int32_t columns() const { return columns_; }  // cells of text in a row
    int32_t rowsPerPage() const { return rowsPerPage_; }
    std::vector<Row> rowsOf(int page) const;
    // Paints page `page` (0-based) with `painter`, which is open on a device like the one laid out for.
    void paint(QPainter& painter, int page);

private:
    struct RowRef {
        int64_t line;
        int32_t row;
    };

    void measure(const QPaintDevice& device);
    void paginate();
    void paintRow(const Row& row, double y, const std::u16string& text);
    // Whether the printing font's own glyph for `cp` is exactly `cells` cells wide, so that text
    // drawn in runs stays on the grid.
    bool fitsGrid(char32_t cp, int32_t cells);
    void append(char32_t cp, int32_t cells, double x);
    void flushRun();
    void drawAlone(char32_t cp, int32_t cells, double x, double baseline);
    void paintNumber(int64_t line, double baseline);
    void paintFrame(QPainter& painter, int page);

    const Document& doc_;
    PrintOptions options_;
    QFont font_;
    double cellW_ = 1, lineH_ = 1, ascent_ = 0, width_ = 0, height_ = 0, textTop_ = 0;
    int32_t gutterCells_ = 0, columns_ = 1, rowsPerPage_ = 1;
    std::vector<RowRef> pages_;  // where each page starts
    GlyphCache glyphs_;
    QRawFont primary_;  // the printing font itself, not a fallback
    QHash<char32_t, bool> fits_;
    QString run_;  // characters on consecutive cells, drawn as one text
    double runX_ = 0, runEnd_ = 0, runBaseline_ = 0;
    std::vector<RowStart> scratch_;
    QPainter* painter_ = nullptr;  // while a page is painted
};
