/*
 * Checks one line of text as a counted buffer of UTF-16 units and as a row of screen cells, and
 * the doubly linked chain such lines form. Edits go in by index, and after each the expected width
 * is the sum of the cells, with tabs reaching to the next stop. The conversions between index and
 * column are then tested in both rounding directions against tables worked out by hand. Growth and
 * failure tests pin down when the buffer is replaced, and that a failed allocation leaves text,
 * capacity and width as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/heap.h"
#include "view/TextLine.h"

namespace {

// The expected columns in the tests that use this constant hold for stops at 0, 4, 8 and so on;
// another value would invalidate those tables.
constexpr int32_t tab = 4;
const WCHAR kanji = u'漢';

// Owns its lines: they are freed with the chain, so a pointer taken from first or at() must not
// outlive it, and a test must not delete such a line itself.
struct Chain {
    TextLine* first = nullptr;
    ~Chain() { TextLine::deleteChain(first); }
    // Builds lines from the texts, in order.
    explicit Chain(std::initializer_list<std::u16string> texts) {
        TextLine* last = nullptr;
        for (const auto& t : texts) {
            TextLine* line = TextLine::create();
            line->insertChars(0, t.data(), static_cast<int32_t>(t.size()), tab);
            if (last) last->linkAfter(line); else first = line;
            last = line;
        }
    }
    // Walks the links without looking for the end, so i must be below the number of texts given.
    TextLine* at(int i) {
        TextLine* l = first;
        while (i-- > 0) l = l->next;
        return l;
    }
};

// Reads length units and no more, as the buffer can have spare capacity behind the text.
std::u16string textOf(const TextLine* l) { return std::u16string(l->text, l->length); }

// This judges a single unit without its surroundings. A tab is therefore false here, although in a
// line it can fill several cells; the width tests below cover that.
TEST(IsDoubleWidth, ByFirstByteOfCodePage932Form) {
    struct Case { WCHAR ch; bool twoCells; } cases[] = {
        {u'a', false}, {u'\t', false}, {0x00, false}, {u'~', false},
        {u'ｱ', false},                  // half-width katakana, one byte 0xB1
        {u'あ', true}, {u'漢', true}, {u'Ａ', true}, {u'、', true},
        {u'\u00E9', false},             // no form in code page 932: replaced by one byte
        {0xD800, false},                // a lone surrogate converts to the one-byte default
        {0x20AC, false},                // euro sign: no form
    };
    for (const auto& c : cases) EXPECT_EQ(isDoubleWidth(c.ch), c.twoCells) << std::hex << int(c.ch);
}

// a, tab, K (double width), b on a line that has a successor.
TEST(TextLine, WorkedExampleConversions) {
    const std::u16string text = {u'a', u'\t', kanji, u'b'};
    Chain chain({text, u"next"});
    TextLine* line = chain.first;
    EXPECT_EQ(line->width, 7);
    // The a fills column 0, the tab columns 1 to 3, the kanji 4 and 5, and the b column 6. Index 4
    // is the end of the text, at column 7.
    const int32_t columns[] = {0, 1, 4, 6, 7};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(line->indexToColumn(i, tab), columns[i]) << i;

    // Entries stand for columns -1 to 8, hence the k + 1 below. Rounding backward gives the
    // character that covers the column: 2 and 3 lie in the tab, index 1. Left of column 0 the
    // result is -1, with or without a line before, so the caller has to handle the first line.
    const int32_t backward[] = {-1, 0, 1, 1, 1, 2, 2, 3, 4, 4};
    // Rounding forward gives the character after the one that covers the column, so 2 and 3 give
    // the kanji, index 2. Past the end, column 8, -1 means that the position belongs to the next
    // line.
    const int32_t forward[] = {0, 0, 1, 2, 2, 2, 3, 3, 4, -1};
    const int32_t forwardLast[] = {0, 0, 1, 2, 2, 2, 3, 3, 4, 4};
    // Without a successor there is no line to go on to, so a column past the end stays at the end,
    // index 4, instead of giving -1.
    Chain last({text});
    for (int k = -1; k <= 8; ++k) {
        EXPECT_EQ(line->columnToIndex(k, false, tab), backward[k + 1]) << "column " << k;
        EXPECT_EQ(line->columnToIndex(k, true, tab), forward[k + 1]) << "column " << k;
        EXPECT_EQ(last.first->columnToIndex(k, true, tab), forwardLast[k + 1]) << "column " << k;
        EXPECT_EQ(last.first->columnToIndex(k, false, tab), backward[k + 1]) << "column " << k;
    }
}

// Index 0 is both start and end here. The two huge columns are the steps CaretTest uses for Home
// and End: they must stay on the line, which depends on pairing the negative one with forward and
// the positive one with backward.
TEST(TextLine, EmptyLineConversions) {
    Chain chain({u"", u""});
    struct Case { TextLine* line; int32_t column; bool forward; int32_t index; } cases[] = {
        {chain.at(0), 0, false, 0},  {chain.at(0), 0, true, 0},
        {chain.at(0), 3, false, 0},  {chain.at(0), 3, true, -1},
        {chain.at(1), 3, true, 0},   {chain.at(1), 3, false, 0},
        {chain.at(0), -2, false, -1}, {chain.at(0), -2, true, 0},
        {chain.at(0), -1073741824, true, 0}, {chain.at(0), 33554432, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.line->columnToIndex(c.column, c.forward, tab), c.index)
            << "column " << c.column << " forward " << c.forward;
}

TEST(TextLine, WidthByCellRule) {
    struct Case { std::u16string text; int32_t tabWidth; int32_t width; } cases[] = {
        {u"", 4, 0},
        {u"\t", 4, 4},              // a tab at column 0 takes a whole stop
        {u"abcd\t", 4, 8},          // at a tab stop: 4 cells
        {u"abcdefg\t", 4, 8},       // at column 7: 1 cell
        {u"ab\tc", 1, 4},           // tab width 1: every tab one cell
        {u"漢字ｶﾅ", 4, 6},
        {u"a\t漢\tb", 8, 17},
    };
    for (const auto& c : cases) {
        TextLine* line = TextLine::create();
        line->insertChars(0, c.text.data(), static_cast<int32_t>(c.text.size()), c.tabWidth);
        EXPECT_EQ(line->width, c.width);
        // A full recount has to agree with the width the insertion left. In the last row the tabs
        // end at 8 and 16, with the kanji between them in 8 and 9, so the b makes 17.
        line->recomputeWidth(c.tabWidth);
        EXPECT_EQ(line->width, c.width);
        delete line;
    }
}

// Lines whose characters are several units: each boundary (index, column) in order. Every column
// between two boundaries lies inside the character before it.
TEST(TextLine, CharactersOfSeveralUnits) {
    // A place where the caret may stand. An index missing from the list lies inside a character,
    // such as index 2 in the first case, between the halves of a pair.
    struct Boundary { int32_t index, column; };
    struct Case { const char* name; std::u16string text; std::vector<Boundary> bounds; } cases[] = {
        {"surrogate pairs", u"a😀𠀋b", {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 6}}},
        {"a mark joins its base", u"e\u0301x", {{0, 0}, {2, 1}, {3, 2}}},
        {"marks after a pair and a wide base", u"😀\uFE0F漢\u3099", {{0, 0}, {3, 2}, {5, 4}}},
        {"a mark at the start takes a cell", u"\u0301\u0302a", {{0, 0}, {2, 1}, {3, 2}}},
        {"a mark after a tab goes with the tab", u"a\t\u200Bb", {{0, 0}, {1, 1}, {3, 4}, {4, 5}}},
        {"lone surrogates are one unit each", u"\xDC80x\xD800", {{0, 0}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const auto& c : cases) {
        Chain chain({c.text, u""});  // the line has a successor
        TextLine* line = chain.at(0);
        const int32_t n = static_cast<int32_t>(c.text.size());
        EXPECT_EQ(line->width, c.bounds.back().column) << c.name;
        TextLine* appended = TextLine::create();
        for (size_t b = 0; b + 1 < c.bounds.size(); ++b)
            for (int32_t i = c.bounds[b].index; i < c.bounds[b + 1].index;) {
                // A pair is appended whole, but a mark comes in a call of its own. The append must
                // therefore join it to the character already at the end of the line and add no
                // cell.
                const int32_t units = isHighSurrogate(c.text[i]) && i + 1 < n && isLowSurrogate(c.text[i + 1]) ? 2 : 1;
                appended->appendUnits(c.text.data() + i, units, tab);
                i += units;
            }
        EXPECT_EQ(textOf(appended), c.text) << c.name;
        EXPECT_EQ(appended->width, line->width) << c.name;
        delete appended;
        for (size_t b = 0; b < c.bounds.size(); ++b) {
            const Boundary at = c.bounds[b];
            EXPECT_EQ(line->indexToColumn(at.index, tab), at.column) << c.name << " index " << at.index;
            EXPECT_EQ(line->columnToIndex(at.column, false, tab), at.index) << c.name << " column " << at.column;
            EXPECT_EQ(line->columnToIndex(at.column, true, tab), at.index) << c.name << " column " << at.column;
            // The first boundary has no character before it to step back to.
            if (b == 0) continue;
            const Boundary before = c.bounds[b - 1];
            EXPECT_EQ(prevCharIndex(line->text, n, at.index), before.index) << c.name;
            EXPECT_EQ(nextCharIndex(line->text, n, before.index), at.index) << c.name;
            // Runs only for characters wider than one cell. In the first case column 2 is inside
            // the emoji: backward gives index 1, forward index 3.
            for (int32_t k = before.column + 1; k < at.column; ++k) {
                EXPECT_EQ(line->columnToIndex(k, false, tab), before.index) << c.name << " inside, column " << k;
                EXPECT_EQ(line->columnToIndex(k, true, tab), at.index) << c.name << " inside, column " << k;
            }
        }
    }
}

TEST(TextLine, BufferGrowth) {
    TextLine* line = TextLine::create();
    EXPECT_EQ(line->capacity, 10);
    EXPECT_EQ(line->length, 0);
    EXPECT_EQ(line->width, 0);
    EXPECT_EQ(line->prev, nullptr);
    EXPECT_EQ(line->next, nullptr);
    // The loader's appends double the buffer once the tenth character comes.
    for (int i = 1; i <= 21; ++i) {
        line->appendMbChar('a', 0, tab);
        // The buffer doubles when the length reaches the capacity, not when it would exceed it:
        // the tenth character gives 20, the twentieth 40.
        const int32_t expected = i < 10 ? 10 : (i < 20 ? 20 : 40);
        EXPECT_EQ(line->capacity, expected) << "after " << i;
    }
    EXPECT_EQ(line->length, 21);
    // Removing never shrinks; inserting into a full buffer grows it exactly.
    line->removeChars(0, 21, tab);
    EXPECT_EQ(line->capacity, 40);
    EXPECT_EQ(line->width, 0);
    // Compacting cuts the capacity to the length, here 0, so the insertions that follow show exact
    // growth: 0 + 5 = 5, then 5 + 3 = 8.
    line->compact();
    EXPECT_EQ(line->capacity, 0);
    const std::u16string five = u"12345";
    line->insertChars(0, five.data(), 5, tab);
    EXPECT_EQ(line->capacity, 5);
    line->insertChars(2, five.data(), 3, tab);
    EXPECT_EQ(line->capacity, 8);
    EXPECT_EQ(textOf(line), u"12123345");
    // A request below the present capacity does nothing; a larger one is met exactly, and the text
    // survives the move.
    line->reserve(4);
    EXPECT_EQ(line->capacity, 8);
    line->reserve(30);
    EXPECT_EQ(line->capacity, 30);
    EXPECT_EQ(textOf(line), u"12123345");
    // A compacted empty line still takes appended characters.
    line->removeChars(0, 8, tab);
    // Capacity is 0 again, and doubling 0 would give no room, so the append needs a minimum size
    // of its own.
    line->compact();
    EXPECT_TRUE(line->appendMbChar('x', 0, tab));
    EXPECT_EQ(textOf(line), u"x");
    delete line;
}

TEST(TextLine, AppendMbChar) {
    // The rows build up one line, so each width includes the rows before it and their order
    // matters. A unit of 0 means that the stored character is not checked, only its cells.
    struct Case { BYTE lead, trail; WCHAR unit; int32_t widthAfter; } cases[] = {
        {'a', 0, u'a', 1},
        {0x09, 0, u'\t', 4},          // tab to the next stop
        {0x8A, 0xBF, u'漢', 6},       // Shift-JIS 0x8ABF
        {0xB1, 0, u'ｱ', 7},          // half-width katakana
        {0x09, 0, u'\t', 8},
        {0x81, 0, 0, 9},              // a lone lead byte: one cell, whatever unit stands for it
        {0x85, 0x40, 0, 11},          // an unassigned pair keeps its two cells
    };
    TextLine* line = TextLine::create();
    int32_t length = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(line->appendMbChar(c.lead, c.trail, tab));
        ++length;
        EXPECT_EQ(line->length, length);
        if (c.unit) {
            EXPECT_EQ(line->text[length - 1], c.unit) << std::hex << int(c.lead);
        }
        EXPECT_EQ(line->width, c.widthAfter) << std::hex << int(c.lead);
    }
    delete line;
}

TEST(TextLine, InsertAndRemove) {
    struct Case { std::u16string before; int32_t index; std::u16string ins; int32_t from, to; std::u16string after; int32_t width; } cases[] = {
        {u"abc", 0, u"XY", 0, 0, u"XYabc", 5},
        {u"abc", 3, u"漢", 0, 0, u"abc漢", 5},
        {u"abc", 1, u"", 0, 0, u"abc", 3},   // nothing inserted, width still recomputed
        {u"abcdef", 0, u"", 1, 3, u"adef", 4},
        {u"abcdef", 0, u"", 0, 6, u"", 0},
        {u"a\tb", 0, u"", 0, 1, u"\tb", 5},  // the tab now starts at column 0
    };
    for (const auto& c : cases) {
        Chain chain({c.before});
        TextLine* line = chain.first;
        // A wrong width on purpose: the expected value can appear only if the edit recounts the
        // line, even when it inserts nothing.
        line->width = -1;
        if (!c.ins.empty() || c.from == c.to)
            line->insertChars(c.index, c.ins.data(), static_cast<int32_t>(c.ins.size()), tab);
        // The range leaves out its end: removing 1 to 3 from abcdef takes b and c.
        if (c.from != c.to) line->removeChars(c.from, c.to, tab);
        EXPECT_EQ(textOf(line), c.after);
        EXPECT_EQ(line->width, c.width);
    }
}

TEST(TextLine, Linking) {
    TextLine* a = TextLine::create();
    TextLine* b = TextLine::create();
    TextLine* c = TextLine::create();
    TextLine* d = TextLine::create();
    // Both calls return the line they are made on, not the one linked in.
    EXPECT_EQ(a->linkAfter(c), a);    // a c
    // Here b goes between two linked lines, so the links of a and c must both change.
    EXPECT_EQ(c->linkBefore(b), c);   // a b c
    EXPECT_EQ(a->linkBefore(d), a);   // d a b c
    TextLine* order[] = {d, a, b, c};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(order[i]->prev, i ? order[i - 1] : nullptr);
        EXPECT_EQ(order[i]->next, i < 3 ? order[i + 1] : nullptr);
    }
    // Goes by the array because a line's next cannot be read once it is deleted.
    for (TextLine* l : order) delete l;
}

TEST(TextLine, FailedAllocationLeavesLineUnchanged) {
    // The first number is how many allocations still succeed, the second how many then fail; 0, 0
    // ends the failures.
    setAllocFailure(0, 1);
    EXPECT_EQ(TextLine::create(), nullptr);       // object
    setAllocFailure(1, 1);
    EXPECT_EQ(TextLine::create(), nullptr);       // its buffer
    setAllocFailure(0, 0);

    Chain chain({u"0123456789"});
    TextLine* line = chain.first;
    const std::u16string more = u"abc";
    // One failure for each call below. The line is full at 10 of 10 units, so both calls must
    // allocate.
    setAllocFailure(0, 2);
    EXPECT_FALSE(line->insertChars(5, more.data(), 3, tab));
    EXPECT_FALSE(line->appendMbChar('x', 0, tab));
    setAllocFailure(0, 0);
    EXPECT_EQ(textOf(line), u"0123456789");
    EXPECT_EQ(line->capacity, 10);
    EXPECT_EQ(line->width, 10);
}

}  // namespace
