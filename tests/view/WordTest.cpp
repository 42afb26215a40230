/*
 * Checks how the view treats words and whole lines as units, first from the keyboard, then with
 * the mouse. Both table tests load a fresh pair of lines for each case, drive the view through
 * keys or window messages, then compare anchor and caret. Word boundaries come from a Japanese
 * line, whose words stand without blanks between them, and from a line of ASCII words. The mouse
 * tests also move the fixture's clock, since the time between presses decides what a third press
 * means.
 */
#include "ViewFixture.h"
#include "view/ViewWindow.h"

namespace {

class WordKeyTest : public ViewTest {};

// Ctrl with the cursor keys and the deleting keys, with and without Shift, on a Japanese and a
// mixed line.
TEST_F(WordKeyTest, KeyTable) {
    struct Case {
        const char* what;
        // Columns count cells, not characters: a Japanese character takes two, so P(6, 0) lies
        // after the three characters of 日本語 and the nine-character line ends at column 18.
        TextPos anchor, caret;
        WPARAM vk;
        bool shift;
        TextPos anchorAfter, caretAfter;
        // The whole document after the key. Empty means the key must leave the text alone, and the
        // undo check is skipped.
        std::u16string text;
    } cases[] = {
        {"Ctrl+Right by a Japanese word", P(0, 0), P(0, 0), VK_RIGHT, false, P(6, 0), P(6, 0), u""},
        {"Ctrl+Right over the blanks", P(0, 1), P(0, 1), VK_RIGHT, false, P(3, 1), P(3, 1), u""},
        {"Ctrl+Right at a line end", P(18, 0), P(18, 0), VK_RIGHT, false, P(0, 1), P(0, 1), u""},
        {"Ctrl+Right at the end", P(7, 1), P(7, 1), VK_RIGHT, false, P(7, 1), P(7, 1), u""},
        {"Ctrl+Left by a Japanese word", P(12, 0), P(12, 0), VK_LEFT, false, P(8, 0), P(8, 0), u""},
        {"Ctrl+Left at a line start", P(0, 1), P(0, 1), VK_LEFT, false, P(18, 0), P(18, 0), u""},
        {"Shift+Ctrl+Right extends", P(0, 0), P(6, 0), VK_RIGHT, true, P(0, 0), P(8, 0), u""},
        {"Shift+Ctrl+Left extends", P(12, 0), P(12, 0), VK_LEFT, true, P(12, 0), P(8, 0), u""},
        {"Ctrl+Home", P(3, 1), P(3, 1), VK_HOME, false, P(0, 0), P(0, 0), u""},
        {"Shift+Ctrl+Home", P(3, 1), P(3, 1), VK_HOME, true, P(3, 1), P(0, 0), u""},
        {"Ctrl+End", P(2, 0), P(2, 0), VK_END, false, P(7, 1), P(7, 1), u""},
        {"Shift+Ctrl+End", P(2, 0), P(2, 0), VK_END, true, P(2, 0), P(7, 1), u""},
        {"Ctrl+BackSpace takes the word before", P(12, 0), P(12, 0), VK_BACK, false, P(8, 0), P(8, 0),
         u"日本語のです。\nab cd_e"},
        {"Ctrl+BackSpace at a line start joins", P(0, 1), P(0, 1), VK_BACK, false, P(18, 0), P(18, 0),
         u"日本語の文章です。ab cd_e"},
        {"Ctrl+Delete takes the word and its blanks", P(0, 1), P(0, 1), VK_DELETE, false, P(0, 1), P(0, 1),
         u"日本語の文章です。\ncd_e"},
        {"Ctrl+Delete with a selection takes the selection", P(0, 1), P(1, 1), VK_DELETE, false, P(0, 1), P(0, 1),
         u"日本語の文章です。\nb cd_e"},
    };
    for (const auto& c : cases) {
        load({u"日本語の文章です。", u"ab cd_e"});
        select(c.anchor, c.caret);
        key(c.vk, c.shift, true);
        EXPECT_EQ(view.anchorPos, c.anchorAfter) << c.what;
        EXPECT_EQ(view.caretPos, c.caretAfter) << c.what;
        EXPECT_EQ(documentText(), c.text.empty() ? u"日本語の文章です。\nab cd_e" : c.text) << c.what;
        if (!c.text.empty()) {
            // A single undo has to bring back everything the key removed, be it a word, a line
            // break or a selection.
            view.undo();
            EXPECT_EQ(documentText(), u"日本語の文章です。\nab cd_e") << c.what;
        }
    }
}

class WordClickTest : public ViewTest {
protected:
    // The key state goes out as 0 even while the button is held, so a drag here has to work
    // without MK_LBUTTON.
    void send(UINT message, int x, int y) { SendMessageW(view.hwnd, message, 0, MAKELPARAM(x, y)); }
    // Cell c of row r, in pixels (the left half of the cell).
    static int X(int c) { return c * 7 + 1; }
    static int Y(int r) { return r * 14 + 2; }
};

TEST_F(WordClickTest, DoubleAndTripleClicks) {
    struct Case {
        const char* what;
        int column, row;     // where the clicks are
        int dragColumn, dragRow;  // where the pointer goes with the last button held, -1: nowhere
        bool triple;
        TextPos anchor, caret;
    } cases[] = {
        {"a double click selects a Japanese word", 1, 0, -1, -1, false, P(0, 0), P(6, 0)},
        {"the word after it", 8, 0, -1, -1, false, P(8, 0), P(12, 0)},
        {"a run of blanks", 4, 1, -1, -1, false, P(2, 1), P(5, 1)},
        {"past the line end: the last word", 30, 1, -1, -1, false, P(5, 1), P(9, 1)},
        {"dragging on extends by words", 1, 0, 13, 0, false, P(0, 0), P(16, 0)},
        {"dragging back keeps the word", 9, 0, 1, 0, false, P(12, 0), P(0, 0)},
        {"dragging to the next line", 1, 0, 1, 1, false, P(0, 0), P(2, 1)},
        {"a triple click selects the line and its break", 3, 0, -1, -1, true, P(0, 0), P(0, 1)},
        {"the last line to its end", 3, 1, -1, -1, true, P(0, 1), P(9, 1)},
        {"dragging after a triple click takes whole lines", 3, 1, 3, 0, true, P(9, 1), P(0, 0)},
    };
    for (const auto& c : cases) {
        load({u"日本語の文章です。", u"ab   cd_e"});
        // The clock is static and runs on from case to case; the gap keeps this first press from
        // counting as a follow-up to the previous case's clicks.
        now += 5000;
        send(WM_LBUTTONDOWN, X(c.column), Y(c.row));
        send(WM_LBUTTONUP, X(c.column), Y(c.row));
        send(WM_LBUTTONDBLCLK, X(c.column), Y(c.row));
        if (c.triple) {
            send(WM_LBUTTONUP, X(c.column), Y(c.row));
            now += 200;
            // Windows has no triple-click message: the third press comes as a plain
            // WM_LBUTTONDOWN, and the 200 ms since the double click make it select a line.
            send(WM_LBUTTONDOWN, X(c.column), Y(c.row));
        }
        EXPECT_TRUE(dragging) << c.what;
        if (c.dragColumn >= 0) send(WM_MOUSEMOVE, X(c.dragColumn), Y(c.dragRow));
        // The release is sent at the first click's cell even after a drag, so the expected caret
        // also shows that letting go doesn't move the selection's end.
        send(WM_LBUTTONUP, X(c.column), Y(c.row));
        EXPECT_FALSE(dragging) << c.what;
        EXPECT_EQ(view.anchorPos, c.anchor) << c.what;
        EXPECT_EQ(view.caretPos, c.caret) << c.what;
    }
}

TEST_F(WordClickTest, ALateThirdPressIsAPlainClick) {
    load({u"日本語の文章です。"});
    send(WM_LBUTTONDBLCLK, X(1), Y(0));
    send(WM_LBUTTONUP, X(1), Y(0));
    // 600 ms is too late for a triple click. Column 4 lies inside 日本語, so a word or line selection
    // would leave anchor and caret apart.
    now += 600;
    send(WM_LBUTTONDOWN, X(4), Y(0));
    send(WM_LBUTTONUP, X(4), Y(0));
    EXPECT_EQ(view.anchorPos, P(4, 0));
    EXPECT_EQ(view.caretPos, P(4, 0));
}

}  // namespace
