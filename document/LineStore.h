// The lines of a Document, stored for size.
//
// Lines live in blocks: one block holds a run of whole lines in one buffer, without their line
// breaks, and the start offset of each line in that buffer (4 bytes a line, no allocation per line).
// A block holds 8-bit units while every unit of it is below U+0100 and is widened to UTF-16 on the
// first unit above: an ASCII or Latin-1 log then costs one byte a byte, Japanese text two. A block
// takes up to about blockUnits units and maxLines lines (a longer line has a block of its own).
// The first line of each block is kept in an index, so finding a line is a binary search over the
// blocks; an edit rewrites the block(s) it touches and renumbers the blocks after them, O(block size
// + number of blocks). Kate and Scintilla keep blocks of lines the same way; a gap buffer would make
// every line lookup walk a line-start table of 8 bytes a line, and cannot keep 8-bit runs.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/TextPosition.h"

class LineStore {
public:
    static constexpr size_t defaultBlockUnits = size_t{1} << 16;
    static constexpr size_t defaultMaxLines = 4096;

    LineStore();
    ~LineStore();
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;
    void swap(LineStore& other) noexcept;

    int64_t lineCount() const { return firstLine_.back(); }
    int64_t unitCount() const { return units_ + lineCount() - 1; }
    int32_t lineLength(int64_t line) const;
    void copyLine(int64_t line, std::u16string& out) const;
    // Appends the units [from, to) of a line to `out`.
    void appendUnits(int64_t line, int32_t from, int32_t to, std::u16string& out) const;
    // The line's units in place when its block holds UTF-16, else widened into scratch.
    std::u16string_view view(int64_t line, std::u16string& scratch) const;
    char16_t unitAt(int64_t line, int32_t index) const;
    // The widest of the lines [from, to] in cells (as widthOf counts them), at least `atLeast`:
    // read in place, block by block, without copying a line.
    int32_t widestLine(int64_t from, int64_t to, int32_t tabWidth, int32_t atLeast) const;
    int32_t widestLine(const std::vector<int64_t>& lines, int32_t tabWidth, int32_t atLeast) const;
    // Whether a line holds only units below U+0100 as far as the store knows (its block is narrow).
    bool narrowLine(int64_t line) const;

    // The units before a position, each line break counted as one, and the position that many
    // units from the start (clamped to the text). The counts before each block are worked out
    // when first asked for after an edit, from the first block the edit touched on.
    int64_t offsetOf(TextPosition at) const;
    TextPosition positionOf(int64_t offset) const;

    // One empty line.
    void clear();
    // Appends text (LF separates lines) at the end; pieces may end inside a line.
    void append(const char16_t* units, size_t count);
    // Gives back the room the last block keeps for appending.
    void finishAppend();

    // Replaces [from, to) by text (with LF); the end of the new text.
    TextPosition replace(TextPosition from, TextPosition to, std::u16string_view text);
    // Gives lines new texts without line breaks: lines (ascending) with their texts one after the
    // other in `texts`, lengths in `lengths`. One pass over the blocks touched.
    void setLines(const std::vector<int64_t>& lines, std::u16string_view texts, const std::vector<int32_t>& lengths);

    // Smaller blocks, for tests that make the store split and merge them (an empty store only).
    void setLimits(size_t units, size_t lines) {
        blockUnits = units < 1 ? 1 : units;
        maxLines = lines < 2 ? 2 : lines;
    }

    size_t blockCount() const { return blocks_.size(); }
    // Bytes held for the text and the line starts (capacity), for the benchmarks.
    size_t bytesHeld() const;

private:
    struct Block;
    // The block holding a line: the one found last when it still is, else a search.
    size_t blockOf(int64_t line) const {
        const size_t h = hint_;
        if (h + 1 < firstLine_.size() && firstLine_[h] <= line && line < firstLine_[h + 1]) return h;
        return searchBlock(line);
    }
    size_t searchBlock(int64_t line) const;
    // The larger of `widest` and the line's width (not measured when it cannot be larger).
    int32_t widerOf(int64_t line, int32_t tabWidth, int32_t widest) const;
    // The counts before the blocks from `block` on are no longer known.
    void touched(size_t block) { unitsKnown_ = std::min(unitsKnown_, block + 1); }
    // Works out the counts before the blocks up to `block`.
    void countUnitsTo(size_t block) const;
    void renumberFrom(size_t block);
    // Splits an oversized block into blocks of whole lines and merges a small one with its
    // neighbour; returns nothing, renumbers from the first block touched.
    void rebalance(size_t block);

    size_t blockUnits = defaultBlockUnits;
    size_t maxLines = defaultMaxLines;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<int64_t> firstLine_;  // first line of each block, then the line count
    int64_t units_ = 0;               // units of all lines, line breaks not counted
    mutable size_t hint_ = 0;         // the block found last
    mutable std::vector<int64_t> unitsBefore_{0};  // units and line breaks before each block
    mutable size_t unitsKnown_ = 1;                // how many of them are right
};
