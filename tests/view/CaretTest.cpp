#include "ViewFixture.h"

namespace {

class CaretTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        load({u"abcdefg", u"abc", u"abcdefghij", u"a\t漢b", u"漢字", u"", u"xyz"});
    }
};

TEST_F(CaretTest, MoveCaret) {
    struct Case { TextPos from; int dc, dl; bool forward; TextPos to; } cases[] = {
        {P(0, 0), -1, 0, false, P(0, 0)},            // nowhere to go
        {P(0, 5), -1, 0, false, P(4, 4)},            // column 0 back to the end of the line above
        {P(4, 4), 1, 0, true, P(0, 5)},              // the end forward to column 0 of the next line
        {P(3, 6), 1, 0, true, P(3, 6)},              // the end of the last line stays
        {P(1, 3), 1, 0, true, P(4, 3)},              // over a tab to the stop
        {P(4, 3), -1, 0, false, P(1, 3)},            // and back
        {P(4, 3), 1, 0, true, P(6, 3)},              // over a double-width character
        {P(6, 3), -1, 0, false, P(4, 3)},
        {P(7, 0), 0, 1, false, P(3, 1)},             // down into a short line: its end
        {P(3, 1), 0, 1, false, P(3, 2)},             // no remembered column
        {P(5, 2), 0, 1, false, P(4, 3)},             // second cell of a double-width character: its start
        {P(3, 2), 0, 1, false, P(1, 3)},             // inside a tab: its start
        {P(2, 0), 0, -1, false, P(2, 0)},            // up on the first line
        {P(1, 6), 0, 1, false, P(1, 6)},             // down on the last line
        {P(0, 4), 0, 6, false, P(0, 6)},             // stops at the last line
        {P(2, 6), 0, -100, false, P(2, 0)},
        {P(5, 2), -1073741824, 0, true, P(0, 2)},    // Home
        {P(0, 2), 33554432, 0, false, P(10, 2)},     // End
        {P(0, 5), -1073741824, 0, true, P(0, 5)},    // Home and End on an empty line stay on it
        {P(0, 5), 33554432, 0, false, P(0, 5)},
        {P(0, 6), 33554432, 0, false, P(3, 6)},
        {P(2, 1), 5, 0, false, P(3, 1)},             // backward past the end of a line: its end
        {P(2, 1), 5, 0, true, P(0, 2)},              // forward past it: the next line's start
    };
    for (const auto& c : cases) {
        place(c.from.column, c.from.line, c.from.column, c.from.line);
        view.moveCaret(c.dc, c.dl, c.forward, false);
        EXPECT_EQ(view.caretPos, c.to) << "from " << c.from << " by " << c.dc << ", " << c.dl;
        EXPECT_EQ(view.anchorPos, c.to);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, (UINT)UM_CARETMOVED);
        EXPECT_EQ(messages[0].caret, c.to);
        EXPECT_EQ(messages[0].anchor, c.to);
    }
}

TEST_F(CaretTest, ExtendKeepsTheAnchor) {
    place(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) view.moveCaret(1, 0, true, true);
    view.moveCaret(-1, 0, false, true);
    EXPECT_EQ(view.anchorPos, P(0, 0));
    EXPECT_EQ(view.caretPos, P(2, 0));
    EXPECT_EQ(takeCodes(), std::vector<UINT>(4, UM_CARETMOVED));
    // A move that goes nowhere still collapses the selection and reports.
    place(0, 0, 3, 1);
    view.moveCaret(-1, 0, false, false);
    EXPECT_EQ(view.caretPos, P(0, 0));
    EXPECT_EQ(view.anchorPos, P(0, 0));
    EXPECT_EQ(takeCodes(), std::vector<UINT>{UM_CARETMOVED});
}

TEST_F(CaretTest, RepaintsOnlyWhatChanged) {
    struct Case { TextPos anchor, caret; int dc; bool extend; RECT update; } cases[] = {
        {P(1, 0), P(4, 0), 1, false, {7, 0, 28, 14}},    // the old selection, collapsing
        {P(1, 0), P(4, 0), 2, true, {28, 0, 42, 14}},    // the cells between old and new caret
        {P(1, 0), P(4, 0), -2, true, {14, 0, 28, 14}},   // shrinking
        {P(2, 0), P(2, 1), 0, false, {0, 0, 105, 28}},   // two rows: columns 0 to maxWidth + 5
        {P(3, 0), P(3, 0), 1, false, {0, 0, 0, 0}},      // no selection: nothing
    };
    for (const auto& c : cases) {
        select(c.anchor, c.caret);
        validate();
        view.moveCaret(c.dc, 0, c.dc > 0, c.extend);
        EXPECT_EQ(updateRect(), c.update) << c.anchor << " " << c.caret << " by " << c.dc;
    }
}

TEST_F(CaretTest, Keys) {
    size(280, 42);  // a page of three lines
    struct Case { WPARAM key; bool shift; TextPos from; TextPos caret; TextPos anchor; } cases[] = {
        {VK_LEFT, false, P(0, 0), P(0, 0), P(0, 0)},
        {VK_LEFT, false, P(0, 1), P(7, 0), P(7, 0)},
        {VK_RIGHT, false, P(7, 0), P(0, 1), P(0, 1)},
        {VK_RIGHT, false, P(4, 3), P(6, 3), P(6, 3)},
        {VK_RIGHT, true, P(1, 3), P(4, 3), P(1, 3)},
        {VK_UP, false, P(7, 2), P(3, 1), P(3, 1)},
        {VK_DOWN, true, P(7, 0), P(3, 1), P(7, 0)},
        {VK_NEXT, false, P(2, 0), P(1, 3), P(1, 3)},     // a page is clientHeight / lineHeight lines
        {VK_NEXT, false, P(0, 5), P(0, 6), P(0, 6)},     // stopping at the last line
        {VK_PRIOR, true, P(1, 6), P(1, 3), P(1, 6)},
        {VK_PRIOR, false, P(1, 1), P(1, 0), P(1, 0)},
        {VK_HOME, false, P(5, 2), P(0, 2), P(0, 2)},
        {VK_HOME, true, P(5, 2), P(0, 2), P(5, 2)},
        {VK_END, false, P(0, 2), P(10, 2), P(10, 2)},
        {VK_END, true, P(0, 4), P(4, 4), P(0, 4)},
        {VK_END, false, P(0, 5), P(0, 5), P(0, 5)},
    };
    for (const auto& c : cases) {
        place(c.from.column, c.from.line, c.from.column, c.from.line);
        key(c.key, c.shift);
        EXPECT_EQ(view.caretPos, c.caret) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(view.anchorPos, c.anchor) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(takeCodes(), std::vector<UINT>{UM_CARETMOVED});
    }
    // Shift+Right three times and Shift+Left once.
    place(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) key(VK_RIGHT, true);
    key(VK_LEFT, true);
    EXPECT_EQ(view.anchorPos, P(0, 0));
    EXPECT_EQ(view.caretPos, P(2, 0));
    // A key that is not in the table changes nothing.
    key(VK_F5);
    EXPECT_EQ(view.caretPos, P(2, 0));
    EXPECT_TRUE(takeCodes().size() == 4u);
}

TEST_F(CaretTest, LineAt) {
    view.scrollLines(3);
    ASSERT_EQ(view.scrollLine, 3);
    struct Case { int index; std::u16string text; } cases[] = {
        {-1, u"<none>"}, {0, u"abcdefg"}, {3, u"a\t漢b"}, {6, u"xyz"}, {7, u"<none>"},
    };
    for (const auto& c : cases) {
        TextLine* line = view.lineAt(c.index);
        EXPECT_EQ(line ? std::u16string(line->text, line->length) : u"<none>", c.text) << c.index;
    }
}

}  // namespace
