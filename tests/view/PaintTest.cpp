#include <QImage>

#include "ViewFixture.h"
#include "platform/ui/internal/paint.h"

namespace {

class PaintTest : public ViewTest {
protected:
    QImage image;

    void render() { ASSERT_TRUE(uilayer::renderWindowToImage(view.hwnd, image)); }

    // What a cell shows: '.' background, 't' text, 'm' a marker, and the upper-case letters
    // ('#' for the background) when the cell is inverted.
    char cell(int column, int row) const {
        int dark = 0, ink = 0, mark = 0, light = 0, greenish = 0;
        for (int y = row * 14; y < row * 14 + 14; ++y) {
            for (int x = column * 7; x < column * 7 + 7; ++x) {
                const QColor c = image.pixelColor(x, y);
                const int r = c.red(), g = c.green(), b = c.blue();
                if (r > 235 && g > 235 && b > 235) {
                    ++light;
                } else if (r < 20 && g < 20 && b < 20) {
                    ++dark;
                } else if (b - r > 30 && b > 150) {
                    ++mark;  // the light violet of the markers, or a blend of it with white
                } else if (g - b > 30) {
                    ++greenish;  // the markers' violet inverted
                } else if (std::abs(r - g) < 16 && std::abs(g - b) < 16) {
                    ++ink;  // grey: text, or its inversion
                }
            }
        }
        const bool inverted = dark > light;
        if (!inverted) {
            if (mark >= 2) return 'm';
            if (ink + dark >= 2) return 't';
            return '.';
        }
        if (greenish >= 2) return 'M';
        if (ink + light >= 2) return 'T';
        return '#';
    }
    std::string row(int r, int cells = 12) const {
        std::string s;
        for (int c = 0; c < cells; ++c) s += cell(c, r);
        return s;
    }
    QImage cellImage(int column, int r) const { return image.copy(column * 7, r * 14, 7, 14); }
};

TEST_F(PaintTest, CellsAndMarkers) {
    struct Case {
        const char* name;
        std::initializer_list<std::u16string> doc;
        int scrollCol;
        TextPos anchor, caret;
        std::vector<std::string> rows;
    } cases[] = {
        {"empty document", {u""}, 0, {}, {}, {"mmmmm.......", "............"}},
        {"line end and eof", {u"ab", u""}, 0, {}, {}, {"ttm.........", "mmmmm.......", "............"}},
        {"empty line", {u"", u"a"}, 0, {}, {}, {"m...........", "tmmmmm......"}},
        {"tab at column 0", {u"\tx"}, 0, {}, {}, {"m...tmmmmm.."}},
        {"tab after text", {u"abcde\tx"}, 0, {}, {}, {"tttttm..tmmm"}},
        {"double width", {u"漢a"}, 0, {}, {}, {"tttmmmmm...."}},
        {"scrolled into a double-width character: its second half shows", {u"漢a", u"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"}, 1, {}, {}, {"ttm........."}},
        {"escape units show their byte in two marker cells", {u"\xDC80" u"a\xDCFF"}, 0, {}, {}, {"mmtmmmmmmm.."}},
        {"a lone surrogate is one marker cell", {u"\xD800" u"a"}, 0, {}, {}, {"mtmmmmm....."}},
        {"a pair and a letter with its mark", {u"𠀋e\u0301a"}, 0, {}, {}, {"ttttmmmmm..."}},
        {"selection in a line", {u"abcdef"}, 0, P(4, 0), P(1, 0), {"tTTTttmmmmm."}},
        {"same, caret first", {u"abcdef"}, 0, P(1, 0), P(4, 0), {"tTTTttmmmmm."}},
        {"a selected line break", {u"ab", u"cd"}, 0, P(2, 0), P(0, 1), {"ttM.........", "ttmmmmm....."}},
        {"up to the end of the document", {u"ab"}, 0, P(0, 0), P(2, 0), {"TTmmmmm....."}},
        {"over three rows", {u"ab", u"cdef", u"g"}, 0, P(1, 0), P(1, 2), {"tTM.........", "TTTTM.......", "Tmmmmm......"}},
        {"a selected tab", {u"a\tb"}, 0, P(1, 0), P(4, 0), {"tM##tmmmmm.."}},
        {"selection scrolled out to the left", {u"abcdef", u"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"}, 2, P(0, 0), P(5, 0), {"TTTtm......."}},
    };
    for (const auto& c : cases) {
        load(c.doc);
        view.scrollColumns(c.scrollCol);
        ASSERT_EQ(view.scrollCol, c.scrollCol) << c.name;
        if (c.anchor != c.caret) {
            select(c.anchor, c.caret);
            view.scrollColumns(c.scrollCol - view.scrollCol);
        }
        render();
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(row(static_cast<int>(r)), c.rows[r]) << c.name << " row " << r;
    }
}

TEST_F(PaintTest, MarkersHiddenOneByOne) {
    struct Case {
        bool tabs, lineEnds, eof;
        std::vector<std::string> rows;
    } cases[] = {
        {true, true, true, {"m...tm......", "tmmmmm......"}},
        {false, true, true, {"....tm......", "tmmmmm......"}},
        {true, false, true, {"m...t.......", "tmmmmm......"}},
        {true, true, false, {"m...tm......", "t..........."}},
        {false, false, false, {"....t.......", "t..........."}},
    };
    for (const auto& c : cases) {
        load({u"\tx", u"y"});
        view.setMarkers(c.tabs, c.lineEnds, c.eof);
        render();
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(row(static_cast<int>(r)), c.rows[r]) << c.tabs << c.lineEnds << c.eof << " row " << r;
    }
}

TEST_F(PaintTest, LineEndMarkerShowsTheKindOfLineEnd) {
    // CR LF keeps the half-width corner; the arrows of LF and CR are full-width glyphs.
    const WCHAR* kinds[] = {u"\r\n", u"\n", u"\r"};
    const char* shown[] = {"tm.", "tmm", "tmm"};
    QImage marks[3];
    for (int k = 0; k < 3; ++k) {
        load({u"a", u""});
        view.newline = kinds[k];
        InvalidateRect(view.hwnd, nullptr, TRUE);
        render();
        EXPECT_EQ(row(0, 3), shown[k]) << k;
        marks[k] = cellImage(1, 0);
    }
    view.newline = nullptr;
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_NE(marks[0], marks[2]);
    EXPECT_NE(marks[1], marks[2]);
}

TEST_F(PaintTest, WrappedParagraph) {
    // At 10 columns: 吾輩は猫で / ある。名前 / はまだ無い。 with the stop hanging in columns 10 and 11 and
    // the line-end marker after it; the right half of each 。 is blank.
    struct Case {
        const char* name;
        TextPos anchor, caret;
        std::vector<std::string> rows;
    } cases[] = {
        {"rows", {}, {}, {"tttttttttt....", "ttttt.tttt....", "ttttttttttt.m.", "ttmmmmm.......", ".............."}},
        {"a selection across the rows", P(6, 0), P(1, 1),
         {"ttttttTTTT....", "TTTTT#TTTT....", "TTTTTTTTTTT#M.", "Ttmmmmm.......", ".............."}},
    };
    for (const auto& c : cases) {
        load({u"吾輩は猫である。名前はまだ無い。", u"ab"});
        view.setWrap(WRAP_COLUMN, 10);
        if (c.anchor != c.caret) select(c.anchor, c.caret);
        render();
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(row(static_cast<int>(r), 14), c.rows[r]) << c.name << " row " << r;
    }
}

TEST_F(PaintTest, EveryCharacterSitsOnItsCell) {
    load({u"abab", u"漢漢", u"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"});
    render();
    EXPECT_EQ(cellImage(0, 0), cellImage(2, 0));
    EXPECT_EQ(cellImage(1, 0), cellImage(3, 0));
    EXPECT_NE(cellImage(0, 0), cellImage(1, 0));
    EXPECT_EQ(image.copy(0, 14, 14, 14), image.copy(14, 14, 14, 14));
    const QImage b = cellImage(1, 0);
    // One column to the left, the b that stood in column 1 is drawn in column 0.
    view.scrollColumns(1);
    ASSERT_EQ(view.scrollCol, 1);
    render();
    EXPECT_EQ(cellImage(0, 0), b);
    // The background and colours of the style.
    EXPECT_EQ(image.pixelColor(270, 130), QColor(255, 255, 255));
}

TEST_F(PaintTest, SelectionClippedToTheClientWidth) {
    std::u16string wide(60, u'a');
    load({wide, u"x"});
    select(P(0, 0), P(0, 1));
    view.scrollColumns(-view.scrollCol);
    render();
    // Row 0 is inverted to the right edge; nothing is drawn past it and row 1 has nothing selected.
    EXPECT_EQ(row(0, 40), std::string(40, 'T'));
    EXPECT_EQ(row(1, 3), "tmm");
}

TEST_F(PaintTest, PaintWithoutErasingDrawsOverWhatIsThere) {
    struct Case { BOOL erase; std::string after; } cases[] = {
        {TRUE, "mmmmm......."},
        {FALSE, "mmmmmm......"},   // the old [EOF] one cell further right still shows
    };
    for (const auto& c : cases) {
        load({u"a"});
        render();
        ASSERT_EQ(row(0), "tmmmmm......");
        // Empty the line behind the view's back, then repaint with or without erasing.
        view.firstLine->length = 0;
        view.firstLine->width = 0;
        InvalidateRect(view.hwnd, nullptr, c.erase);
        render();
        EXPECT_EQ(row(0), c.after) << c.erase;
    }
}

// A keystroke repaints the rows it changed and no others, and the result is what a paint of the whole
// view shows.
TEST_F(PaintTest, AKeystrokePaintsOnlyTheRowsItChanged) {
    struct Case {
        const char* name;
        int wrapColumn;  // 0: no wrapping
        WCHAR typed;
        int rows;        // rows painted
    } cases[] = {
        {"a character", 0, u'x', 1},
        {"a double-width character", 0, u'漢', 1},
        {"a line break: its row and every line below", 0, u'\r', 7 - 3},
        {"a character in a wrapped line: the rows of its line", 10, u'x', 3},
    };
    for (const Case& c : cases) {
        load({u"line 0", u"line 1", u"line 2", u"line 3 with some text", u"line 4", u"line 5"});
        if (c.wrapColumn) view.setWrap(WRAP_COLUMN, c.wrapColumn);
        place(4, 3, 4, 3);
        render();
        const int64_t before = view.rowsPainted;
        typeChar(c.typed);
        render();
        EXPECT_EQ(view.rowsPainted - before, c.rows) << c.name;
        const QImage typed = image;
        InvalidateRect(view.hwnd, nullptr, TRUE);
        render();
        EXPECT_TRUE(image == typed) << c.name;
    }
}

// A character typed while the caret is out of sight brings it back into view, once, and the view shows
// what a paint of the whole view shows.
TEST_F(PaintTest, ACharacterTypedOutOfSightComesIntoView) {
    struct Case {
        const char* name;
        int lines, columns;  // scrolled by these after placing the caret
    } cases[] = {
        {"caret above the view", 10, 0},
        {"caret below the view", -3, 0},
        {"caret right of the view", 0, -100},
        {"caret left of the view", 0, 30},
    };
    for (const Case& c : cases) {
        load({u"line 0", u"line 1", u"line 2", u"line 3", u"line 4", u"line 5", u"line 6", u"line 7", u"line 8",
              u"line 9", u"line 10", u"line 11", u"line 12 " + std::u16string(60, u'x') + u"end", u"line 13"});
        const int column = c.columns < 0 ? 66 : 10;
        place(column, 12, column, 12);
        view.scrollLines(c.lines);
        view.scrollColumns(c.columns);
        const bool shown = view.caretPos.line >= view.scrollLine && view.caretPos.line < view.scrollLine + view.pageLines() &&
                           view.caretPos.column >= view.scrollCol && view.caretPos.column <= view.scrollCol + view.pageColumns();
        ASSERT_FALSE(shown) << c.name;
        render();
        typeChar(u'y');
        render();
        const TextPos caret = view.caretPos;
        EXPECT_TRUE(caret.line >= view.scrollLine && caret.line < view.scrollLine + view.pageLines()) << c.name;
        EXPECT_TRUE(caret.column >= view.scrollCol && caret.column <= view.scrollCol + view.pageColumns()) << c.name;
        const QImage typed = image;
        InvalidateRect(view.hwnd, nullptr, TRUE);
        render();
        EXPECT_TRUE(image == typed) << c.name;
    }
}

TEST_F(PaintTest, PaintLeavesTheViewAlone) {
    load({u"ab", u"cd"});
    select(P(1, 0), P(1, 1));
    const TextPos caret = view.caretPos, anchor = view.anchorPos;
    messages.clear();
    render();
    EXPECT_EQ(view.busy, 0);
    EXPECT_EQ(view.caretPos, caret);
    EXPECT_EQ(view.anchorPos, anchor);
    EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// Scrolled by the bar's arrows, a row of double-width characters is drawn from the strips the
// scroll uncovers: each character must come out whole, as a paint of the whole view draws it.
TEST_F(PaintTest, ScrollingByArrowsDrawsDoubleWidthCharactersWhole) {
    load({u"日本語の文章を横に少しずつ動かしても文字は半分にならないはずです。全角文字だけの行", u"a"});
    render();
    const QImage whole = image;
    for (int steps : {1, 15}) {
        for (WPARAM request : {WPARAM(SB_LINERIGHT), WPARAM(SB_LINELEFT)}) {
            for (int i = 0; i < steps; ++i) {
                SendMessageW(view.hwnd, WM_HSCROLL, request, 0);
                render();
            }
        }
        ASSERT_EQ(view.scrollCol, 0);
        EXPECT_TRUE(image == whole) << steps << " columns right and back";
    }
    // One column to the right, the view shows the second half of the first character at its edge.
    SendMessageW(view.hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
    render();
    EXPECT_TRUE(image.copy(0, 0, 7, 14) == whole.copy(7, 0, 7, 14));
}

}  // namespace

namespace {

class MatchPaintTest : public ViewTest {};

// The matches of the highlighted pattern have their own face under the text; the others do not.
TEST_F(MatchPaintTest, MatchesInViewAreHighlighted) {
    load({u"ab xab", u"AB", u"zz"});
    FindPattern find;
    find.setPattern(u"ab");
    view.highlight = &find;
    QImage image;
    InvalidateRect(view.hwnd, nullptr, TRUE);
    ASSERT_TRUE(uilayer::renderWindowToImage(view.hwnd, image));
    const QColor face(255, 230, 120);
    struct Case { int column, row; bool highlighted; } cases[] = {
        {0, 0, true}, {1, 0, true}, {2, 0, false}, {3, 0, false}, {4, 0, true}, {5, 0, true}, {0, 1, false}, {0, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image.pixelColor(c.column * 7, c.row * 14 + 1) == face, c.highlighted) << c.column << "," << c.row;
    view.highlight = nullptr;
}

}  // namespace

namespace {

class SlowMatchPaintTest : public ViewTest {};

// A regular expression that runs out of its work bound is not highlighted, and painting with it
// still ends.
TEST_F(SlowMatchPaintTest, ACatastrophicPatternIsNotHighlighted) {
    {
        const std::u16string xs(36, u'x');
        load({xs, xs, xs, xs, xs, xs, xs, xs, xs, xs});
    }
    FindPattern find;
    find.setPattern(u"(x+x+)+y");
    find.regex = 1;
    view.highlight = &find;
    QImage image;
    for (int pass = 0; pass < 2; ++pass) {
        InvalidateRect(view.hwnd, nullptr, TRUE);
        ASSERT_TRUE(uilayer::renderWindowToImage(view.hwnd, image));
    }
    EXPECT_NE(image.pixelColor(0, 1), QColor(255, 230, 120));
    EXPECT_FALSE(find.prepareForPaint());
    view.highlight = nullptr;
}

}  // namespace
