// Wrapped lines in the view: caret and selection moves by rows, the mouse, scroll ranges in rows,
// the rows following edits and the window width, and painting.
#include <QImage>

#include "ViewFixture.h"
#include "platform/ui/internal/paint.h"

namespace {

class WrapTest : public ViewTest {
protected:
    // The vertical bar's range, page and position.
    SCROLLINFO vertical() {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        GetScrollInfo(view.hwnd, SB_VERT, &si);
        return si;
    }
    POINT caretAt() {
        POINT p;
        GetCaretPos(&p);
        return p;
    }
};

// 25 letters: rows of 10, 10 and 5 cells at a wrap column of 10.
const std::u16string letters = u"abcdefghijklmnopqrstuvwxy";

TEST_F(WrapTest, KeysMoveByRows) {
    struct Step {
        WPARAM key;
        bool shift;
        TextPos caret;
        POINT pixel;  // the caret's cell: column in its row times 7, row from the top times 14
        TextPos anchor;
    } steps[] = {
        {VK_RIGHT, false, P(1, 0), {7, 0}, P(1, 0)},
        {VK_DOWN, false, P(11, 0), {7, 14}, P(11, 0)},
        {VK_DOWN, false, P(21, 0), {7, 28}, P(21, 0)},
        {VK_DOWN, false, P(1, 1), {7, 42}, P(1, 1)},
        {VK_UP, false, P(21, 0), {7, 28}, P(21, 0)},
        {VK_HOME, false, P(20, 0), {0, 28}, P(20, 0)},
        {VK_UP, false, P(10, 0), {0, 14}, P(10, 0)},
        {VK_END, false, P(20, 0), {70, 14}, P(20, 0)},   // the end of the row, not the next row's start
        {VK_UP, false, P(10, 0), {70, 0}, P(10, 0)},     // the same column, at the end of the row above
        {VK_DOWN, false, P(20, 0), {70, 14}, P(20, 0)},
        {VK_DOWN, false, P(25, 0), {35, 28}, P(25, 0)},  // past the short last row: its end
        {VK_END, false, P(25, 0), {35, 28}, P(25, 0)},
        {VK_HOME, false, P(20, 0), {0, 28}, P(20, 0)},
        {VK_HOME, false, P(0, 0), {0, 0}, P(0, 0)},      // from the row's start, the line's start
        {VK_END, false, P(10, 0), {70, 0}, P(10, 0)},
        {VK_END, false, P(25, 0), {35, 28}, P(25, 0)},   // from the row's end, the line's end
        {VK_LEFT, true, P(24, 0), {28, 28}, P(25, 0)},
        {VK_UP, true, P(14, 0), {28, 14}, P(25, 0)},
        {VK_NEXT, false, P(14, 2), {28, 56}, P(14, 2)},  // five rows down, kept to the last one
        {VK_PRIOR, false, P(4, 0), {28, 0}, P(4, 0)},
    };
    load({letters, u"xyz", u"0123456789abcdef"});
    view.setWrap(WRAP_COLUMN, 10);
    size(280, 70);  // five rows
    for (const auto& s : steps) {
        key(s.key, s.shift);
        EXPECT_EQ(view.caretPos, s.caret) << s.key;
        EXPECT_EQ(view.anchorPos, s.anchor) << s.key;
        EXPECT_EQ(caretAt().x, s.pixel.x) << s.key;
        EXPECT_EQ(caretAt().y, s.pixel.y) << s.key;
    }
}

TEST_F(WrapTest, ClicksHitRows) {
    struct Click { int x, y; TextPos caret; } clicks[] = {
        {10, 3, P(1, 0)},    // row 0
        {10, 17, P(11, 0)},  // row 1
        {200, 17, P(20, 0)}, // right of row 1: its end
        {200, 31, P(25, 0)}, // right of the line's last row: the line's end
        {3, 45, P(0, 1)},
        {3, 130, P(10, 2)},  // below the document: its last row
    };
    load({letters, u"xyz", u"0123456789abcdef"});
    view.setWrap(WRAP_COLUMN, 10);
    for (const auto& t : clicks) {
        SendMessageW(view.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(t.x, t.y));
        SendMessageW(view.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(t.x, t.y));
        EXPECT_EQ(view.caretPos, t.caret) << t.x << "," << t.y;
    }
    // A click right of row 1 shows the caret at that row's end.
    SendMessageW(view.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(200, 17));
    SendMessageW(view.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 17));
    EXPECT_EQ(caretAt().x, 70);
    EXPECT_EQ(caretAt().y, 14);
    // A drag from row 0 to row 2 selects across the rows.
    SendMessageW(view.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(14, 3));
    SendMessageW(view.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(21, 31));
    SendMessageW(view.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(21, 31));
    EXPECT_EQ(view.anchorPos, P(2, 0));
    EXPECT_EQ(view.caretPos, P(23, 0));
}

TEST_F(WrapTest, ScrollRangeInRows) {
    // Ten lines of 25 letters at 10 columns: three rows each; a page of 10 rows.
    load({letters, letters, letters, letters, letters, letters, letters, letters, letters, letters});
    struct Case { int32_t mode, column; int32_t rows; } cases[] = {
        {WRAP_NONE, 80, 10},
        {WRAP_COLUMN, 10, 30},
        {WRAP_COLUMN, 13, 20},
        {WRAP_COLUMN, 25, 10},
        {WRAP_WINDOW, 80, 10},  // 40 columns, 38 for the text
    };
    for (const auto& c : cases) {
        view.setWrap(c.mode, c.column);
        const SCROLLINFO si = vertical();
        EXPECT_EQ(si.nMax, 10 + c.rows - 2) << c.mode << " " << c.column;
        EXPECT_EQ(si.nPage, 10u);
        EXPECT_EQ(view.totalRows(), c.rows);
    }
    view.setWrap(WRAP_COLUMN, 10);
    struct Scroll { int32_t delta; int64_t row; int32_t line, topRow; } scrolls[] = {
        {1, 1, 0, 1}, {3, 4, 1, 1}, {-2, 2, 0, 2}, {-5, 0, 0, 0}, {100, 29, 9, 2}, {-28, 1, 0, 1},
    };
    for (const auto& s : scrolls) {
        view.scrollLines(s.delta);
        EXPECT_EQ(view.scrollRow(), s.row) << s.delta;
        EXPECT_EQ(view.scrollLine, s.line) << s.delta;
        EXPECT_EQ(view.topRow, s.topRow) << s.delta;
        EXPECT_EQ(vertical().nPos, s.row) << s.delta;
    }
    // The thumb tracks rows.
    SendMessageW(view.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(view.scrollRow(), 7);
    EXPECT_EQ(view.scrollLine, 2);
    EXPECT_EQ(view.topRow, 1);
    // The window width: at 20 columns (18 for the text) two rows a line.
    view.setWrap(WRAP_WINDOW, 80);
    size(140, 140);
    EXPECT_EQ(view.totalRows(), 20);
    EXPECT_EQ(vertical().nMax, 10 + 20 - 2);
    // Zoomed to cells of 14 pixels: 10 columns, 8 for the text, four rows a line and five rows a page.
    view.setFontHeight(28);
    EXPECT_EQ(view.totalRows(), 40);
    EXPECT_EQ(vertical().nMax, 5 + 40 - 2);
    view.setFontHeight(TextView::defaultFontHeight);
    EXPECT_EQ(view.totalRows(), 20);
    view.setWrap(WRAP_NONE, 80);
    EXPECT_EQ(vertical().nMax, 10 + 10 - 2);
    EXPECT_EQ(view.topRow, 0);
}

TEST_F(WrapTest, TheCaretFollowsItsRowWhenTheWidthChanges) {
    load({letters});
    view.setWrap(WRAP_WINDOW, 80);
    place(20, 0, 20, 0);
    struct Case { int width; POINT pixel; } cases[] = {
        {280, {140, 0}},  // 38 columns: one row
        {84, {0, 28}},    // 12 columns, 10 for the text: the start of the third row
        {98, {56, 14}},   // 14 columns, 12 for the text: the second row, 8 cells in
    };
    for (const auto& c : cases) {
        size(c.width, clientH);
        EXPECT_EQ(caretAt().x, c.pixel.x) << c.width;
        EXPECT_EQ(caretAt().y, c.pixel.y) << c.width;
    }
}

TEST_F(WrapTest, EditsKeepTheRowsCounted) {
    load({u"0", letters, u"2"});
    view.setWrap(WRAP_COLUMN, 10);
    EXPECT_EQ(view.totalRows(), 5);
    place(25, 1, 25, 1);
    typeText(u"zzzzzz");  // 31 letters: four rows
    EXPECT_EQ(view.totalRows(), 6);
    EXPECT_EQ(vertical().nMax, 10 + 6 - 2);
    EXPECT_EQ(caretAt().y, 4 * 14);
    typeChar(u'\r');
    typeText(std::u16string(12, u'q'));
    EXPECT_EQ(view.totalRows(), 8);
    EXPECT_EQ(view.caretPos, P(12, 2));
    EXPECT_EQ(caretAt().y, 6 * 14);
    // Joining the lines again, and deleting the wrapped line whole.
    key(VK_HOME);
    key(VK_HOME);
    key(VK_BACK);
    EXPECT_EQ(view.totalRows(), 6);  // 43 letters: five rows
    place(0, 1, 0, 2);
    key(VK_DELETE);
    EXPECT_EQ(lineText(1), u"2");
    EXPECT_EQ(view.totalRows(), 2);
    EXPECT_EQ(vertical().nMax, 10 + 2 - 2);
    // Undo brings the rows back.
    view.undo();
    EXPECT_EQ(view.totalRows(), 7);
}

}  // namespace
