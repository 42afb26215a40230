// The rows of wrapped lines, kept per line and dropped when the line changes.
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "document/WrapLayout.h"

namespace {

// 25 letters: rows of 10, 10 and 5 cells at a wrap column of 10.
const std::u16string letters = u"abcdefghijklmnopqrstuvwxy";

std::vector<int32_t> starts(const std::vector<RowStart>& rows) {
    std::vector<int32_t> out;
    for (const RowStart& r : rows) out.push_back(r.index);
    return out;
}

TEST(WrapLayout, RowsAtAWidth) {
    Document doc;
    loadText(doc, letters + u"\nxyz\n漢字漢字漢字\n\t\tab");
    WrapLayout layout(doc);
    EXPECT_EQ(layout.width(), 0);
    EXPECT_EQ(starts(layout.rows(0)), std::vector<int32_t>{0});  // no wrapping: one row
    const uint32_t generation = layout.generation();
    EXPECT_TRUE(layout.setWidth(10, 4));
    EXPECT_FALSE(layout.setWidth(10, 4));
    EXPECT_NE(layout.generation(), generation);
    EXPECT_EQ(starts(layout.rows(0)), (std::vector<int32_t>{0, 10, 20}));
    EXPECT_EQ(layout.rowCount(0), 3);
    EXPECT_EQ(starts(layout.rows(1)), std::vector<int32_t>{0});
    EXPECT_EQ(starts(layout.rows(2)), (std::vector<int32_t>{0, 5}));  // five double-width characters a row
    EXPECT_EQ(layout.rows(2)[1].column, 10);
    EXPECT_EQ(layout.rowCount(3), 1);  // tabs to column 8, then two letters
    layout.setWidth(9, 4);
    EXPECT_EQ(layout.rowCount(3), 2);
    layout.setWidth(13, 4);
    EXPECT_EQ(layout.rowCount(0), 2);
    layout.setWidth(25, 4);
    EXPECT_EQ(layout.rowCount(0), 1);
}

TEST(WrapLayout, RowOfAColumn) {
    const std::vector<RowStart> rows = {{0, 0}, {10, 10}, {20, 20}};
    struct Case { int32_t column; bool atRowEnd; int32_t row; } cases[] = {
        {0, false, 0}, {9, false, 0}, {10, false, 1}, {10, true, 0}, {20, true, 1}, {25, false, 2}, {0, true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapLayout::rowOfColumn(rows, c.column, c.atRowEnd), c.row) << c.column;
}

// Edits drop the rows kept for the lines they touch; the lines after a new or joined line keep theirs
// under their new numbers.
TEST(WrapLayout, EditsKeepTheRowsRight) {
    Document doc;
    loadText(doc, u"0\n" + letters + u"\n2\n" + letters);
    WrapLayout layout(doc);
    layout.setWidth(10, 4);
    EXPECT_EQ(layout.rowCount(1), 3);
    EXPECT_EQ(layout.rows(3).size(), 3u);
    doc.insert(P(1, 25), u"zzzzzz");  // 31 letters: four rows
    EXPECT_EQ(layout.rowCount(1), 4);
    doc.insert(P(0, 0), u"new\n");
    EXPECT_EQ(layout.rowCount(2), 4);
    EXPECT_EQ(layout.rowCount(4), 3);
    EXPECT_EQ(layout.rowCount(0), 1);
    doc.remove(P(2, 5), P(4, 0));  // joins the long lines: 5 + 25 letters
    EXPECT_EQ(layout.rowCount(2), 3);
    EXPECT_EQ(doc.lineCount(), 3);
    TextPosition a, b;
    doc.undo(a, b);
    EXPECT_EQ(layout.rowCount(2), 4);
    EXPECT_EQ(layout.rowCount(4), 3);
    loadText(doc, u"short");
    EXPECT_EQ(layout.rowCount(0), 1);
    // While a load goes on, nothing kept from before it is given out.
    loadText(doc, letters);
    EXPECT_EQ(layout.rows(0).size(), 3u);
    doc.beginLoad();
    const std::u16string part = u"zzzzzzzzzzzz";
    doc.appendLoaded(part.data(), part.size());
    EXPECT_EQ(starts(layout.rows(0)), (std::vector<int32_t>{0, 10}));
    doc.finishLoad();
}

}  // namespace
