// Zoom: font sizes in steps, the cell grid that follows them, Ctrl+wheel and the caret kept in view.
#include "ViewFixture.h"

namespace {

class ZoomTest : public ViewTest {};

TEST_F(ZoomTest, StepsThroughTheSizes) {
    // Steps stop at the ends, 8 and 72. A height that is not one of the sizes is brought to one
    // even with no steps: 7 gives 8, 13 gives 12 and 99 gives 72.
    struct Case {
        int32_t from;   // set first
        int32_t steps;  // then zoomed by
        int32_t height;
    } cases[] = {
        {14, 1, 16},  {14, -1, 12}, {14, 3, 20},   {16, -2, 12}, {8, -1, 8},   {72, 1, 72},
        {14, 100, 72}, {14, -100, 8}, {22, 1, 24},  {22, -1, 20}, {13, 0, 12},  {7, 0, 8},
        {99, 0, 72},
    };
    for (const auto& c : cases) {
        view.setFontHeight(c.from);
        view.zoom(c.steps);
        EXPECT_EQ(view.fontHeight(), c.height) << c.from << " " << c.steps;
        EXPECT_EQ(view.cellWidth(), c.height / 2) << c.from << " " << c.steps;
        // A bound rather than an equality: a line may be higher than the font's height.
        EXPECT_GE(view.lineHeight(), c.height) << c.from << " " << c.steps;
        EXPECT_EQ(view.style->logFont.lfWidth, c.height / 2);
    }
    view.setFontHeight(TextView::defaultFontHeight);
    EXPECT_EQ(view.cellWidth(), 7);
    EXPECT_EQ(view.lineHeight(), 14);
}

TEST_F(ZoomTest, ControlWheelZoomsAndPlainWheelScrolls) {
    std::initializer_list<std::u16string> lines = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10",
                                                   u"11", u"12", u"13", u"14", u"15"};
    load(lines);
    SendMessageW(view.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
    EXPECT_EQ(view.fontHeight(), 16);
    EXPECT_EQ(view.scrollLine, 0);
    // Half notches add up to one.
    SendMessageW(view.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(view.fontHeight(), 16);
    // -60 is half of WHEEL_DELTA, so the first message changes nothing and this one completes the
    // notch, from 16 back to 14.
    SendMessageW(view.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(view.fontHeight(), 14);
    SendMessageW(view.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(view.fontHeight(), 14);
    EXPECT_EQ(view.scrollLine, 3);
}

TEST_F(ZoomTest, TheCaretStaysInView) {
    load({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12",
          u"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"});
    struct Case { TextPos caret; int32_t height; } cases[] = {
        {P(0, 9), 28}, {P(0, 9), 72}, {P(60, 13), 40}, {P(30, 13), 8}, {P(0, 0), 72},
    };
    for (const auto& c : cases) {
        view.setFontHeight(TextView::defaultFontHeight);
        place(c.caret.column, c.caret.line, c.caret.column, c.caret.line);
        view.setFontHeight(c.height);
        const int32_t rows = view.pageLines(), columns = view.pageColumns();
        EXPECT_GE(c.caret.line, view.scrollLine) << c.height;
        // Where no whole line fits, a page counts as one line, and the caret's line has to be the
        // top one.
        EXPECT_LT(c.caret.line, view.scrollLine + (rows > 0 ? rows : 1)) << c.height;
        EXPECT_GE(c.caret.column, view.scrollCol) << c.height;
        // The caret may stand at the right edge, just after the last whole column, hence LE here
        // and LT for the lines.
        EXPECT_LE(c.caret.column, view.scrollCol + columns) << c.height;
        const POINT p = view.caretPixel();
        // The system caret has to follow the zoom too, not just the position the view works out.
        POINT caret;
        GetCaretPos(&caret);
        EXPECT_EQ(caret.x, p.x);
        EXPECT_EQ(caret.y, p.y);
    }
}

}  // namespace
