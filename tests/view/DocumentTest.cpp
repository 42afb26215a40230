/*
 * Checks how a text view makes, empties, fills and shows its document, also when memory runs out.
 * Creating the window applies the style and runs a first reset, which leaves one empty line and
 * sends the owner UM_CLEARED; attachLines then adds a ready-made chain of lines without a message.
 * The tests read the view's fields directly, so they tie down how firstLine, topLine, scrollLine,
 * lineCount and maxWidth agree. A failure armed with setAllocFailure is switched off right after
 * the call under test, before the results are read.
 */
#include <QRect>

#include "ViewFixture.h"
#include "platform/ui/internal/overlays.h"

namespace {

class DocumentTest : public ViewTest {};

TEST_F(DocumentTest, CreationResetsToOneEmptyLine) {
    // The window's creation ran the first reset: one UM_CLEARED before the fixture cleared the log.
    TextView other;
    std::vector<OwnerMessage> seen;
    // The owner's messages are recorded through log, so pointing it at a local list keeps this
    // second view's messages apart from the fixture's. It is put back while seen still exists.
    log = &seen;
    ASSERT_NE(other.createWindow(ownerWindow, nullptr), nullptr);
    log = &messages;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, (UINT)UM_CLEARED);
    EXPECT_EQ(other.style, &other.defaultStyle);
    EXPECT_NE(other.font, nullptr);
    EXPECT_NE(other.backBrush, nullptr);
    ASSERT_NE(other.firstLine, nullptr);
    EXPECT_EQ(other.firstLine, other.topLine);
    EXPECT_EQ(other.firstLine->next, nullptr);
    EXPECT_EQ(other.firstLine->length, 0);
    EXPECT_EQ(other.lineCount, 1);
    EXPECT_EQ(other.maxWidth, 0);
    EXPECT_EQ(other.owner, ownerWindow);
    WCHAR name[32] = {};
    GetWindowTextW(other.hwnd, name, 32);
    EXPECT_EQ(std::u16string(name), u"Edit");
    EXPECT_EQ(reinterpret_cast<TextView*>(GetWindowLongPtrW(other.hwnd, GWL_USERDATA)), &other);
    // The window holds a pointer to other, so it has to go before other does.
    DestroyWindow(other.hwnd);
}

TEST_F(DocumentTest, BuiltInStyle) {
    const ViewStyle& s = view.defaultStyle;
    EXPECT_EQ(s.logFont.lfHeight, 14);
    EXPECT_EQ(s.logFont.lfWidth, 7);
    EXPECT_EQ(s.logFont.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(s.logFont.lfPitchAndFamily, FIXED_PITCH);
    EXPECT_EQ(s.logFont.lfWeight, 0);
    EXPECT_EQ(std::u16string(s.logFont.lfFaceName), u"ＭＳ ゴシック");
    EXPECT_EQ(s.tabWidth, 4);
    EXPECT_EQ(s.textColor, 0x000000u);
    EXPECT_EQ(s.backColor, 0xFFFFFFu);
    EXPECT_EQ(s.markColor, 0xFF82B4u);
    // The cell size is filled in when the style is applied to a window; in a view without one,
    // cellWidth is still 0.
    EXPECT_EQ(s.cellWidth, 7);
    EXPECT_EQ(s.lineHeight, 14);
}

TEST_F(DocumentTest, ResetAfterEditing) {
    load({u"abc", u"defgh"});
    view.scrollLines(1);
    place(2, 1, 0, 0);
    // The two ends set above differ, so insertText pushes the deletion of the selection and
    // returns the insertion, which is pushed here. The undo then takes back the insertion alone,
    // leaving one record on each stack for the reset to drop.
    view.pushUndo(view.insertText(u"x", 1));
    view.undo();
    HFONT font = view.font;
    HBRUSH brush = view.backBrush;
    messages.clear();
    view.reset();
    EXPECT_EQ(documentText(), u"");
    EXPECT_EQ(view.lineCount, 1);
    EXPECT_EQ(view.maxWidth, 0);
    EXPECT_EQ(view.caretPos, P(0, 0));
    EXPECT_EQ(view.anchorPos, P(0, 0));
    EXPECT_EQ(view.scrollLine, 0);
    EXPECT_EQ(view.scrollCol, 0);
    EXPECT_EQ(undoDepth(), 0);
    EXPECT_EQ(redoDepth(), 0);
    EXPECT_EQ(view.font, font);  // the style is applied once only
    EXPECT_EQ(view.backBrush, brush);
    EXPECT_EQ(view.caret.hwnd, view.hwnd);
    EXPECT_EQ(takeCodes(), std::vector<UINT>{UM_CLEARED});
}

TEST_F(DocumentTest, AttachLines) {
    // The chain's first line continues the document's last line, and the others follow it. With
    // "a", "bc", "tail" and the chain "-chain", "z" the result has 3 + 2 - 1 = 4 lines, and
    // "tail-chain" makes the widest one with 10 cells. An empty before list starts from a plain
    // reset instead of a load.
    struct Case {
        std::initializer_list<std::u16string> before;
        int scrollBy;
        std::initializer_list<std::u16string> chain;
        std::u16string after;
        int32_t lineCount, maxWidth, scrollLine;
    } cases[] = {
        {{}, 0, {u"one", u"three", u"xy"}, u"one\nthree\nxy", 3, 5, 0},
        {{u""}, 0, {u""}, u"", 1, 0, 0},
        {{u"a", u"bc", u"tail"}, 0, {u"-chain", u"z"}, u"a\nbc\ntail-chain\nz", 4, 10, 0},
        {{u"a", u"bc", u"tail"}, 2, {u"-chain", u"z"}, u"a\nbc\ntail-chain\nz", 4, 10, 2},  // the last line on top
    };
    for (const auto& c : cases) {
        if (c.before.size()) {
            load(c.before);
        } else {
            view.reset();
        }
        view.scrollLines(c.scrollBy);
        TextLine* first = nullptr;
        TextLine* last = nullptr;
        for (const auto& text : c.chain) {
            TextLine* line = TextLine::create();
            line->insertChars(0, text.data(), static_cast<int32_t>(text.size()), 4);
            if (last) last->linkAfter(line); else first = line;
            last = line;
        }
        messages.clear();
        EXPECT_TRUE(view.attachLines(first));
        EXPECT_EQ(documentText(), c.after);
        EXPECT_EQ(view.lineCount, c.lineCount);
        EXPECT_EQ(view.maxWidth, c.maxWidth);
        EXPECT_EQ(view.scrollLine, c.scrollLine);
        // The head of the chain stays in the document and takes over the last line's text. When
        // the last line was on top, as in the row scrolled by 2, topLine therefore has to move to
        // the new node while scrollLine keeps its number.
        EXPECT_EQ(view.lineAt(view.scrollLine), view.topLine);
        EXPECT_EQ(view.firstLine->prev, nullptr);
        EXPECT_TRUE(messages.empty());
        if (c.before.size() == 0) {
            EXPECT_EQ(view.firstLine, first);
            EXPECT_EQ(view.topLine, first);
        }
    }
}

TEST_F(DocumentTest, FocusCreatesAndDestroysTheCaret) {
    load({u"abc", u"def"});
    place(2, 1, 2, 1);
    SendMessageW(view.hwnd, WM_KILLFOCUS, 0, 0);
    // Moves the caret off its place, so that the position read below has to come from the
    // WM_SETFOCUS handling.
    SetCaretPos(0, 0);
    SendMessageW(view.hwnd, WM_SETFOCUS, 0, 0);
    POINT p = view.caret.getPosition();
    EXPECT_EQ(p.x, 14);
    EXPECT_EQ(p.y, 14);
    HIMC imc = ImmGetContext(view.hwnd);
    COMPOSITIONFORM form = {};
    ImmGetCompositionWindow(imc, &form);
    LOGFONTW font = {};
    ImmGetCompositionFontW(imc, &font);
    ImmReleaseContext(view.hwnd, imc);
    EXPECT_EQ(form.dwStyle, (DWORD)CFS_POINT);
    EXPECT_EQ(form.ptCurrentPos.x, 14);
    EXPECT_EQ(form.ptCurrentPos.y, 14);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"ＭＳ ゴシック");
    // A solid caret two pixels wide and one row high on the left edge of the caret's cell.
    uilayer::caretRestartBlink();
    EXPECT_EQ(uilayer::visibleCaretRect(view.hwnd), QRect(14, 14, 2, 14));
    SendMessageW(view.hwnd, WM_KILLFOCUS, 0, 0);
    uilayer::caretRestartBlink();
    EXPECT_TRUE(uilayer::visibleCaretRect(view.hwnd).isEmpty());
}

}  // namespace

namespace {

TEST_F(DocumentTest, StyleBeforeTheWindowIsOnlyStored) {
    TextView bare;
    EXPECT_EQ(bare.style, nullptr);
    EXPECT_EQ(bare.firstLine, nullptr);
    bare.applyStyle(&bare.defaultStyle);
    EXPECT_EQ(bare.style, &bare.defaultStyle);
    EXPECT_EQ(bare.font, nullptr);
    EXPECT_EQ(bare.backBrush, nullptr);
    EXPECT_EQ(bare.defaultStyle.cellWidth, 0);
}

TEST_F(DocumentTest, ShortageOfMemory) {
    // A reset without room for its fresh line empties and keeps the first line: the document is
    // still reset (a load attaches its chain right after), with its stacks emptied and the owner told.
    load({u"first", u"second", u"third"});
    view.pushUndo(view.insertText(u"x", 1));
    messages.clear();
    setAllocFailure(0, 1);
    view.reset();
    setAllocFailure(0, 0);
    EXPECT_EQ(documentText(), u"");
    EXPECT_EQ(view.lineCount, 1);
    EXPECT_EQ(view.maxWidth, 0);
    EXPECT_EQ(view.caretPos, P(0, 0));
    EXPECT_EQ(undoDepth(), 0);
    EXPECT_EQ(view.firstLine, view.topLine);
    EXPECT_EQ(takeCodes(), std::vector<UINT>{UM_CLEARED});

    // An attach without room to move the last line's text keeps the document and frees the chain
    // (ASan checks that nothing leaks).
    load({u"keep", u"this"});

    // The chain is built before the failure is armed, so that the allocation that fails is one
    // made by attachLines.
    TextLine* chain = TextLine::create();
    chain->insertChars(0, u"0123456789", 10, 4);  // full: the last line's text needs a new buffer
    chain->linkAfter(TextLine::create());
    setAllocFailure(0, 1);
    // The chain belongs to attachLines from here on, even when it fails, so the test must not
    // touch it afterwards.
    EXPECT_FALSE(view.attachLines(chain));
    setAllocFailure(0, 0);
    EXPECT_EQ(documentText(), u"keep\nthis");
    EXPECT_EQ(view.lineCount, 2);
}


TEST_F(DocumentTest, WindowWhoseFirstResetFoundNoMemory) {
    // The first document could not be made: the window stays blank and quiet instead of asking
    // for one paint after another, and every input is ignored until a reset succeeds.
    int blankWindows = 0;
    // Each round lets skip allocations through and fails the next, which moves the failure step by
    // step through the window's creation. A round ends in one of three ways: no window at all, a
    // window with its document, or a window without a document. The last is the one examined here.
    for (int skip = 0; skip < 40; ++skip) {
        TextView other;
        std::vector<OwnerMessage> seen;
        log = &seen;
        setAllocFailure(skip, 1);
        HWND window = other.createWindow(ownerWindow, nullptr);
        setAllocFailure(0, 0);
        log = &messages;
        if (!window) continue;
        if (other.firstLine) {
            DestroyWindow(window);
            continue;
        }
        ++blankWindows;
        EXPECT_TRUE(seen.empty()) << skip;
        MoveWindow(window, 0, 0, 200, 100, TRUE);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        RECT r = {0, 0, 0, 0};
        // No area may still be waiting for a paint after UpdateWindow, or the window would be
        // asked to paint again and again.
        EXPECT_FALSE(GetUpdateRect(window, &r, FALSE) && r.right > r.left && r.bottom > r.top) << skip;
        SendMessageW(window, WM_CHAR, u'a', 1);
        SendMessageW(window, WM_KEYDOWN, VK_BACK, 1);
        SendMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
        SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
        SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
        other.selectAll();
        other.paste();
        other.undo();
        EXPECT_EQ(other.firstLine, nullptr) << skip;
        // A later reset makes up for the failed one: it creates the first line, and the font is
        // there afterwards.
        other.reset();
        ASSERT_NE(other.firstLine, nullptr) << skip;
        EXPECT_EQ(other.lineCount, 1) << skip;
        EXPECT_NE(other.font, nullptr) << skip;
        DestroyWindow(window);
    }
    // Guards the loop itself: if no round reached the blank window, the checks above would have
    // tested nothing.
    EXPECT_GT(blankWindows, 0);
}

}  // namespace
