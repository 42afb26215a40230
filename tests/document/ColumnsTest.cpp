// The cells of a character and the columns of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Cells.h"
#include "document/CharStep.h"
#include "document/Columns.h"

namespace {

// Tab stops at columns 0, 4, 8 and so on; the expected columns below are worked out for this
// width.
constexpr int32_t tab = 4;

TEST(Cells, OfCharacters) {
    struct Case { char32_t cp; int32_t cells; const char* why; } cases[] = {
        {U'a', 1, "ASCII"},
        {U'\x01', 1, "a control character"},
        {U'~', 1, "tilde"},
        {U'ｱ', 1, "half-width katakana, one byte in code page 932"},
        {U'漢', 2, "code page 932 double-byte"},
        {U'あ', 2, "hiragana"},
        {U'Ａ', 2, "full-width Latin"},
        {U'、', 2, "ideographic comma"},
        {U'Ω', 2, "Ambiguous, double-byte in code page 932"},
        {U'\u00E9', 1, "Ambiguous without a code page 932 form"},
        {U'\u20AC', 1, "Ambiguous without a code page 932 form"},
        {U'\uD55C', 2, "Hangul syllable, Wide"},
        {U'\u4E28', 2, "a CJK ideograph code page 932 lacks, Wide"},
        {U'\uFF5F', 2, "Fullwidth bracket code page 932 lacks"},
        {U'\u0E01', 1, "Thai letter, Neutral"},
        {U'\U0002000B', 2, "CJK Extension B"},
        {U'\U0001F600', 2, "emoji, Wide"},
        {U'\U0001D11E', 1, "musical symbol, Neutral"},
        {U'\u0301', 0, "combining acute accent"},
        {U'\u3099', 0, "combining voiced sound mark"},
        {U'\u20DD', 0, "enclosing circle"},
        {U'\uFE0F', 0, "variation selector"},
        {U'\U000E0100', 0, "variation selector supplement"},
        {U'\u200B', 0, "zero width space"},
        {U'\u200D', 0, "zero width joiner"},
        {U'\uFEFF', 0, "zero width no-break space"},
        {U'\u1161', 0, "Hangul medial vowel jamo"},
        {U'\u00AD', 1, "soft hyphen stays visible"},
        {U'\u0600', 1, "Arabic number sign, a prefix shown on its own"},
        {0xDC80, 2, "escape unit of byte 0x80, shown as two hex digits"},
        {0xDCFF, 2, "escape unit of byte 0xFF"},
        {0xDC7F, 1, "a lone low surrogate that is no escape unit"},
        {0xD800, 1, "a lone high surrogate"},
    };
    // Twice: worked out, then from the table.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) EXPECT_EQ(cellsOf(c.cp), c.cells) << c.why;
}

// a, tab, K (double width), b.
TEST(Columns, WorkedExample) {
    // By cells: a takes column 0, the tab fills 1 to 3 up to the stop at 4, 漢 takes 4 and 5, b
    // takes 6. The line therefore ends at column 7.
    const std::u16string line = u"a\t漢b";
    EXPECT_EQ(widthOf(line, tab), 7);
    // One entry per index from 0 to 4; index 4 is the end of the line, so its column equals the
    // width.
    const int32_t columns[] = {0, 1, 4, 6, 7};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(columnOf(line, i, tab), columns[i]) << i;
    // The character that covers each column, and the nearest boundary.
    const int32_t covering[] = {0, 0, 1, 1, 1, 2, 2, 3, 4, 4};
    // The tab runs from column 1 to 4, so column 2 is nearer its start and column 3 nearer its
    // end. Column 5 lies halfway through 漢 (4 to 6), and the tie goes to the later boundary, index
    // 3.
    const int32_t nearest[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    // Starts before the line and goes one past its end, because such columns must give the first
    // and the last index. Both arrays begin with the answer for column -1, hence k + 1.
    for (int k = -1; k <= 8; ++k) {
        EXPECT_EQ(indexAtColumn(line, k, tab), covering[k + 1]) << "column " << k;
        EXPECT_EQ(indexAtColumn(line, k, tab, true), nearest[k + 1]) << "column " << k;
    }
    // In an empty line a column or an index past the end falls back to 0.
    EXPECT_EQ(indexAtColumn(u"", 3, tab), 0);
    EXPECT_EQ(columnOf(u"", 5, tab), 0);
}

TEST(Columns, WidthByCellRule) {
    // A tab's cells depend on the column where it starts. In the last row the first tab goes from
    // 1 to 8, 漢 takes 8 and 9, the second tab goes on to 16, and b makes 17.
    struct Case { std::u16string text; int32_t tabWidth; int32_t width; } cases[] = {
        {u"", 4, 0},
        {u"\t", 4, 4},         // a tab at column 0 takes a whole stop
        {u"abcd\t", 4, 8},     // at a tab stop: 4 cells
        {u"abcdefg\t", 4, 8},  // at column 7: 1 cell
        {u"ab\tc", 1, 4},      // tab width 1: every tab one cell
        {u"ab\tc", 0, 4},      // no tab width: as 1
        {u"漢字ｶﾅ", 4, 6},
        {u"a\t漢\tb", 8, 17},
    };
    for (const auto& c : cases) EXPECT_EQ(widthOf(c.text, c.tabWidth), c.width) << c.width;
}

// Lines whose characters are several units: each boundary (index, column) in order. Every column
// between two boundaries lies inside the character before it.
TEST(Columns, CharactersOfSeveralUnits) {
    // index counts UTF-16 units and column counts cells. The last boundary of a case is the end of
    // its line, so its column is the expected width.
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
        const auto n = static_cast<int32_t>(c.text.size());
        EXPECT_EQ(widthOf(c.text, tab), c.bounds.back().column) << c.name;
        for (size_t b = 0; b < c.bounds.size(); ++b) {
            const Boundary at = c.bounds[b];
            // At a boundary the two functions are inverses of each other; inside a character both
            // answer with its start, as the loops below check.
            EXPECT_EQ(columnOf(c.text, at.index, tab), at.column) << c.name << " index " << at.index;
            EXPECT_EQ(indexAtColumn(c.text, at.column, tab), at.index) << c.name << " column " << at.column;
            // The first boundary has no character before it to step over.
            if (b == 0) continue;
            const Boundary before = c.bounds[b - 1];
            // Stepping uses units alone, without a tab width, and must stop at the same boundaries
            // that the columns are measured from.
            EXPECT_EQ(prevCharIndex(c.text.data(), n, at.index), before.index) << c.name;
            EXPECT_EQ(nextCharIndex(c.text.data(), n, before.index), at.index) << c.name;
            // An index inside the character counts as its start.
            for (int32_t i = before.index + 1; i < at.index; ++i)
                EXPECT_EQ(columnOf(c.text, i, tab), before.column) << c.name << " inside, index " << i;
            // Runs only for characters of two cells or more. For the tab in the fifth case, from
            // column 1 to 4, it tries columns 2 and 3 and expects index 1 for both.
            for (int32_t k = before.column + 1; k < at.column; ++k)
                EXPECT_EQ(indexAtColumn(c.text, k, tab), before.index) << c.name << " inside, column " << k;
        }
    }
}

}  // namespace
