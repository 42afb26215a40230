/*
 * Keeps the row starts of wrapped lines in a fixed table indexed by a hash of the line's address.
 * An entry is broken anew when its line, the line's revision or the layout generation differs, so
 * lines sharing a slot simply replace each other. Lines that fit share one constant row.
 */
#include "view/RowLayout.h"

RowLayout::RowLayout() : width_(0), tabWidth_(4), generation_(1), entries_(new Entry[entryCount]), single_{0, 0} {}

RowLayout::~RowLayout() { delete[] entries_; }

bool RowLayout::setWidth(int32_t width, int32_t tabWidth) {
    if (width < 0) width = 0;
    if (width == width_ && tabWidth == tabWidth_) return false;
    width_ = width;
    tabWidth_ = tabWidth;
    // Skips 0 on wrapping round, since unused entries carry generation 0.
    if (++generation_ == 0) generation_ = 1;
    return true;
}

const RowStart* RowLayout::rows(const TextLine* line, int32_t& count) {
    count = 1;
    // A line that fits needs no breaking.
    if (width_ == 0 || !line || line->width <= width_) return &single_;
    const uintptr_t key = reinterpret_cast<uintptr_t>(line);
    Entry& e = entries_[(key / sizeof(void*) ^ key >> 12) % entryCount];
    if (e.line != line || e.revision != line->revision || e.generation != generation_) {
        breakRows(line->text, line->length, tabWidth_, width_, e.rows);
        e.line = line;
        e.revision = line->revision;
        e.generation = generation_;
    }
    count = static_cast<int32_t>(e.rows.size());
    return e.rows.data();
}

int32_t RowLayout::rowOfColumn(const RowStart* rows, int32_t count, int32_t column, bool atRowEnd) {
    int32_t lo = 0, hi = count - 1;
    while (lo < hi) {
        const int32_t mid = (lo + hi + 1) / 2;
        if (rows[mid].column <= column) lo = mid; else hi = mid - 1;
    }
    // With rows starting at columns 0, 80 and 160, column 80 finds row 1, or row 0 with atRowEnd.
    if (atRowEnd && lo > 0 && rows[lo].column == column) --lo;
    return lo;
}
