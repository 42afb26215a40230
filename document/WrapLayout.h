// The rows that wrapped lines take on the cell grid: one row per line without wrapping, or the
// rows breakRows gives at the wrap width. Rows are worked out per line when asked for and kept for
// the lines asked for last; an edit of a line (the Document tells the layout) drops what was kept
// for it, so nothing here ever walks the document.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/Document.h"
#include "document/LineBreaker.h"

class WrapLayout : public DocumentListener {
public:
    explicit WrapLayout(Document& doc);
    ~WrapLayout() override;
    WrapLayout(const WrapLayout&) = delete;
    WrapLayout& operator=(const WrapLayout&) = delete;

    // Cells per row; 0 when lines are not wrapped.
    int32_t width() const { return width_; }
    int32_t tabWidth() const { return tabWidth_; }
    // Changes with every change of the width or of the tab width; never 0.
    uint32_t generation() const { return generation_; }
    // Sets the row width (0: no wrapping) and the tab width; false when both were already so.
    bool setWidth(int32_t width, int32_t tabWidth);

    // The rows of a line: at least one row start, the first {0, 0}. Valid until the next call of
    // rows(), setWidth or an edit.
    const std::vector<RowStart>& rows(int64_t line);
    // How many rows a line takes, without keeping its rows (for counting many lines).
    int32_t rowCount(int64_t line);

    // The row of `rows` that shows a caret at `column`: the last row starting at or before it, or the
    // row before when the column is where that row starts and `atRowEnd` asks for the end of a row.
    static int32_t rowOfColumn(const std::vector<RowStart>& rows, int32_t column, bool atRowEnd);

    void documentChanged(const DocumentChange& change) override;

private:
    // Drops what was kept when the text changed without a word to the listeners (a load going on).
    void followRevision();
    // Whether a line surely fits in one row, known from its length alone.
    bool fits(int64_t line) const;
    void breakLine(int64_t line, std::vector<RowStart>& rows);

    static constexpr size_t capacity = 1024;
    Document& doc_;
    int32_t width_ = 0;
    int32_t tabWidth_ = 4;
    uint32_t generation_ = 1;
    uint64_t revision_ = 0;  // the document's revision the kept rows belong to
    std::unordered_map<int64_t, std::vector<RowStart>> kept_;
    std::vector<RowStart> single_{RowStart{0, 0}};
    std::vector<RowStart> scratch_;
    std::u16string text_;
};
