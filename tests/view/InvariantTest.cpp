/*
 * A seeded generator picks typing, keys, mouse gestures, scrolling, commands, insertions, searches
 * and resizes, and applies them to the view by window messages or direct calls. After each action,
 * values the view keeps up to date as it goes (line links, widths, counts, scroll position) are
 * worked out again from the line list and compared, with row totals added when wrapping is on.
 * Each run needs its seed, text and size set first. A fatal assertion leaves just the helper it
 * fires in, so the loops ask HasFatalFailure before going on.
 */
#include <cstdint>

#include "ViewFixture.h"

namespace {

// Random user actions through the window, with the view's invariants checked after each one,
// then every edit undone and redone.
class InvariantTest : public ViewTest {
public:
    uint32_t state = 0;
    uint32_t next(uint32_t n) {
        // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on. Its low bits
        // repeat with short periods (bit 0 merely alternates), so they are shifted out before the
        // remainder is taken. n must not be 0.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }

    // The step serves as a label in failure messages; -1 marks the check after undoing everything
    // and -2 the one after redoing it.
    void checkInvariants(int step) {
        int32_t count = 0, widest = 0, topIndex = -1;
        TextLine* prev = nullptr;
        for (TextLine* line = view.firstLine; line; line = line->next) {
            ASSERT_EQ(line->prev, prev) << "step " << step;
            ASSERT_LE(line->length, line->capacity) << "step " << step;
            // The stored width has to be read first, since recomputeWidth overwrites it.
            const int32_t width = line->width;
            line->recomputeWidth(view.tabWidth());
            ASSERT_EQ(line->width, width) << "step " << step;
            if (line == view.topLine) topIndex = count;
            if (width > widest) widest = width;
            prev = line;
            ++count;
        }
        ASSERT_EQ(view.lineCount, count) << "step " << step;
        // An upper bound is enough here: maxWidth may stay larger than the widest line now
        // present.
        ASSERT_GE(view.maxWidth, widest) << "step " << step;
        ASSERT_EQ(topIndex, view.scrollLine) << "step " << step;
        for (TextPos p : {view.caretPos, view.anchorPos}) {
            TextLine* line = view.lineAt(p.line);
            ASSERT_NE(line, nullptr) << "step " << step;
            // The column must survive the trip to an index and back. With 漢 at column 0 the
            // boundaries are 0 and 2, so a caret at column 1 would come back changed; the same
            // goes for a column inside a tab.
            const int32_t index = line->columnToIndex(p.column, false, view.tabWidth());
            ASSERT_GE(index, 0) << "step " << step;
            ASSERT_EQ(line->indexToColumn(index, view.tabWidth()), p.column) << "step " << step << " at " << p;
            // Never inside a character: between the halves of a pair or before a mark of its own.
            if (index > 0 && index < line->length) {
                ASSERT_EQ(nextCharIndex(line->text, line->length, prevCharIndex(line->text, line->length, index)), index)
                    << "step " << step << " at " << p;
            }
        }
        ASSERT_EQ(view.busy, 0);
        if (view.wrapping()) checkRows(step);
    }

    // The rows counted for the scroll bar are the sum of what the lines count, and every line laid out
    // for the current width counts its rows.
    void checkRows(int step) {
        int64_t extra = 0, above = 0;
        for (TextLine* line = view.firstLine; line; line = line->next) {
            // Taken before this line's own rows are added, so it covers just the lines above the
            // top one.
            if (line == view.topLine) above = extra;
            if (line->rowsGeneration == view.layout.generation()) {
                int32_t count;
                view.layout.rows(line, count);
                ASSERT_EQ(line->rows, count) << "step " << step;
            }
            // Counts rows beyond a line's first: 3 rows add 2, while 1 row or a count of 0 adds
            // nothing.
            extra += (line->rows > 0 ? line->rows : 1) - 1;
        }
        ASSERT_EQ(view.extraRows, extra) << "step " << step;
        ASSERT_EQ(view.extraAbove, above) << "step " << step;
        int32_t count;
        view.layout.rows(view.topLine, count);
        ASSERT_LT(view.topRow, count) << "step " << step;
        ASSERT_GE(view.topRow, 0) << "step " << step;
    }

    void act() {
        // Besides letters: both halves of a pair (typed in turn, or alone), a combining mark, a
        // zero-width joiner and an escape unit.
        static const WCHAR chars[] = {u'a', u'b', u'\t', u'漢', u'ｱ', u'\r', u'\n', u' ', 0x1B, u'字',
                                      0xD83D, 0xDE00, 0x0301, 0x200D, 0xDC80};
        static const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_BACK, VK_DELETE};
        // The bounds given to next() match the array sizes and case count by hand, so a new entry
        // is not picked until its bound is raised too.
        switch (next(13)) {
            case 0: case 1: case 2: typeChar(chars[next(15)]); break;
            case 3: case 4: key(keys[next(10)], next(3) == 0); break;
            case 5: {
                // x runs from -10 to 289 and y from -15 to 154. The press is clamped to 0, but the
                // move and release keep negative values, so drags also leave the window.
                const int x = static_cast<int>(next(300)) - 10, y = static_cast<int>(next(170)) - 15;
                SendMessageW(view.hwnd, WM_LBUTTONDOWN, next(4) == 0 ? MK_SHIFT : 0, MAKELPARAM(x < 0 ? 0 : x, y < 0 ? 0 : y));
                SendMessageW(view.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 20, y + 30));
                SendMessageW(view.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                break;
            }
            case 6: SendMessageW(view.hwnd, next(2) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(next(6), next(20)), 0); break;
            case 7: {
                const uint32_t which = next(5);
                if (which == 0) view.cut();
                if (which == 1) view.copy();
                if (which == 2) view.paste();
                if (which == 3) view.selectAll();
                if (which == 4) view.clear();
                break;
            }
            case 8: case 9: if (next(2)) view.undo(); else view.redo(); break;
            case 10: {
                static const std::u16string texts[] = {u"x\r\ny\r\n", u"\r\r\n\n", u"長い行の貼り付け\tabc", u"",
                                                       u"\u0301😀e\u0301\xDCFF\r\n\xDE00"};
                const std::u16string& t = texts[next(5)];
                // The result of insertText has to be pushed, or undoing everything could not lead
                // back to the loaded text.
                view.pushUndo(view.insertText(t.data(), static_cast<int32_t>(t.size())));
                break;
            }
            case 12: {
                static const char16_t* patterns[] = {u"a", u"漢字", u"\t", u"b a", u""};
                FindPattern find;
                find.setPattern(patterns[next(5)]);
                find.matchCaseFlag() = static_cast<uint8_t>(next(2));
                view.findNext(find);
                break;
            }
            // One time in four a dimension shrinks to at most 9 wide or 13 high, less than one
            // 14-pixel row.
            case 11: size(static_cast<int>(next(4) == 0 ? next(10) : 70 + next(300)), static_cast<int>(next(4) == 0 ? next(14) : 28 + next(200))); break;
        }
    }
    // 1500 random actions, each followed by the invariants; then every remaining redo record, every
    // undo record back to the text as loaded and every redo record again, in turn.
    void actThenUndoAndRedoAll(uint32_t seed) {
        const std::u16string original = documentText();
        for (int step = 0; step < 1500; ++step) {
            act();
            checkInvariants(step);
            if (HasFatalFailure()) return;
        }
        while (view.redoHead) view.redo();
        // Taken after the redo stack is drained, because random undos may have left records on it;
        // the final redo loop ends at this same text.
        const std::u16string edited = documentText();
        while (view.undoHead) view.undo();
        EXPECT_EQ(documentText(), original) << "seed " << seed;
        checkInvariants(-1);
        while (view.redoHead) view.redo();
        EXPECT_EQ(documentText(), edited) << "seed " << seed;
        checkInvariants(-2);
    }
};

TEST_F(InvariantTest, RandomActionsThenUndoAllAndRedoAll) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        state = seed;
        load({u"first line", u"\t漢字 and ｶﾅ", u"", u"last"});
        // The previous seed's random resizes would otherwise carry over into this run.
        size(clientW, clientH);
        actThenUndoAndRedoAll(seed);
        if (HasFatalFailure()) return;
    }
}

TEST_F(InvariantTest, RandomActionsOnWrappedLines) {
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        state = seed;
        load({u"first line", u"\t漢字 and ｶﾅ、「かぎ」。ーー", u"", u"last"});
        size(clientW, clientH);
        // Odd seeds wrap at column 9, where double-width characters cannot fill a row evenly; even
        // seeds wrap at the window's width, which the random resizes change.
        view.setWrap(seed % 2 ? WRAP_COLUMN : WRAP_WINDOW, 9);
        actThenUndoAndRedoAll(seed);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
