/*
 * Runs a text view's copy, cut and paste against the clipboard, and then its offer of the primary
 * selection. The fixture's two helpers fill and read the clipboard without going through the view,
 * so the other side of an exchange does not depend on the code under test. Copied text leaves with
 * bare line feeds, while pasted text may carry CR LF, LF or CR. A test that holds the clipboard
 * open has to close it before the helpers can use it again.
 */
#include <cstring>

#include "ViewFixture.h"
#include "platform/ui/internal/message_queue.h"

namespace {

class ClipboardTest : public ViewTest {
protected:
    // The clipboard's text, or "<none>".
    std::u16string clipboardText() {
        if (!OpenClipboard(nullptr)) return u"<closed>";
        std::u16string text = u"<none>";
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data) {
            const WCHAR* p = static_cast<const WCHAR*>(LocalLock(data));
            // The copy runs to the terminating zero, so this helper suits terminated blocks alone.
            text = p;
            LocalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
    void setClipboard(const std::u16string& text, bool terminated = true) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // With terminated false, "xyz" makes a block of exactly 6 bytes instead of 8.
        const size_t units = text.size() + (terminated ? 1 : 0);
        HLOCAL block = LocalAlloc(LMEM_MOVEABLE, units * sizeof(WCHAR));
        std::memcpy(LocalLock(block), text.data(), units * sizeof(WCHAR));
        LocalUnlock(block);
        // After a successful call the clipboard owns the block, so it is not freed here.
        ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
        CloseClipboard();
    }
};

TEST_F(ClipboardTest, CopyPuts) {
    struct Case { TextPos anchor, caret; std::u16string clip; } cases[] = {
        {P(1, 0), P(1, 1), u"b\nx"},               // other programs take line feeds
        {P(0, 1), P(0, 2), u"xy\n"},              // ending on an empty line
        {P(0, 2), P(2, 3), u"\n漢"},
    };
    for (const auto& c : cases) {
        load({u"ab", u"xy", u"", u"漢"});
        // A copy that did nothing would leave this text and not the previous row's result.
        setClipboard(u"before");
        select(c.anchor, c.caret);
        view.copy();
        EXPECT_EQ(clipboardText(), c.clip);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(documentText(), u"ab\nxy\n\n漢");
    }
    // Nothing selected: the clipboard keeps what it had.
    setClipboard(u"kept");
    place(1, 0, 1, 0);
    view.copy();
    EXPECT_EQ(clipboardText(), u"kept");
}

TEST_F(ClipboardTest, RoundTrip) {
    load({u"one", u"tw\to", u"漢字"});
    select(P(1, 0), P(2, 2));
    view.cut();
    EXPECT_EQ(documentText(), u"o字");
    EXPECT_EQ(clipboardText(), u"ne\ntw\to\n漢");
    place(3, 0, 3, 0);
    messages.clear();
    view.paste();
    EXPECT_EQ(documentText(), u"o字ne\ntw\to\n漢");
    EXPECT_EQ(view.caretPos, P(2, 2));
    EXPECT_EQ(takeCodes(), (std::vector<UINT>{UM_CARETMOVED, UM_MODIFIED}));
    EXPECT_EQ(undoDepth(), 2);
    view.undo();
    EXPECT_EQ(documentText(), u"o字");
    EXPECT_EQ(view.caretPos, P(3, 0));
}

TEST_F(ClipboardTest, PasteCases) {
    // setup 0 pastes at the caret after the a, 1 over the selected bc, 2 from an emptied clipboard
    // and 3 while the test itself holds the clipboard open. Replacing bc costs two records, the
    // deletion and the insertion.
    struct Case { const char* name; int setup; std::u16string clip; std::u16string after; int records; } cases[] = {
        {"text with a break", 0, u"x\r\ny", u"ax\nybc", 1},
        {"bare breaks", 0, u"1\n2\r3", u"a1\n2\n3bc", 1},
        {"an empty text", 0, u"", u"abc", 1},              // still a record, start = end
        {"over a selection", 1, u"Z", u"aZ", 2},
        {"no text", 2, u"", u"abc", 0},
        {"held by someone else", 3, u"x", u"abc", 0},
    };
    for (const auto& c : cases) {
        load({u"abc"});
        place(1, 0, 1, 0);
        if (c.setup == 1) select(P(1, 0), P(3, 0));
        if (c.setup == 2) {
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            CloseClipboard();
        } else {
            setClipboard(c.clip);
        }
        if (c.setup == 3) {
            ASSERT_TRUE(OpenClipboard(nullptr));
        }
        view.paste();
        if (c.setup == 3) CloseClipboard();
        EXPECT_EQ(documentText(), c.after) << c.name;
        EXPECT_EQ(undoDepth(), c.records) << c.name;
    }
}

TEST_F(ClipboardTest, HeldClipboard) {
    load({u"abc"});
    setClipboard(u"theirs");
    select(P(0, 0), P(2, 0));
    ASSERT_TRUE(OpenClipboard(nullptr));
    view.copy();   // cannot open it: nothing happens (and nothing leaks)
    view.cut();    // the selection goes all the same
    // Closed before the checks, because clipboardText opens the clipboard itself.
    CloseClipboard();
    EXPECT_EQ(documentText(), u"c");
    EXPECT_EQ(undoDepth(), 1);
    EXPECT_EQ(clipboardText(), u"theirs");
}

TEST_F(ClipboardTest, PasteStopsAtTheEndOfAnUnterminatedBlock) {
    load({u"abc"});
    // The paste has to take its length from the size of the block, as no zero follows the z.
    setClipboard(u"xyz", false);
    view.paste();
    EXPECT_EQ(documentText(), u"xyzabc");
}

}  // namespace

namespace {

std::u16string primaryText() {
    HLOCAL block = GetPrimarySelectionText();
    if (!block) return u"<none>";
    std::u16string text = static_cast<const WCHAR*>(LocalLock(block));
    // The caller owns the returned block, so it is freed once the text is copied out.
    LocalFree(block);
    return text;
}

TEST_F(ClipboardTest, SelectingOffersThePrimarySelectionAndAMiddleClickPastesItAtThePointer) {
    load({u"ab", u"xy"});
    select(P(1, 0), P(1, 1));
    uilayer::pumpMessages();
    EXPECT_EQ(primaryText(), u"b\nx");
    // An emptied selection leaves the last one offered; the clipboard is not touched.
    setClipboard(u"clip");
    place(2, 1, 2, 1);
    uilayer::pumpMessages();
    EXPECT_EQ(primaryText(), u"b\nx");
    EXPECT_EQ(clipboardText(), u"clip");
    // A middle click right of the end of the first line puts it there, as one undo step.
    SendMessageW(view.hwnd, WM_MBUTTONDOWN, 0, MAKELPARAM(100, 0));
    // x = 100 lies past the 14 pixels of "ab", so "b\nx" goes in at column 2: the b ends the first
    // line, the x gets a line of its own, and the caret stops after the x.
    EXPECT_EQ(documentText(), u"abb\nx\nxy");
    EXPECT_EQ(view.caretPos, P(1, 1));
    EXPECT_EQ(undoDepth(), 1);
}

}  // namespace
