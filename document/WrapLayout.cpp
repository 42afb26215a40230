/*
 * Works out the rows of wrapped lines on request and keeps them by line number. Short lines are
 * answered from their length alone; others go through breakRows, whose result rows() keeps and
 * rowCount() only counts. Kept rows belong to one document revision: documentChanged renumbers
 * them after an edit, and followRevision drops them if the revision moved unannounced.
 */
#include "document/WrapLayout.h"

#include <algorithm>

WrapLayout::WrapLayout(Document& doc) : doc_(doc), revision_(doc.revision()) { doc_.addListener(this); }

void WrapLayout::followRevision() {
    if (doc_.revision() == revision_) return;
    kept_.clear();
    revision_ = doc_.revision();
}

WrapLayout::~WrapLayout() { doc_.removeListener(this); }

bool WrapLayout::setWidth(int32_t width, int32_t tabWidth) {
    if (width < 0) width = 0;
    if (tabWidth < 1) tabWidth = 1;
    if (width == width_ && tabWidth == tabWidth_) return false;
    width_ = width;
    tabWidth_ = tabWidth;
    // Skips 0 when the counter wraps round.
    if (++generation_ == 0) generation_ = 1;
    kept_.clear();
    return true;
}

// With 80 cells and a tab width of 4, up to 20 units surely fit (20 * 4 = 80); a line of 21 is
// measured, even if it takes only 21 cells.
bool WrapLayout::fits(int64_t line) const {
    if (width_ == 0) return true;
    // No character takes more than two cells, nor a tab more than the tab width.
    const int64_t most = static_cast<int64_t>(doc_.lineLength(line)) * std::max(2, tabWidth_);
    return most <= width_;
}

void WrapLayout::breakLine(int64_t line, std::vector<RowStart>& rows) {
    doc_.copyLine(line, text_);
    breakRows(text_.data(), static_cast<int32_t>(text_.size()), tabWidth_, width_, rows);
}

const std::vector<RowStart>& WrapLayout::rows(int64_t line) {
    followRevision();
    if (fits(line)) return single_;
    auto it = kept_.find(line);
    if (it != kept_.end()) return it->second;
    // Emptied before the new entry is made, so the reference returned below stays good.
    if (kept_.size() >= capacity) kept_.clear();
    std::vector<RowStart>& rows = kept_[line];
    breakLine(line, rows);
    return rows;
}

int32_t WrapLayout::rowCount(int64_t line) {
    followRevision();
    if (fits(line)) return 1;
    auto it = kept_.find(line);
    if (it != kept_.end()) return static_cast<int32_t>(it->second.size());
    breakLine(line, scratch_);
    return static_cast<int32_t>(scratch_.size());
}

int32_t WrapLayout::rowOfColumn(const std::vector<RowStart>& rows, int32_t column, bool atRowEnd) {
    int32_t lo = 0, hi = static_cast<int32_t>(rows.size()) - 1;
    while (lo < hi) {
        // Rounded up so that lo = mid always advances. With rows at 0, 10 and 20, column 10 gives
        // row 1, or row 0 when atRowEnd is set.
        const int32_t mid = (lo + hi + 1) / 2;
        if (rows[static_cast<size_t>(mid)].column <= column) lo = mid; else hi = mid - 1;
    }
    if (atRowEnd && lo > 0 && rows[static_cast<size_t>(lo)].column == column) --lo;
    return lo;
}

void WrapLayout::documentChanged(const DocumentChange& change) {
    // Told of this change: the rows kept for other lines stay right.
    const bool told = doc_.revision() == revision_ + 1;
    revision_ = doc_.revision();
    if (change.reset || !told) {
        kept_.clear();
        return;
    }
    const int64_t last = change.firstLine + change.removedLines;
    const int64_t shift = change.addedLines - change.removedLines;
    // Line numbers stay the same and few lines are touched, so erasing by key is enough.
    if (shift == 0 && static_cast<uint64_t>(change.removedLines) < kept_.size()) {
        for (int64_t line = change.firstLine; line <= last; ++line) kept_.erase(line);
        return;
    }
    std::unordered_map<int64_t, std::vector<RowStart>> moved;
    moved.reserve(kept_.size());
    for (auto& [line, rows] : kept_) {
        if (line < change.firstLine) moved.emplace(line, std::move(rows));
        else if (line > last) moved.emplace(line + shift, std::move(rows));
    }
    kept_.swap(moved);
}
