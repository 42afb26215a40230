/*
 * Drives the view's scrolling through direct calls, scroll bar messages, typing and edits, and
 * compares positions, bar values and the rectangle awaiting repaint with worked numbers. Several
 * tables are one running scenario: a row starts from the scroll position the row before it left,
 * so rows cannot be reordered or dropped alone. The expected pixels rest on cells 7 wide and 14
 * high in a client area of 280 by 140, which makes 40 columns and 10 rows. The index scrollLine
 * and the pointer topLine have to name the same line after each scroll or edit.
 */
#include "ViewFixture.h"
#include "platform/ui/internal/window_object.h"

namespace {

class ScrollTest : public ViewTest {
protected:
    // n lines; line i holds `width` letters (or i % 7 + 1 when width is 0).
    void loadLines(int n, int width = 0) {
        view.reset();
        TextLine* first = nullptr;
        TextLine* last = nullptr;
        for (int i = 0; i < n; ++i) {
            TextLine* line = TextLine::create();
            // With width 0 the lengths cycle from 1 to 7, so 100 lines have a widest line of 7 and
            // a single line has a width of 1.
            std::u16string text(static_cast<size_t>(width ? width : i % 7 + 1), u'a');
            // The last argument is the tab width that the cell widths are computed with.
            line->insertChars(0, text.data(), static_cast<int32_t>(text.size()), 4);
            if (last) last->linkAfter(line); else first = line;
            last = line;
        }
        // The view receives just the head, so the chain must be fully linked by now. Clearing the
        // messages afterwards lets a test that expects silence see only what its own actions send.
        view.attachLines(first);
        messages.clear();
    }
    SCROLLINFO bar(int which) {
        SCROLLINFO si = {};
        // GetScrollInfo requires cbSize to be set and fills in the parts chosen by fMask, so
        // nTrackPos stays 0.
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        GetScrollInfo(view.hwnd, which, &si);
        return si;
    }
};

TEST_F(ScrollTest, ScrollBarRanges) {
    // Vertically nMax is lines + page - 2, so the largest position, nMax - nPage + 1, is the index
    // of the last line: 100 lines give 108, and 108 - 10 + 1 = 99. Horizontally nMax is the width
    // of the widest line.
    struct Case { int lines, width; int vMax; UINT vPage; int hMax; UINT hPage; } cases[] = {
        {1, 0, 9, 10, 1, 2},        // the horizontal page cannot exceed its range: the bar has nothing to do
        {100, 0, 108, 10, 7, 8},
        {3, 100, 11, 10, 100, 40},
    };
    for (const auto& c : cases) {
        loadLines(c.lines, c.width);
        SCROLLINFO v = bar(SB_VERT), h = bar(SB_HORZ);
        EXPECT_EQ(v.nMin, 0);
        EXPECT_EQ(v.nMax, c.vMax) << c.lines;
        EXPECT_EQ(v.nPage, c.vPage) << c.lines;
        EXPECT_EQ(h.nMax, c.hMax) << c.lines;
        if (c.width) {
            EXPECT_EQ(h.nPage, c.hPage) << c.lines;
        }
    }
}

TEST_F(ScrollTest, ScrollLinesAndColumns) {
    loadLines(12, 100);
    struct Case { bool vertical; int delta; int expectedPos; RECT uncovered; } cases[] = {
        {true, 5, 5, {0, 70, 280, 140}},
        {true, 50, 11, {0, 56, 280, 140}},       // 6 more: the last line reaches the top row
        {true, 1, 11, {0, 0, 0, 0}},             // nothing below
        {true, -3, 8, {0, 0, 280, 42}},
        {true, -30, 0, {0, 0, 280, 112}},
        {false, 1, 1, {273, 0, 280, 140}},
        {false, -3, 0, {0, 0, 7, 140}},          // by -1 only
        {false, 1000, 61, {0, 0, 280, 140}},     // to nMax - nPage + 1
        {false, 0, 61, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The update region has to be empty before each step, or the rectangle read below would
        // include the strip of the step before.
        validate();
        if (c.vertical) view.scrollLines(c.delta); else view.scrollColumns(c.delta);
        EXPECT_EQ(c.vertical ? view.scrollLine : view.scrollCol, c.expectedPos) << c.delta;
        EXPECT_EQ(GetScrollPos(view.hwnd, c.vertical ? SB_VERT : SB_HORZ), c.expectedPos) << c.delta;
        EXPECT_EQ(updateRect(), c.uncovered) << c.delta;
        EXPECT_EQ(view.lineAt(view.scrollLine), view.topLine);
    }
}

TEST_F(ScrollTest, PageWiderThanEveryLineKeepsColumnZero) {
    // Width 5 gives nMax 5 and a page cut to 6, so the largest position is 5 - 6 + 1 = 0.
    loadLines(3, 5);
    view.scrollColumns(4);
    EXPECT_EQ(view.scrollCol, 0);
}

TEST_F(ScrollTest, CaretIntoView) {
    loadLines(30, 100);
    // A caret at column 40 may stand on the right edge, but once it is past that the view scrolls
    // until the caret is at the start of the last full cell: 41 - 39 = 2. Going left, the caret's
    // column becomes the first one shown, as 50 does after 61.
    struct Case { TextPos caret; int scrollCol, scrollLine; } cases[] = {
        {P(40, 9), 0, 0},    // on the right edge of the last full cell, in the last full row
        {P(41, 9), 2, 0},
        {P(41, 10), 2, 1},
        {P(0, 10), 0, 1},
        {P(0, 0), 0, 0},
        {P(100, 29), 61, 20},
        {P(50, 25), 50, 20},
    };
    for (const auto& c : cases) {
        place(c.caret.column, c.caret.line, c.caret.column, c.caret.line);
        EXPECT_EQ(view.scrollCol, c.scrollCol) << c.caret;
        EXPECT_EQ(view.scrollLine, c.scrollLine) << c.caret;
        POINT p = view.caret.getPosition();
        EXPECT_EQ(p.x, (c.caret.column - c.scrollCol) * 7) << c.caret;
        EXPECT_EQ(p.y, (c.caret.line - c.scrollLine) * 14) << c.caret;
    }
}

TEST_F(ScrollTest, Invalidation) {
    loadLines(30, 100);
    view.scrollLines(2);
    view.scrollColumns(3);
    struct Case { int kind; TextPos a, b; RECT update; } cases[] = {
        {0, P(5, 4), P(9, 4), {14, 28, 42, 42}},       // span on one row
        {0, P(9, 4), P(1, 4), {0, 28, 42, 42}},        // clipped at the left
        {0, P(4, 1), P(4, 5), {0, 0, 280, 56}},        // rows 1 to 5: clipped above and at the right
        {0, P(4, 12), P(4, 14), {0, 0, 0, 0}},         // below the client area
        {0, P(50, 4), P(60, 4), {0, 0, 0, 0}},         // right of it
        {1, P(10, 4), {}, {49, 28, 280, 42}},          // to the end of the row
        {1, P(1, 4), {}, {0, 28, 280, 42}},
        {1, P(1, 12), {}, {0, 0, 0, 0}},
        {2, P(0, 5), {}, {0, 42, 280, 140}},           // from a line down
        {2, P(0, 0), {}, {0, 0, 280, 140}},
        {2, P(0, 12), {}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        validate();
        if (c.kind == 0) view.invalidateSpan(c.a, c.b);
        if (c.kind == 1) view.invalidateToRowEnd(c.a);
        if (c.kind == 2) view.invalidateFromLine(c.a.line);
        EXPECT_EQ(updateRect(), c.update) << c.kind << " " << c.a << " " << c.b;
    }
}

TEST_F(ScrollTest, ScrollBarRequests) {
    loadLines(50, 100);
    // Thumb tracking moves the view at once, so the final SB_THUMBPOSITION is expected to change
    // nothing, even with another position in its high word. SB_TOP and SB_BOTTOM leave the view in
    // place too.
    struct Case { UINT message; WORD request; WORD track; int col, line; } cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 0, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 0, 11},
        {WM_VSCROLL, SB_LINEUP, 0, 0, 10},
        {WM_VSCROLL, SB_PAGEUP, 0, 0, 0},
        {WM_VSCROLL, SB_THUMBTRACK, 30, 0, 30},
        {WM_VSCROLL, SB_THUMBPOSITION, 5, 0, 30},
        {WM_VSCROLL, SB_TOP, 0, 0, 30},
        {WM_VSCROLL, SB_BOTTOM, 0, 0, 30},
        {WM_VSCROLL, SB_ENDSCROLL, 0, 0, 30},
        {WM_HSCROLL, SB_LINERIGHT, 0, 1, 30},
        {WM_HSCROLL, SB_PAGERIGHT, 0, 41, 30},
        {WM_HSCROLL, SB_PAGERIGHT, 0, 61, 30},     // stops at nMax - nPage + 1
        {WM_HSCROLL, SB_LINELEFT, 0, 60, 30},
        {WM_HSCROLL, SB_PAGELEFT, 0, 20, 30},
        {WM_HSCROLL, SB_THUMBTRACK, 7, 7, 30},
        {WM_HSCROLL, SB_THUMBPOSITION, 9, 7, 30},
    };
    for (const auto& c : cases) {
        SendMessageW(view.hwnd, c.message, MAKEWPARAM(c.request, c.track), 0);
        EXPECT_EQ(view.scrollCol, c.col) << c.message << " " << c.request;
        EXPECT_EQ(view.scrollLine, c.line) << c.message << " " << c.request;
    }
    // Scrolling with the bars moves neither the caret nor sends a notification.
    EXPECT_EQ(view.caretPos, P(0, 0));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScrollTest, ThumbTrackBeyondSixteenBits) {
    // The message carries 16 bits of position. The two sources hold different values on purpose,
    // so the resulting line tells which one was read: the word up to 65534 lines, the bar's own
    // position from 65535.
    struct Case { int lines; int trackWord; int trackInfo; int expected; } cases[] = {
        {65534, 40000, 50000, 40000},   // the word of the message
        {65535, 40000, 50000, 50000},   // the 32-bit position of the bar
    };
    for (const auto& c : cases) {
        loadLines(c.lines, 1);
        uilayer::Window* w = uilayer::windowFromHandle(view.hwnd);
        ASSERT_NE(w, nullptr);
        // Sets the state of a thumb drag directly on the window object, since no mouse is
        // involved.
        w->scroll[SB_VERT].tracking = true;
        w->scroll[SB_VERT].trackPos = c.trackInfo;
        SendMessageW(view.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, c.trackWord), 0);
        w->scroll[SB_VERT].tracking = false;
        EXPECT_EQ(view.scrollLine, c.expected) << c.lines;
        EXPECT_EQ(view.lineAt(view.scrollLine), view.topLine);
    }
}

TEST_F(ScrollTest, TypedCharactersBringTheCaretBack) {
    loadLines(30, 3);
    // Escape inserts nothing, as the text checked at the end shows, yet it still brings the
    // caret's line back into view.
    for (WCHAR code : {WCHAR(0x1B), WCHAR(u'x')}) {
        view.scrollLines(15);
        ASSERT_EQ(view.scrollLine, 15);
        typeChar(code);
        EXPECT_EQ(view.scrollLine, 0) << int(code);
    }
    EXPECT_EQ(lineText(0), u"xaaa");
}

TEST_F(ScrollTest, DeleteJoiningTheTopLineKeepsTheViewWhole) {
    // The caret's line is just above the top row when Delete joins the next line to it.
    loadLines(30, 3);
    place(3, 4, 3, 4);
    view.scrollLines(5);
    ASSERT_EQ(view.scrollLine, 5);
    key(VK_DELETE);
    EXPECT_EQ(lineText(4), u"aaaaaa");
    EXPECT_EQ(view.lineCount, 29);
    EXPECT_EQ(view.lineAt(view.scrollLine), view.topLine);
    EXPECT_EQ(view.scrollLine, 4);
    // Scrolling back to the start shows that index and pointer still agree: an index off by one
    // would reach 0 on a different line than the first.
    view.scrollLines(-100);
    EXPECT_EQ(view.topLine, view.firstLine);
    EXPECT_EQ(view.scrollLine, 0);
}

TEST_F(ScrollTest, SelectionDeletedFromAViewWithoutRows) {
    // With a client area lower than one row the top row may follow the caret past its line.
    loadLines(10, 3);
    size(280, 10);
    view.anchorPos = P(1, 2);
    view.caretPos = P(1, 6);
    view.scrollLines(1 - view.scrollLine);
    ASSERT_EQ(view.scrollLine, 1);
    view.clear();  // moving the caret to line 2 puts line 3 in the top row
    EXPECT_EQ(view.lineCount, 6);
    EXPECT_EQ(view.lineAt(view.scrollLine), view.topLine);
    // Counts along the links from the first line, so the index is confirmed without relying on
    // lineAt.
    TextLine* line = view.firstLine;
    int index = 0;
    while (line && line != view.topLine) {
        line = line->next;
        ++index;
    }
    EXPECT_EQ(index, view.scrollLine);
}

}  // namespace

namespace {

TEST_F(ScrollTest, EditsAboveTheTopRowKeepItsIndex) {
    // The view is scrolled away with the bar, so the caret's line lies above the top row.
    struct Case { const char* name; int top; void (*act)(TextView&); std::u16string topText; int32_t scrollLine; TextPos caret; std::u16string caretLine; } cases[] = {
        {"delete joining two lines", 10, [](TextView& v) { v.pushUndo(v.deleteForward()); }, u"L10", 9, P(2, 4), u"L4L5"},
        {"delete joining the top line", 5, [](TextView& v) { v.pushUndo(v.deleteForward()); }, u"L4L5", 4, P(2, 4), u"L4L5"},
        {"delete inside a line", 10, [](TextView& v) { v.moveCaret(-1, 0, false, false); v.pushUndo(v.deleteForward()); }, u"L", 4, P(1, 4), u"L"},
        {"pasting lines", 10, [](TextView& v) { v.pushUndo(v.insertText(u"x\r\ny\r\nz", 7)); }, u"z", 6, P(1, 6), u"z"},
    };
    for (const auto& c : cases) {
        view.reset();
        TextLine* first = nullptr;
        TextLine* last = nullptr;
        for (int i = 0; i < 30; ++i) {
            TextLine* line = TextLine::create();
            std::u16string text = u"L";
            for (char ch : std::to_string(i)) text += static_cast<char16_t>(ch);
            line->insertChars(0, text.data(), static_cast<int32_t>(text.size()), 4);
            if (last) last->linkAfter(line); else first = line;
            last = line;
        }
        view.attachLines(first);
        place(2, 4, 2, 4);
        // scrollLines takes a distance, so the current index is subtracted to arrive at an
        // absolute line.
        view.scrollLines(c.top - view.scrollLine);
        ASSERT_EQ(view.scrollLine, c.top);
        c.act(view);
        EXPECT_EQ(std::u16string(view.topLine->text, view.topLine->length), c.topText) << c.name;
        EXPECT_EQ(view.scrollLine, c.scrollLine) << c.name;
        EXPECT_EQ(view.lineAt(view.scrollLine), view.topLine) << c.name;
        EXPECT_EQ(view.caretPos, c.caret) << c.name;
        EXPECT_EQ(lineText(view.caretPos.line), c.caretLine) << c.name;
        // Undo finds its lines again.
        view.undo();
        EXPECT_EQ(lineText(4), u"L4") << c.name;
        EXPECT_EQ(lineText(5), u"L5") << c.name;
        EXPECT_EQ(view.lineCount, 30) << c.name;
    }
}

}  // namespace
