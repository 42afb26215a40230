/*
 * Holds a text as a row of blocks, each with the units of whole lines end to end and the offset
 * where each line starts; the LF between lines are not stored. A block takes one byte a unit until
 * a unit of U+0100 or above comes in, then two. A line is found through firstLine_, which gives
 * its block, and then through that block's starts. A load is a run of append calls closed by
 * finishAppend; replace and setLines edit, and rebalance cuts blocks that grew too large or merges
 * small ones.
 */
#include "document/LineStore.h"

#include <algorithm>
#include <cstring>

#include "document/Cells.h"
#include "document/Columns.h"

namespace {

// ORs the units together instead of testing each: the result reaches 0x100 just when some unit has
// a bit above the low eight. For 0x41 and 0x3042 it is 0x3043.
bool hasWideUnit(const char16_t* p, size_t n) {
    char16_t all = 0;
    for (size_t i = 0; i < n; ++i) all |= p[i];
    return all >= 0x100;
}

// Lets a buffer go of the room it keeps beyond its size when that room is more than an eighth.
template <typename V>
void trim(V& v) {
    // With 800 elements a capacity of 900 stays, as 100 is not more than 800 / 8, and one of 901
    // is trimmed.
    if (v.capacity() - v.size() > v.size() / 8) v.shrink_to_fit();
}

}  // namespace

// Only the buffer that isWide names is in use; the other is empty. `starts` holds at least one
// entry, the first of them 0, and never falls; equal neighbours mean an empty line. Offsets count
// units of the buffer, so they stay the same when it is widened.
struct LineStore::Block {
    std::vector<uint8_t> narrow;
    std::vector<char16_t> wide;
    std::vector<uint32_t> starts{0};  // the offset of each line in the buffer
    bool isWide = false;

    size_t size() const { return isWide ? wide.size() : narrow.size(); }
    int64_t lines() const { return static_cast<int64_t>(starts.size()); }
    // The last line has no start after it and ends with the buffer.
    uint32_t lineEnd(size_t local) const {
        return local + 1 < starts.size() ? starts[local + 1] : static_cast<uint32_t>(size());
    }
    char16_t unit(size_t at) const { return isWide ? wide[at] : narrow[at]; }

    // A unit below U+0100 has the same value in both buffers, so the bytes are copied as they are.
    // Swapping with an empty vector frees the bytes, which clear() would keep. Blocks are not
    // turned narrow again when their wide units go.
    void widen() {
        if (isWide) return;
        wide.reserve(std::max(narrow.capacity(), narrow.size()));
        wide.assign(narrow.begin(), narrow.end());
        std::vector<uint8_t>().swap(narrow);
        isWide = true;
    }

    void copy(size_t from, size_t to, std::u16string& out) const {
        if (isWide) {
            out.append(wide.data() + from, to - from);
            return;
        }
        const size_t at = out.size();
        out.resize(at + (to - from));
        char16_t* q = out.data() + at;
        const uint8_t* p = narrow.data() + from;
        for (size_t i = 0; i < to - from; ++i) q[i] = p[i];
    }

    // Appends units of one line (no LF).
    void appendRun(const char16_t* p, size_t n) {
        if (n == 0) return;
        // Widening has to come before the write: past this point a narrow block gets only units
        // below 0x100, and the cast to a byte loses nothing.
        if (!isWide && hasWideUnit(p, n)) widen();
        if (isWide) {
            wide.insert(wide.end(), p, p + n);
            return;
        }
        const size_t at = narrow.size();
        narrow.resize(at + n);
        uint8_t* q = narrow.data() + at;
        for (size_t i = 0; i < n; ++i) q[i] = static_cast<uint8_t>(p[i]);
    }

    // The LF leaves no unit behind; a start equal to the size is a new, still empty line.
    void newLine() { starts.push_back(static_cast<uint32_t>(size())); }

    // Appends text, LF starting a new line.
    void appendText(std::u16string_view text) {
        size_t at = 0;
        for (;;) {
            const size_t lf = text.find(u'\n', at);
            const size_t end = lf == std::u16string_view::npos ? text.size() : lf;
            appendRun(text.data() + at, end - at);
            if (lf == std::u16string_view::npos) return;
            newLine();
            at = lf + 1;
        }
    }

    // The text from `offset` (in line `local`) to the end of the block, lines joined by LF.
    void copyTail(size_t local, size_t offset, std::u16string& out) const {
        // The LF that the buffer lacks are put back here, so replace can feed the tail through the
        // same cutting loop as new text.
        for (size_t l = local; l < starts.size(); ++l) {
            if (l > local) out.push_back(u'\n');
            copy(l == local ? offset : starts[l], lineEnd(l), out);
        }
    }

    // Line `local` becomes the last one and ends at `offset`, a buffer offset no lower than its
    // start.
    void truncate(size_t local, size_t offset) {
        starts.resize(local + 1);
        if (isWide) wide.resize(offset); else narrow.resize(offset);
    }

    // Replaces the units [a, b) of line `local` by n units without LF.
    void replaceUnits(size_t local, size_t a, size_t b, const char16_t* p, size_t n) {
        // a and b are offsets in the buffer, not in the line. The check comes before the erase so
        // that both branches work on a buffer that can hold the new units.
        if (!isWide && hasWideUnit(p, n)) widen();
        if (isWide) {
            wide.erase(wide.begin() + static_cast<ptrdiff_t>(a), wide.begin() + static_cast<ptrdiff_t>(b));
            wide.insert(wide.begin() + static_cast<ptrdiff_t>(a), p, p + n);
        } else {
            narrow.erase(narrow.begin() + static_cast<ptrdiff_t>(a), narrow.begin() + static_cast<ptrdiff_t>(b));
            narrow.insert(narrow.begin() + static_cast<ptrdiff_t>(a), n, 0);
            for (size_t i = 0; i < n; ++i) narrow[a + i] = static_cast<uint8_t>(p[i]);
        }
        // Putting 2 units in place of 5 gives 2^32 - 3, and a later start of 10 wraps round to 7.
        const uint32_t delta = static_cast<uint32_t>(n - (b - a));  // modulo 2^32: shrinking works too
        for (size_t l = local + 1; l < starts.size(); ++l) starts[l] += delta;
    }

    // Moves lines [local, end) into a new block; this one keeps its room (trimAll gives it back).
    std::unique_ptr<Block> splitOff(size_t local) {
        // `local` must be at least 1, since this block has to keep a line. The moved starts are
        // rebased to the new buffer: 50 and 58 become 0 and 8.
        auto next = std::make_unique<Block>();
        const uint32_t base = starts[local];
        if (isWide) {
            next->isWide = true;
            next->wide.assign(wide.begin() + base, wide.end());
        } else {
            next->narrow.assign(narrow.begin() + base, narrow.end());
        }
        next->starts.assign(starts.begin() + static_cast<ptrdiff_t>(local), starts.end());
        for (uint32_t& s : next->starts) s -= base;
        truncate(local - 1, base);
        starts.resize(local);
        next->trimAll();
        return next;
    }

    void trimAll() {
        trim(narrow);
        trim(wide);
        trim(starts);
    }

    size_t bytes() const {
        return narrow.capacity() + wide.capacity() * sizeof(char16_t) + starts.capacity() * sizeof(uint32_t) +
               sizeof(Block);
    }
};

// Even an empty store has one block with one empty line, which the lookups rely on.
LineStore::LineStore() { clear(); }

LineStore::~LineStore() = default;

void LineStore::swap(LineStore& other) noexcept {
    blocks_.swap(other.blocks_);
    firstLine_.swap(other.firstLine_);
    std::swap(units_, other.units_);
    touched(0);
    other.touched(0);
    // The limits go with the blocks that were cut by them. The hints are reset instead, as each is
    // an index into the other store's old blocks.
    std::swap(blockUnits, other.blockUnits);
    std::swap(maxLines, other.maxLines);
    hint_ = 0;
    other.hint_ = 0;
}

void LineStore::clear() {
    blocks_.clear();
    blocks_.push_back(std::make_unique<Block>());
    // firstLine_ has one entry more than there are blocks: the last is the line count, here 1.
    firstLine_ = {0, 1};
    units_ = 0;
    hint_ = 0;
    touched(0);
}

size_t LineStore::searchBlock(int64_t line) const {
    const size_t h = hint_;
    // Tries the block after the hint before searching, so a walk down the lines crosses from block
    // to block without a binary search.
    if (h + 2 < firstLine_.size() && firstLine_[h + 1] <= line && line < firstLine_[h + 2]) return hint_ = h + 1;
    auto it = std::upper_bound(firstLine_.begin(), firstLine_.end() - 1, line);
    size_t b = static_cast<size_t>(it - firstLine_.begin());
    b = b == 0 ? 0 : b - 1;
    if (b >= blocks_.size()) b = blocks_.size() - 1;
    return hint_ = b;
}

int32_t LineStore::lineLength(int64_t line) const {
    const size_t b = blockOf(line);
    const Block& k = *blocks_[b];
    const size_t l = static_cast<size_t>(line - firstLine_[b]);
    return static_cast<int32_t>(k.lineEnd(l) - k.starts[l]);
}

void LineStore::copyLine(int64_t line, std::u16string& out) const {
    out.clear();
    appendUnits(line, 0, lineLength(line), out);
}

void LineStore::appendUnits(int64_t line, int32_t from, int32_t to, std::u16string& out) const {
    const size_t b = blockOf(line);
    const Block& k = *blocks_[b];
    const size_t base = k.starts[static_cast<size_t>(line - firstLine_[b])];
    // `from` and `to` count from the line's start and must lie within the line; an empty or
    // reversed range appends nothing.
    if (to > from) k.copy(base + static_cast<size_t>(from), base + static_cast<size_t>(to), out);
}

// A line of a wide block is returned in place and leaves `scratch` alone, so the view holds only
// until the block changes. A line of a narrow block is widened into `scratch`, and the view lasts
// only as long as that content does.
std::u16string_view LineStore::view(int64_t line, std::u16string& scratch) const {
    const size_t b = blockOf(line);
    const Block& k = *blocks_[b];
    const size_t l = static_cast<size_t>(line - firstLine_[b]);
    if (k.isWide) return std::u16string_view(k.wide.data() + k.starts[l], k.lineEnd(l) - k.starts[l]);
    scratch.clear();
    k.copy(k.starts[l], k.lineEnd(l), scratch);
    return scratch;
}

// The index must be below the line's length. No LF is stored, so one at the length would read the
// first unit of the next line.
char16_t LineStore::unitAt(int64_t line, int32_t index) const {
    const size_t b = blockOf(line);
    const Block& k = *blocks_[b];
    return k.unit(k.starts[static_cast<size_t>(line - firstLine_[b])] + static_cast<size_t>(index));
}

namespace {

// The cells of units [start, end) of an 8-bit buffer: units below U+0100 never join the one before
// them, so each is a character of its own.
int32_t narrowWidth(const uint8_t* units, size_t start, size_t end, int32_t tabWidth) {
    int32_t x = 0;
    for (size_t i = start; i < end; ++i) {
        const uint8_t u = units[i];
        if (u == 0x09) {
            // A tab moves to the next multiple of tabWidth, and by at least one cell: with tabs of
            // 4, column 5 goes to 8 and column 8 to 12. tabWidth must not be 0.
            x = tabWidth * (x / tabWidth + 1);
        } else if (u < 0x80) {
            ++x;
        } else {
            const uint8_t c = cellwidth::bmpCells[u];
            // A table entry is the cell count plus one, and 0 means that the table has no answer,
            // so the unit is measured.
            const int32_t cells = c ? c - 1 : cellwidth::measure(u);
            // A unit that measures no cells still takes one here.
            x += cells == 0 ? 1 : cells;
        }
    }
    return x;
}

}  // namespace

// Most lines of a text can be passed over by their length alone once a wide one is known: with
// tabs of 4 and `widest` at 100, a line of 25 units cannot beat it and is not measured. The
// product is taken in 64 bits so that a long line cannot overflow it.
int32_t LineStore::widerOf(int64_t line, int32_t tabWidth, int32_t widest) const {
    const size_t b = blockOf(line);
    const Block& k = *blocks_[b];
    const size_t l = static_cast<size_t>(line - firstLine_[b]);
    const size_t start = k.starts[l], end = k.lineEnd(l);
    // A line of n units is at most n times the widest a unit can be (a tab, or two cells) wide.
    if (static_cast<int64_t>(end - start) * std::max(2, tabWidth) <= widest) return widest;
    const int32_t width = k.isWide ? widthOf(std::u16string_view(k.wide.data() + start, end - start), tabWidth)
                                   : narrowWidth(k.narrow.data(), start, end, tabWidth);
    return std::max(widest, width);
}

int32_t LineStore::widestLine(int64_t from, int64_t to, int32_t tabWidth, int32_t atLeast) const {
    // The tab width is a divisor when a line is measured, so it is kept at 1 or more. The range
    // includes `to` and is cut to the lines there are; if none is left, atLeast comes back.
    if (tabWidth < 1) tabWidth = 1;
    to = std::min<int64_t>(to, lineCount() - 1);
    int32_t widest = atLeast;
    for (int64_t line = std::max<int64_t>(from, 0); line <= to; ++line) widest = widerOf(line, tabWidth, widest);
    return widest;
}

int32_t LineStore::widestLine(const std::vector<int64_t>& lines, int32_t tabWidth, int32_t atLeast) const {
    if (tabWidth < 1) tabWidth = 1;
    int32_t widest = atLeast;
    // Lines outside the text are skipped, and the list may be in any order.
    for (const int64_t line : lines)
        if (line >= 0 && line < lineCount()) widest = widerOf(line, tabWidth, widest);
    return widest;
}

// Answers for the whole block: a line of plain letters gives false when another line in its block
// has a wide unit.
bool LineStore::narrowLine(int64_t line) const { return !blocks_[blockOf(line)]->isWide; }

// The units may come in pieces cut anywhere: a piece goes on with the last line where the one
// before stopped. `count` takes in the LF, so they are subtracted from units_ at the end.
void LineStore::append(const char16_t* units, size_t count) {
    touched(blocks_.size() - 1);
    size_t at = 0;
    units_ += static_cast<int64_t>(count);
    int64_t breaks = 0;
    while (at < count) {
        Block* k = blocks_.back().get();
        const char16_t* lf = std::char_traits<char16_t>::find(units + at, count - at, u'\n');
        const size_t end = lf ? static_cast<size_t>(lf - units) : count;
        // A new block gets a quarter more room than blockUnits because it is closed only at a line
        // break, after the line that reaches the limit. That saves growing the buffer step by
        // step.
        if (k->size() == 0 && k->lines() == 1 && !k->isWide) k->narrow.reserve(blockUnits + blockUnits / 4);
        k->appendRun(units + at, end - at);
        if (!lf) break;
        ++breaks;
        // Tested only at an LF, so a line is never divided between blocks, however long it is.
        if (k->size() >= blockUnits || static_cast<size_t>(k->lines()) >= maxLines) {
            k->trimAll();
            blocks_.push_back(std::make_unique<Block>());
            // The new block starts with no lines counted, and the increment below counts its
            // first: {0, 3} becomes {0, 3, 3} and then {0, 3, 4}.
            firstLine_.push_back(firstLine_.back());
        } else {
            k->newLine();
        }
        ++firstLine_.back();
        at = end + 1;
    }
    units_ -= breaks;
}

// append trims a block only when it closes it, so the last one still has its spare room when the
// load ends.
void LineStore::finishAppend() { blocks_.back()->trimAll(); }

// Trusts firstLine_[block] and counts on from there; the entries up to it must already be right.
void LineStore::renumberFrom(size_t block) {
    firstLine_.resize(blocks_.size() + 1);
    for (size_t b = block; b < blocks_.size(); ++b) firstLine_[b + 1] = firstLine_[b] + blocks_[b]->lines();
}

void LineStore::rebalance(size_t block) {
    // A merge may change the block before this one, hence the step back.
    touched(block == 0 ? 0 : block - 1);
    Block& k = *blocks_[block];
    // A block is cut only past twice blockUnits, while a merge needs a sum of at most blockUnits,
    // so small edits around one size do not cut and merge in turn. A single line cannot be cut,
    // whatever its size.
    if ((k.size() > 2 * blockUnits && k.lines() > 1) || static_cast<size_t>(k.lines()) > maxLines) {
        // Cut into blocks of about blockUnits units and at most maxLines lines, from the back.
        std::vector<std::unique_ptr<Block>> parts;
        size_t start = 0;
        std::vector<size_t> cuts;
        for (size_t l = 1; l < k.starts.size(); ++l) {
            if (k.starts[l] - k.starts[start] >= blockUnits || l - start >= maxLines) {
                cuts.push_back(l);
                start = l;
            }
        }
        // Each split takes the lines from the cut to the end, so going backwards keeps the earlier
        // cuts valid. The parts come out last first and are reversed before they go in.
        for (auto c = cuts.rbegin(); c != cuts.rend(); ++c) parts.push_back(k.splitOff(*c));
        k.trimAll();
        std::reverse(parts.begin(), parts.end());
        blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(block) + 1, std::make_move_iterator(parts.begin()),
                       std::make_move_iterator(parts.end()));
        renumberFrom(block);
        return;
    }
    // A small block goes into a neighbour it fits with.
    if (k.size() * 2 < blockUnits && static_cast<size_t>(k.lines()) * 2 < maxLines && blocks_.size() > 1) {
        // For block 0, block - 1 wraps to the largest size_t, which the bounds check below skips.
        for (size_t other : {block + 1, block - 1}) {
            if (other >= blocks_.size()) continue;
            const size_t first = std::min(block, other);
            Block& a = *blocks_[first];
            Block& b = *blocks_[first + 1];
            if (a.size() + b.size() > blockUnits || static_cast<size_t>(a.lines() + b.lines()) > maxLines) continue;
            // The joined block must be wide if either part is; `a` is widened before anything is
            // appended to it.
            if (b.isWide) a.widen();
            const uint32_t base = static_cast<uint32_t>(a.size());
            if (a.isWide) {
                if (b.isWide) a.wide.insert(a.wide.end(), b.wide.begin(), b.wide.end());
                else a.wide.insert(a.wide.end(), b.narrow.begin(), b.narrow.end());
            } else {
                a.narrow.insert(a.narrow.end(), b.narrow.begin(), b.narrow.end());
            }
            // The first start of `b` is 0 and becomes the old size of `a`, so its first line stays
            // a line of its own: base 40 turns {0, 5} into 40 and 45.
            for (uint32_t s : b.starts) a.starts.push_back(base + s);
            blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(first) + 1);
            renumberFrom(first);
            hint_ = 0;
            return;
        }
    }
    // Needed even when nothing was cut or merged, because replace leaves the new line count of its
    // last block to be entered here.
    renumberFrom(block);
}

// `from` must not come after `to`, and both must lie in the text. Returns the position just past
// the inserted text.
TextPosition LineStore::replace(TextPosition from, TextPosition to, std::u16string_view text) {
    const size_t bf = blockOf(from.line);
    Block& k = *blocks_[bf];
    const size_t lf = static_cast<size_t>(from.line - firstLine_[bf]);
    const bool breaks = text.find(u'\n') != std::u16string_view::npos;
    touched(bf);
    // Within one line no line number changes, so the blocks keep their numbering and only the
    // later starts of this block move.
    if (from.line == to.line && !breaks) {
        const size_t base = k.starts[lf];
        k.replaceUnits(lf, base + static_cast<size_t>(from.index), base + static_cast<size_t>(to.index), text.data(),
                       text.size());
        units_ += static_cast<int64_t>(text.size()) - (to.index - from.index);
        if (k.size() > 2 * blockUnits) rebalance(bf);
        return {from.line, from.index + static_cast<int32_t>(text.size())};
    }
    const size_t bt = blockOf(to.line);
    const Block& t = *blocks_[bt];
    const size_t lt = static_cast<size_t>(to.line - firstLine_[bt]);
    std::u16string tail;
    // Copied before the truncation below, as `t` and `k` may be the same block. The tail holds the
    // rest of the line of `to` and the lines after it in that block.
    t.copyTail(lt, t.starts[lt] + static_cast<size_t>(to.index), tail);
    // The affected blocks are taken out of the count whole, and what they become is added back
    // after both parts are in.
    for (size_t b = bf; b <= bt; ++b) units_ -= static_cast<int64_t>(blocks_[b]->size());
    k.truncate(lf, k.starts[lf] + static_cast<size_t>(from.index));
    if (bt > bf)
        blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(bf) + 1, blocks_.begin() + static_cast<ptrdiff_t>(bt) + 1);
    // The new text and the tail go into this block and, once it is full, into new blocks after it,
    // cut at line breaks as a load cuts them: a long text is copied once.
    std::vector<std::unique_ptr<Block>> added;
    Block* into = &k;
    int64_t newBreaks = 0;
    auto put = [&](std::u16string_view part) {
        size_t at = 0;
        for (;;) {
            const size_t lf = part.find(u'\n', at);
            const size_t end = lf == std::u16string_view::npos ? part.size() : lf;
            into->appendRun(part.data() + at, end - at);
            if (lf == std::u16string_view::npos) return;
            ++newBreaks;
            if (into->size() >= blockUnits || static_cast<size_t>(into->lines()) >= maxLines) {
                into->trimAll();
                added.push_back(std::make_unique<Block>());
                into = added.back().get();
            } else {
                into->newLine();
            }
            at = lf + 1;
        }
    };
    put(text);
    const TextPosition end{from.line + newBreaks, static_cast<int32_t>(into->size() - into->starts.back())};
    put(tail);
    units_ += static_cast<int64_t>(k.size());
    for (const auto& b : added) units_ += static_cast<int64_t>(b->size());
    const size_t last = bf + added.size();
    if (!added.empty()) {
        blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(bf) + 1, std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
        // rebalance numbers on from the entry of the block it is given, so the entries up to
        // `last` must be right first. With no added blocks, that entry has not changed.
        renumberFrom(bf);
    }
    hint_ = 0;
    // The blocks before this one were closed at a limit; only the one that took the tail can have
    // ended up small.
    rebalance(last);
    return end;
}

// Gives existing lines new texts, which lie end to end in `texts` without LF, lengths[i] units for
// lines[i]. The line numbers must rise and must exist: `i` moves on only when its line is met.
// Each affected block is rebuilt once, which spares shifting its starts for every changed line.
void LineStore::setLines(const std::vector<int64_t>& lines, std::u16string_view texts,
                         const std::vector<int32_t>& lengths) {
    size_t i = 0, offset = 0;
    size_t firstTouched = blocks_.size();
    std::vector<size_t> rebuilt;
    while (i < lines.size()) {
        const size_t b = blockOf(lines[i]);
        const int64_t first = firstLine_[b];
        const int64_t last = firstLine_[b + 1];
        Block& k = *blocks_[b];
        Block fresh;
        // A new Block begins with one start; the loop below adds one for each line, the first
        // included.
        fresh.starts.clear();
        fresh.starts.reserve(k.starts.size());
        bool wide = k.isWide;
        // Looks through the new texts for this block first, so that the buffer's width is settled
        // before any line is copied.
        for (size_t j = i, o = offset; j < lines.size() && lines[j] < last; o += static_cast<size_t>(lengths[j]), ++j)
            wide = wide || hasWideUnit(texts.data() + o, static_cast<size_t>(lengths[j]));
        if (wide) {
            fresh.widen();
            fresh.wide.reserve(k.size());
        } else {
            fresh.narrow.reserve(k.size());
        }
        std::u16string old;
        for (int64_t line = first; line < last; ++line) {
            const size_t l = static_cast<size_t>(line - first);
            fresh.starts.push_back(static_cast<uint32_t>(fresh.size()));
            if (i < lines.size() && lines[i] == line) {
                const size_t n = static_cast<size_t>(lengths[i]);
                fresh.appendRun(texts.data() + offset, n);
                units_ += static_cast<int64_t>(n) - (k.lineEnd(l) - k.starts[l]);
                offset += n;
                ++i;
            } else if (k.isWide || !fresh.isWide) {
                // Both buffers have the same width here: a wide old block makes the fresh one wide
                // too.
                if (fresh.isWide) fresh.wide.insert(fresh.wide.end(), k.wide.begin() + k.starts[l], k.wide.begin() + k.lineEnd(l));
                else fresh.narrow.insert(fresh.narrow.end(), k.narrow.begin() + k.starts[l], k.narrow.begin() + k.lineEnd(l));
            } else {
                fresh.wide.insert(fresh.wide.end(), k.narrow.begin() + k.starts[l], k.narrow.begin() + k.lineEnd(l));
            }
        }
        fresh.trimAll();
        // The contents are swapped in, and the old buffers go with `fresh` at the end of the
        // round.
        k.narrow.swap(fresh.narrow);
        k.wide.swap(fresh.wide);
        k.starts.swap(fresh.starts);
        k.isWide = fresh.isWide;
        firstTouched = std::min(firstTouched, b);
        // Indexes are collected in rising order. The pass below handles only blocks past twice
        // blockUnits, which can be cut but not merged, so no block before them moves.
        rebuilt.push_back(b);
    }
    // Oversized blocks are cut from the last one back, so that the indexes of the others hold.
    for (auto b = rebuilt.rbegin(); b != rebuilt.rend(); ++b)
        if (blocks_[*b]->size() > 2 * blockUnits) rebalance(*b);
    if (firstTouched < blocks_.size()) renumberFrom(firstTouched);
    touched(firstTouched);
    hint_ = 0;
}

// Fills unitsBefore_ up to entry `block`, going on from the entries already known. Each entry
// counts the units before its block and one LF for each line: a first block of 10 units in 3 lines
// makes entry 1 equal to 13.
void LineStore::countUnitsTo(size_t block) const {
    if (unitsBefore_.size() < blocks_.size() + 1) unitsBefore_.resize(blocks_.size() + 1);
    for (; unitsKnown_ <= block && unitsKnown_ <= blocks_.size(); ++unitsKnown_) {
        const Block& k = *blocks_[unitsKnown_ - 1];
        unitsBefore_[unitsKnown_] = unitsBefore_[unitsKnown_ - 1] + static_cast<int64_t>(k.size()) + k.lines();
    }
}

int64_t LineStore::offsetOf(TextPosition at) const {
    const size_t b = blockOf(at.line);
    countUnitsTo(b);
    const size_t l = static_cast<size_t>(at.line - firstLine_[b]);
    return unitsBefore_[b] + blocks_[b]->starts[l] + static_cast<int64_t>(l) + at.index;
}

TextPosition LineStore::positionOf(int64_t offset) const {
    if (offset <= 0) return {0, 0};
    // The search below runs over the entries of all blocks, so they must all be filled in.
    countUnitsTo(blocks_.size() - 1);
    auto it = std::upper_bound(unitsBefore_.begin(), unitsBefore_.begin() + static_cast<ptrdiff_t>(blocks_.size()), offset);
    const size_t b = static_cast<size_t>(it - unitsBefore_.begin()) - 1;
    const Block& k = *blocks_[b];
    const int64_t within = offset - unitsBefore_[b];
    // The last line of the block that starts at or before the offset (line l starts at starts[l] + l).
    size_t lo = 0, hi = k.starts.size() - 1;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (static_cast<int64_t>(k.starts[mid] + mid) <= within) lo = mid; else hi = mid - 1;
    }
    const int64_t line = firstLine_[b] + static_cast<int64_t>(lo);
    const int64_t index = within - static_cast<int64_t>(k.starts[lo] + lo);
    const int32_t length = static_cast<int32_t>(k.lineEnd(lo) - k.starts[lo]);
    // An offset past the end of the text lands at the end of the last line.
    return {line, index > length ? length : static_cast<int32_t>(index)};
}

size_t LineStore::bytesHeld() const {
    // Counts capacity and not size, so room that has not been trimmed shows up in the result.
    size_t n = blocks_.capacity() * sizeof(blocks_[0]) + firstLine_.capacity() * sizeof(int64_t);
    for (const auto& b : blocks_) n += b->bytes();
    return n;
}
