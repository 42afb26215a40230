/*
 * Pins down the conversions between Shift JIS bytes and JIS row and cell numbers, and the byte
 * tables for UTF-8, Base64 and EBCDIC. Hand-picked cases fix the edges, then loops over whole
 * ranges check that two directions undo each other or that a table agrees with its computed form.
 * Both are needed, because a round trip alone would miss an error made the same way in both
 * directions.
 */
#include <gtest/gtest.h>

#include <set>

#include "textfile/CodeTables.h"

namespace {

struct RowCellCase {
    uint8_t lead, trail, row, cell;
};

// Each lead byte covers two rows and the trail tells which. For 0x82 0xA0 the lead gives rows 3
// and 4; a trail from 0x9F up means the second, row 4, and 0xA0 is one past 0x9F, so cell 2.
TEST(CodeTables, SjisToRowCell) {
    const RowCellCase cases[] = {
        {0x82, 0xA0, 4, 2},    {0x88, 0x9F, 16, 1},  {0xE0, 0x40, 63, 1},  {0xEA, 0xA4, 84, 6},
        {0x81, 0x40, 1, 1},    {0x9F, 0xFC, 62, 94}, {0xEF, 0x9F, 94, 1},  {0xED, 0x40, 89, 1},
        // IBM extensions become their JIS X 0208, NEC row 13 or NEC-selected equivalents.
        {0xFA, 0x40, 92, 81},  {0xFA, 0x49, 92, 90}, {0xFA, 0x4A, 13, 21}, {0xFA, 0x53, 13, 30},
        {0xFA, 0x54, 2, 44},   {0xFA, 0x55, 92, 92}, {0xFA, 0x57, 92, 94}, {0xFA, 0x58, 13, 74},
        {0xFA, 0x59, 13, 66},  {0xFA, 0x5A, 13, 68}, {0xFA, 0x5B, 2, 72},  {0xFA, 0x5C, 89, 1},
        {0xFB, 0x40, 90, 67},  {0xFC, 0x4B, 92, 78},
        // Holes of the extension block: the full-width question mark.
        {0xFA, 0x7F, 1, 9},    {0xFB, 0xFD, 1, 9},   {0xFA, 0xFF, 1, 9},   {0xFC, 0x4C, 1, 9},
        {0xFC, 0x4F, 1, 9},
        // Out-of-range bytes are pulled into range.
        {0xF0, 0x40, 93, 1},   {0xF5, 0xA0, 94, 2},  {0xFC, 0x50, 93, 17}, {0xFF, 0xFF, 94, 94},
        {0x80, 0x40, 1, 1},    {0x80, 0xA0, 2, 2},   {0xA0, 0x40, 63, 1},  {0x81, 0x7F, 1, 64},
        {0x81, 0x80, 1, 64},   {0x81, 0xFD, 2, 94},  {0x81, 0x0A, 1, 1},   {0x82, 0x40, 3, 1},
    };
    for (const RowCellCase& c : cases) {
        uint8_t out[2];
        sjisToRowCell(c.lead, c.trail, out);
        EXPECT_EQ(out[0], c.row) << std::hex << int(c.lead) << " " << int(c.trail);
        EXPECT_EQ(out[1], c.cell) << std::hex << int(c.lead) << " " << int(c.trail);
    }
}

// Trail 0x7F is skipped, so cell 63 gives 0x7E and cell 64 gives 0x80. Row and cell 0 have fixed
// results too: row 1, cell 0 gives trail 0x3F, one below the first real one.
TEST(CodeTables, RowCellToSjis) {
    const RowCellCase cases[] = {
        {0x82, 0xA0, 4, 2},  {0x81, 0x40, 1, 1},  {0x81, 0x7E, 1, 63}, {0x81, 0x80, 1, 64},
        {0x81, 0x9F, 2, 1},  {0x9F, 0xFC, 62, 94}, {0xE0, 0x40, 63, 1}, {0xEF, 0xFC, 94, 94},
        {0xEE, 0xEF, 92, 81}, {0x80, 0x9E, 0, 0},  {0x81, 0x3F, 1, 0},
    };
    for (const RowCellCase& c : cases) {
        uint8_t out[2];
        rowCellToSjis(c.row, c.cell, out);
        EXPECT_EQ(out[0], c.lead) << int(c.row) << " " << int(c.cell);
        EXPECT_EQ(out[1], c.trail) << int(c.row) << " " << int(c.cell);
    }
}

// Starts at 0 so that the table is held to the same out-of-range results as the computed form.
TEST(CodeTables, SmallRowCellToSjisMatchesRowCellToSjis) {
    for (unsigned row = 0; row <= 94; ++row) {
        for (unsigned cell = 0; cell <= 94; ++cell) {
            uint8_t byTable[2], computed[2];
            smallRowCellToSjis(row, cell, byTable);
            rowCellToSjis(static_cast<uint8_t>(row), static_cast<uint8_t>(cell), computed);
            ASSERT_EQ(byTable[0], computed[0]) << row << " " << cell;
            ASSERT_EQ(byTable[1], computed[1]) << row << " " << cell;
        }
    }
}

// Only this direction is exact: an IBM extension such as 0xFA5C goes to row 89, cell 1, which
// comes back as 0xED40.
TEST(CodeTables, RowCellRoundTripsEveryJisCode) {
    for (int row = 1; row <= 94; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            uint8_t sjis[2], back[2];
            rowCellToSjis(static_cast<uint8_t>(row), static_cast<uint8_t>(cell), sjis);
            sjisToRowCell(sjis[0], sjis[1], back);
            ASSERT_EQ(back[0], row);
            ASSERT_EQ(back[1], cell);
        }
    }
}

TEST(CodeTables, IbmExtensionsMapOntoTheirNecSelectedKanji) {
    // The 360 kanji FA5C-FC4B go to ED40-EEEC in code order.
    uint8_t expectLead = 0xED, expectTrail = 0x40;
    int seen = 0;
    for (unsigned code = 0xFA5C; code <= 0xFC4B; ++code) {
        uint8_t lead = static_cast<uint8_t>(code >> 8), trail = static_cast<uint8_t>(code);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC) continue;
        uint8_t rc[2], sjis[2];
        sjisToRowCell(lead, trail, rc);
        rowCellToSjis(rc[0], rc[1], sjis);
        ASSERT_EQ(sjis[0], expectLead) << std::hex << code;
        ASSERT_EQ(sjis[1], expectTrail) << std::hex << code;
        ++seen;
        // Steps the expected code through valid trails only: after 0x7E comes 0x80, and after 0xFC
        // the next lead with 0x40.
        if (++expectTrail == 0x7F) ++expectTrail;
        if (expectTrail == 0xFD) {
            ++expectLead;
            expectTrail = 0x40;
        }
    }
    // 160 codes under 0xFA, 188 under 0xFB and 12 under 0xFC make 360. On the other side 188 fill
    // 0xED and 172 end at 0xEEEC, so the next would be 0xEEED.
    EXPECT_EQ(seen, 360);
    EXPECT_EQ(expectLead, 0xEE);
    EXPECT_EQ(expectTrail, 0xED);
}

// The class is not a length: the continuation bytes 0x80 to 0xBF have 2, so the lead of a two-byte
// sequence has 3. 0xC0 shares that class though it can start no valid UTF-8.
TEST(CodeTables, Utf8ByteClass) {
    const std::pair<uint8_t, int> cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 2}, {0xBF, 2}, {0xC0, 3}, {0xC2, 3},
                                          {0xDF, 3}, {0xE0, 4}, {0xE3, 4}, {0xEF, 4}, {0xF0, 5}, {0xF7, 5},
                                          {0xF8, 6}, {0xFB, 6}, {0xFC, 7}, {0xFD, 7}, {0xFE, 8}, {0xFF, 9}};
    for (auto [b, k] : cases) EXPECT_EQ(utf8ByteClass(b), k) << std::hex << int(b);
}

TEST(CodeTables, Base64) {
    const std::pair<char, int> values[] = {{'A', 0}, {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61},
                                           {'+', 62}, {'/', 63}, {'-', 0xFF}, {'=', 0xFF}, {' ', 0xFF}};
    for (auto [c, v] : values) EXPECT_EQ(base64Value(static_cast<uint8_t>(c)), v) << c;
    EXPECT_EQ(base64Value(0x80), 0xFF);
    EXPECT_EQ(base64Value(0xFF), 0xFF);
    int valid = 0;
    for (int b = 0; b < 256; ++b) {
        uint8_t v = base64Value(static_cast<uint8_t>(b));
        if (v == 0xFF) continue;
        ++valid;
        EXPECT_EQ(base64Char(v), b);
    }
    EXPECT_EQ(valid, 64);
    // Only the low six bits count: 0x4A keeps 0x0A, which is 10 and so 'K'; 0xFFFF keeps 63.
    EXPECT_EQ(base64Char(0x4A), 'K');
    EXPECT_EQ(base64Char(0xFFFF), '/');
}

TEST(CodeTables, Ebcdic) {
    const std::pair<uint8_t, uint8_t> toSjis[] = {{0x81, 0xB1}, {0x62, 'a'}, {0xC1, 'A'}, {0xF0, '0'}, {0x25, 0x0A},
                                            {0x0A, 0x0A}, {0x3E, 0x3E}, {0x6E, 0x3E}, {0x40, ' '}, {0x15, 0x85}};
    for (auto [e, s] : toSjis) EXPECT_EQ(ebcdicToSjis(e), s) << std::hex << int(e);
    EXPECT_EQ(sjisToEbcdic(0x0A), 0x25);
    EXPECT_EQ(sjisToEbcdic(0xB1), 0x81);
    EXPECT_EQ(sjisToEbcdic('a'), 0x62);

    // sjisToEbcdic is one-to-one; reading back gives the byte except for 0x8E and 0x9E.
    std::set<uint8_t> images;
    // 0x0A and 0x25 both read as 0x0A, and 0x25 is the one written for it. That leaves 0x0A for
    // 0x8E, which therefore does not read back as itself.
    for (int b = 0; b < 256; ++b) {
        uint8_t e = sjisToEbcdic(static_cast<uint8_t>(b));
        images.insert(e);
        uint8_t back = ebcdicToSjis(e);
        if (b == 0x8E) EXPECT_EQ(back, 0x0A);
        else if (b == 0x9E) EXPECT_EQ(back, 0x3E);
        else EXPECT_EQ(back, b) << std::hex << b;
    }
    EXPECT_EQ(images.size(), 256u);
}

}  // namespace
