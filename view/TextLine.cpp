/*
 * Holds one line of text as a growable UTF-16 array that is also a node in a doubly linked list,
 * and keeps its display width beside it. Appending adds only the new character's cells to the
 * width, while inserting and removing recount the whole line, since a tab's size depends on the
 * column where it starts. Column and index conversions walk from the line start, so the tab width
 * passed in must be non-zero and the one the stored width was counted with. Lines share one
 * revision counter and one cache of character widths.
 */
#include "view/TextLine.h"

#include <cstring>

#include "textfile/Cp932.h"
#include "platform/core/heap.h"

namespace {

// Cell widths already worked out, per UTF-16 unit: 0 not yet known, 1 or 2 cells.
uint8_t widthCache[65536];

// Gives 1 or 2, never 0, because the cache uses 0 for a width not yet known. A unit with no code
// page 932 form counts as one cell. U+FF71 converts to the single byte 0xB1, which lies between
// the two lead ranges, so it gets 1.
int measure(WCHAR ch) {
    char bytes[2] = {0, 0};
    int n = cp932::fromUtf16(&ch, 1, bytes, 2, nullptr, nullptr);
    if (n <= 0) return 1;
    BYTE lead = static_cast<BYTE>(bytes[0]);
    return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
}

uint64_t revisionCounter = 0;

}  // namespace

// Counting up before returning makes the first number 1, so 0 is free to mean no revision.
uint64_t nextRevision() { return ++revisionCounter; }

bool isDoubleWidth(WCHAR ch) {
    if (ch < 0x80) return false;
    uint8_t w = widthCache[ch];
    if (w == 0) {
        w = static_cast<uint8_t>(measure(ch));
        widthCache[ch] = w;
    }
    return w == 2;
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor; create relies on this.
void* TextLine::operator new(size_t bytes) noexcept { return allocFixed(bytes); }
void TextLine::operator delete(void* p) noexcept { freeIfNotNull(p); }

// The capacity is initialised from text, which works because text is declared before it in the
// class.
TextLine::TextLine()
    : text(static_cast<WCHAR*>(allocFixed(initialCapacity * sizeof(WCHAR)))),
      length(0),
      prev(nullptr),
      next(nullptr),
      capacity(text ? initialCapacity : 0),
      width(0),
      revision(nextRevision()),
      rows(0),
      rowsGeneration(0) {}

TextLine::~TextLine() { freeIfNotNull(text); }

// The line before `first`, if there is one, still points at it afterwards, so a caller cutting off
// a tail must unlink it.
void TextLine::deleteChain(TextLine* first) {
    while (first) {
        TextLine* after = first->next;
        delete first;
        first = after;
    }
}

TextLine* TextLine::create() {
    TextLine* line = new TextLine;
    // Two allocations can fail: the object itself, giving a null line, and its buffer, giving a
    // line with null text.
    if (line && !line->text) {
        delete line;
        line = nullptr;
    }
    return line;
}

namespace {

// A new fixed block of n units holding the first `keep` units of old (old may be null).
WCHAR* regrow(const WCHAR* old, int32_t keep, int32_t n) {
    // An empty line being compacted asks for one byte, so the request is never for zero bytes.
    WCHAR* block = static_cast<WCHAR*>(allocFixed(n > 0 ? static_cast<size_t>(n) * sizeof(WCHAR) : 1));
    if (block && keep > 0) std::memcpy(block, old, static_cast<size_t>(keep) * sizeof(WCHAR));
    return block;
}

}  // namespace

bool TextLine::reserve(int32_t n) {
    if (capacity >= n) return true;
    WCHAR* block = regrow(text, length, n);
    if (!block) return false;
    freeIfNotNull(text);
    text = block;
    capacity = n;
    return true;
}

bool TextLine::compact() {
    if (capacity == length) return true;
    WCHAR* block = regrow(text, length, length);
    if (!block) return false;
    freeIfNotNull(text);
    text = block;
    capacity = length;
    return true;
}

TextLine* TextLine::linkAfter(TextLine* line) {
    line->prev = this;
    line->next = next;
    // The old neighbour has to be updated before next is overwritten, or it could no longer be
    // reached.
    if (next) next->prev = line;
    next = line;
    return this;
}

TextLine* TextLine::linkBefore(TextLine* line) {
    line->next = this;
    line->prev = prev;
    if (prev) prev->next = line;
    prev = line;
    return this;
}

bool TextLine::appendMbChar(BYTE lead, BYTE trail, int32_t tabWidth) {
    revision = nextRevision();
    rowsGeneration = 0;
    if (length > capacity - 2) {
        int32_t n = 2 * capacity;
        // Doubling falls short for tiny buffers: after compact on an empty line the capacity is 0,
        // twice that is still 0, and the line gets 10 units instead.
        if (n < length + 2) n = length + initialCapacity;
        if (!reserve(n)) return false;
    }
    WCHAR unit = 0;
    if (trail == 0) {
        char byte = static_cast<char>(lead);
        if (cp932::toUtf16(&byte, 1, &unit, 1) != 1) unit = 0xFFFD;
        text[length++] = unit;
        // A tab runs to the next multiple of tabWidth and takes at least one cell: with tabWidth
        // 8, width 3 becomes 8 and width 8 becomes 16.
        width = (lead == 0x09) ? tabWidth * (width / tabWidth + 1) : width + 1;
    } else {
        char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        // An undecodable pair keeps its two cells with a double-width stand-in.
        if (cp932::toUtf16(bytes, 2, &unit, 1) != 1) unit = 0x30FB;
        text[length++] = unit;
        width += 2;
    }
    return true;
}

bool TextLine::appendUnits(const WCHAR* units, int32_t count, int32_t tabWidth) {
    if (count <= 0) return true;
    if (length > capacity - count) {
        int32_t n = 2 * capacity;
        if (n < length + count) n = length + initialCapacity;
        if (!reserve(n)) return false;
    }
    std::memcpy(text + length, units, static_cast<size_t>(count) * sizeof(WCHAR));
    if (units[0] == 0x0009) {
        width = tabWidth * (width / tabWidth + 1);
    } else {
        int32_t n;
        const int32_t cells = cellsOf(codePointAt(units, count, 0, n));
        // A character of no width joins the one before it; at the start of a line it takes a cell.
        if (cells > 0 || length == 0) width += cells > 0 ? cells : 1;
    }
    // Raised last, as the copy position and the start-of-line test above need the old length.
    length += count;
    return true;
}

// `chars` must not point into this line's own text, because reserve may free that buffer before
// the copy.
bool TextLine::insertChars(int32_t index, const WCHAR* chars, int32_t count, int32_t tabWidth) {
    if (!reserve(length + count)) return false;
    if (count > 0) {
        std::memmove(text + index + count, text + index, static_cast<size_t>(length - index) * sizeof(WCHAR));
        std::memcpy(text + index, chars, static_cast<size_t>(count) * sizeof(WCHAR));
        length += count;
    }
    recomputeWidth(tabWidth);
    return true;
}

void TextLine::removeChars(int32_t from, int32_t to, int32_t tabWidth) {
    if (to > from) {
        std::memmove(text + from, text + to, static_cast<size_t>(length - to) * sizeof(WCHAR));
        length -= to - from;
    }
    recomputeWidth(tabWidth);
}

namespace {

// The column reached after the code points before index `end`, each looked at once: the same as
// stepping by characters, since a code point of no width adds nothing but at the start of a line.
int32_t columnAt(const WCHAR* text, int32_t length, int32_t end, int32_t tabWidth) {
    int32_t x = 0;
    for (int32_t i = 0; i < end;) {
        if (text[i] == 0x0009) {
            x = tabWidth * (x / tabWidth + 1);
            ++i;
            continue;
        }
        int32_t units;
        const int32_t cells = cellsAt(text, length, i, units);
        x += (cells == 0 && i == 0) ? 1 : cells;
        i += units;
    }
    return x;
}

}  // namespace

void TextLine::recomputeWidth(int32_t tabWidth) {
    // Done even when no unit changed, since another tab width alone can alter the line's width and
    // so its rows.
    revision = nextRevision();
    rowsGeneration = 0;
    width = columnAt(text, length, length, tabWidth);
}

int32_t TextLine::indexToColumn(int32_t index, int32_t tabWidth) const { return columnAt(text, length, index, tabWidth); }

// A column inside a wide character or tab snaps to that character's end when forward and to its
// start otherwise. With tab width 4 and the text a, tab, b, the tab covers columns 1 to 3, so
// column 2 gives index 2 forward and 1 backward. TextView::moveCaret takes -1 as the sign to cross
// to the neighbouring line.
int32_t TextLine::columnToIndex(int32_t column, bool forward, int32_t tabWidth) const {
    const int32_t k = column;
    if (k == 0) return 0;
    if (!forward) {
        if (k < 0) return -1;
        if (k >= width) return length;
    } else {
        if (k < 0) return 0;
        if (next) {
            if (k > width) return -1;
            // The column just past the last character is still on this line, so a caret can stand
            // at the line's end before going to the next one.
            if (k == width) return length;
        } else if (k >= width) {
            return length;
        }
    }
    int32_t x = 0;
    int32_t start = 0;  // the character before i
    for (int32_t i = 0; i < length;) {
        const bool tab = text[i] == 0x0009;
        int32_t units = 1;
        const int32_t cells = tab ? 0 : cellsAt(text, length, i, units);
        // A code point of no width after another one is part of that character: no boundary.
        if (!tab && cells == 0 && i > 0) {
            i += units;
            continue;
        }
        if (x == k) return i;
        if (x > k) return forward ? i : start;
        start = i;
        x = tab ? tabWidth * (x / tabWidth + 1) : x + (cells == 0 ? 1 : cells);
        i += units;
    }
    // The loop tests a column only at the start of a character, so one inside the last character
    // is settled here.
    if (x <= k) return length;
    return forward ? length : start;
}
