// The line-number gutter: its width, the numbers of the first rows of lines, the caret's line,
// and presses in it that select whole lines.
#include <QImage>

#include "ViewFixture.h"
#include "platform/ui/internal/paint.h"

namespace {

class LineNumbersTest : public ViewTest {
protected:
    // The gutter and a view of 40 x 10 cells beside it.
    void show() {
        view.setLineNumbers(true);
        ASSERT_NE(view.gutter, nullptr);
        lay();
    }
    void lay() {
        view.place(0, 0, view.gutterWidth() + clientW + GetSystemMetrics(SM_CXVSCROLL),
                   clientH + GetSystemMetrics(SM_CYHSCROLL));
    }
    RECT windowRect(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    }
    // What each row of the gutter shows: 'n' a number, 'N' the caret line's number, '-' the caret
    // line's band without a number, '.' nothing.
    std::string rows(int count) {
        QImage image;
        EXPECT_TRUE(uilayer::renderWindowToImage(view.gutter, image));
        std::string s;
        for (int r = 0; r < count; ++r) {
            int ink = 0;
            bool band = false;
            for (int y = r * 14; y < r * 14 + 14; ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() < 160) ++ink;
                    if (c == QColor(220, 225, 240)) band = true;
                }
            s += ink > 2 ? (band ? 'N' : 'n') : (band ? '-' : '.');
        }
        return s;
    }
    void press(int y, bool shift = false) {
        SendMessageW(view.gutter, WM_LBUTTONDOWN, shift ? MK_SHIFT : 0, MAKELPARAM(5, y));
        SendMessageW(view.gutter, WM_LBUTTONUP, 0, MAKELPARAM(5, y));
    }
};

TEST_F(LineNumbersTest, GutterBesideTheView) {
    load({u"a", u"b", u"c"});
    show();
    // Two digits and a cell of margin.
    EXPECT_EQ(view.gutterWidth(), 21);
    EXPECT_EQ(windowRect(view.gutter).right, windowRect(view.hwnd).left);
    EXPECT_EQ(view.clientWidth, clientW);
    EXPECT_EQ(view.clientHeight, clientH);
    // A hundredth line makes room for a third digit; zoom widens the cells.
    place(1, 2, 1, 2);
    for (int i = 0; i < 97; ++i) typeChar(u'\r');
    EXPECT_EQ(view.lineCount, 100);
    EXPECT_EQ(view.gutterWidth(), 28);
    EXPECT_EQ(windowRect(view.gutter).right - windowRect(view.gutter).left, 28);
    EXPECT_EQ(windowRect(view.gutter).right, windowRect(view.hwnd).left);
    view.setFontHeight(20);
    EXPECT_EQ(view.gutterWidth(), 40);
    EXPECT_EQ(windowRect(view.gutter).right, windowRect(view.hwnd).left);
    view.setLineNumbers(false);
    EXPECT_EQ(view.gutter, nullptr);
    EXPECT_EQ(view.gutterWidth(), 0);
}

TEST_F(LineNumbersTest, NumbersTheFirstRowOfEveryLine) {
    load({u"one", u"abcdefghijklmnopqrstuvwxy", u"", u"two"});
    show();
    place(0, 0, 0, 0);
    EXPECT_EQ(rows(6), "Nnnn..");
    view.setWrap(WRAP_COLUMN, 10);
    EXPECT_EQ(rows(7), "Nn..nn.");
    place(12, 1, 12, 1);
    EXPECT_EQ(rows(7), "nN--nn.");
    // Scrolled by a row, the top row is a wrapped line's second: no number there.
    view.scrollLines(2);
    EXPECT_EQ(rows(5), "--nn.");
}

TEST_F(LineNumbersTest, PressesSelectWholeLines) {
    load({u"zero", u"one", u"abcdefghijklmnopqrstuvwxy", u"three"});
    show();
    struct Case {
        int32_t wrapColumn;  // 0: no wrapping
        int y;
        bool shift;
        TextPos anchor, caret;
    } cases[] = {
        {0, 17, false, P(0, 1), P(0, 2)},
        {0, 45, true, P(0, 1), P(5, 3)},          // Shift: from line 1 through line 3, the last one
        {0, 3, false, P(0, 0), P(0, 1)},
        {0, 130, false, P(0, 3), P(5, 3)},        // below the document: its last line, to its end
        {10, 31, false, P(0, 2), P(0, 3)},        // a wrapped line's second row: that whole line
        {10, 73, false, P(0, 3), P(5, 3)},        // the row after its last one
    };
    for (const auto& c : cases) {
        view.setWrap(c.wrapColumn ? WRAP_COLUMN : WRAP_NONE, c.wrapColumn ? c.wrapColumn : 80);
        press(c.y, c.shift);
        EXPECT_EQ(view.anchorPos, c.anchor) << c.y;
        EXPECT_EQ(view.caretPos, c.caret) << c.y;
    }
    // A drag upwards keeps the pressed line selected and takes the lines above.
    view.setWrap(WRAP_NONE, 80);
    SendMessageW(view.gutter, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 31));
    SendMessageW(view.gutter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 3));
    SendMessageW(view.gutter, WM_LBUTTONUP, 0, MAKELPARAM(5, 3));
    EXPECT_EQ(view.anchorPos, P(0, 3));
    EXPECT_EQ(view.caretPos, P(0, 0));
}

}  // namespace
