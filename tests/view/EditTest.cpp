/*
 * Checks a text view's editing, from the primitives up to typed characters, keys and clicks.
 * deleteSelection, deleteForward, deleteBackward and insertText change the lines, set the caret,
 * notify the owner and return an EditRecord that is not yet on the undo stack; the caller pushes
 * or deletes it. The deletion of a replaced selection is the exception, as insertText pushes it
 * before it inserts. A null return means that the primitive did not make its own edit. Positions
 * count cells, while texts and lengths count UTF-16 units, so wide characters, tabs and combining
 * marks make the two differ.
 */
#include <cstring>
#include <functional>

#include "ViewFixture.h"

namespace {

using Codes = std::vector<UINT>;
// For edits that leave the caret where it is, such as Delete: no caret message is sent.
const Codes modified = {UM_MODIFIED};
const Codes moveThenModify = {UM_CARETMOVED, UM_MODIFIED};

class EditTest : public ViewTest {};

// Sizes the buffer by selectionLength and lets copySelectionText fill it, so the two have to agree
// on the number of units. A unit that the copy did not write stays a '?' and shows up in the
// comparison. An empty selection never reaches copySelectionText.
std::u16string selectedText(TextView& view) {
    const int32_t n = view.selectionLength();
    std::u16string text(static_cast<size_t>(n), u'?');
    if (n > 0) view.copySelectionText(text.data());
    return text;
}

TEST_F(EditTest, SelectionLengthAndText) {
    load({u"ab", u"xy", u"", u"漢字"});
    // The third row counts 2 + 2 + 2 + 2 + 0 + 2 + 2 = 12 units, with a CR LF after each line but
    // the last. In the fifth row column 2 is unit index 1, because 漢 takes two cells, and so
    // columns 2 to 4 hold the single unit 字.
    struct Case { TextPos anchor, caret; int32_t length; std::u16string text; } cases[] = {
        {P(1, 0), P(1, 1), 4, u"b\r\nx"},
        {P(1, 1), P(1, 0), 4, u"b\r\nx"},             // whichever end is the anchor
        {P(0, 0), P(4, 3), 12, u"ab\r\nxy\r\n\r\n漢字"},  // two units per line break
        {P(2, 0), P(0, 2), 6, u"\r\nxy\r\n"},         // ending on an empty line
        {P(2, 3), P(4, 3), 1, u"字"},                  // cell columns, unit indices
        {P(1, 0), P(1, 0), 0, u""},
    };
    for (const auto& c : cases) {
        select(c.anchor, c.caret);
        EXPECT_EQ(view.selectionLength(), c.length) << c.anchor << c.caret;
        EXPECT_EQ(selectedText(view), c.text) << c.anchor << c.caret;
        // Walking over the lines must leave the list unlocked, or the edits that follow would be
        // refused.
        EXPECT_EQ(view.busy, 0);
    }
}

// What one editing primitive must leave behind. A deletion record carries the removed text with CR
// LF breaks and its start, while its end stays at P(0, 0). An insertion record carries start and
// end but no text, since the text stands in the document. The four record fields are compared when
// a record is expected and returned.
struct Expect {
    std::u16string text;   // the document, lines joined with \n
    TextPos caret;
    Codes codes;
    bool record;
    uint8_t isDeletion;
    std::u16string recordText;
    TextPos recordStart;
    TextPos recordEnd;
    int32_t lineCount;
    int32_t maxWidth;
};

// Compares the view and the returned record with the expectation and then deletes the record, so
// the caller must not push or use it afterwards. The codes and the document text are taken by the
// caller and passed in. After an edit the anchor has to stand at the caret, which means that
// nothing stays selected.
void checkEdit(ViewTest* t, TextView& view, EditRecord* r, const Expect& e, std::vector<UINT> codes,
               const std::u16string& doc) {
    EXPECT_EQ(doc, e.text);
    EXPECT_EQ(view.caretPos, e.caret);
    EXPECT_EQ(view.anchorPos, e.caret);
    EXPECT_EQ(codes, e.codes);
    EXPECT_EQ(r != nullptr, e.record);
    if (r) {
        EXPECT_EQ(r->isDeletion, e.isDeletion);
        // The text is read by its length and not up to a zero, and a null text counts as empty.
        EXPECT_EQ(std::u16string(r->text ? r->text : u"", static_cast<size_t>(r->length)), e.recordText);
        EXPECT_EQ(r->start, e.recordStart);
        EXPECT_EQ(r->end, e.recordEnd);
    }
    EXPECT_EQ(view.lineCount, e.lineCount);
    EXPECT_EQ(view.maxWidth, e.maxWidth);
    EXPECT_EQ(view.busy, 0);
    delete r;
}

TEST_F(EditTest, DeleteSelection) {
    struct Case { std::initializer_list<std::u16string> doc; TextPos anchor, caret; Expect e; } cases[] = {
        {{u"abcdef"}, P(4, 0), P(1, 0),
         {u"aef", P(1, 0), moveThenModify, true, 1, u"bcd", P(1, 0), P(0, 0), 1, 3}},
        // Joining the head of one line to the tail of another makes the widest line.
        {{u"abcd", u"x", u"efghij"}, P(4, 0), P(1, 2),
         {u"abcdfghij", P(4, 0), moveThenModify, true, 1, u"\r\nx\r\ne", P(4, 0), P(0, 0), 1, 9}},
        // A deletion inside the widest line recounts: the exact widest width follows.
        {{u"abcdefgh", u"abc"}, P(1, 0), P(7, 0),
         {u"ah\nabc", P(1, 0), moveThenModify, true, 1, u"bcdefg", P(1, 0), P(0, 0), 2, 3}},
        // Removing the widest line entirely recounts too.
        {{u"ab", u"abcdefgh", u"abc"}, P(2, 0), P(0, 2),
         {u"ababc", P(2, 0), moveThenModify, true, 1, u"\r\nabcdefgh\r\n", P(2, 0), P(0, 0), 1, 5}},
        {{u"abc"}, P(1, 0), P(1, 0), {u"abc", P(1, 0), {}, false, 0, u"", {}, {}, 1, 3}},
    };
    for (const auto& c : cases) {
        load(c.doc);
        select(c.anchor, c.caret);
        EditRecord* r = view.deleteSelection();
        checkEdit(this, view, r, c.e, takeCodes(), documentText());
    }
}

TEST_F(EditTest, DeleteForwardAndBackward) {
    // Delete leaves the caret in place and sends UM_MODIFIED alone; BackSpace moves the caret and
    // sends both. A removed line break is recorded as CR LF, and at either end of the document
    // nothing happens. In the last row the tab reaches from column 2 to 4 before the edit and from
    // 1 to 4 after it, so the c stays at column 4 and the width stays 5.
    struct Case { std::initializer_list<std::u16string> doc; TextPos caret; bool backward; Expect e; } cases[] = {
        {{u"abc"}, P(1, 0), false, {u"ac", P(1, 0), modified, true, 1, u"b", P(1, 0), P(0, 0), 1, 2}},
        {{u"ab", u"cd"}, P(2, 0), false, {u"abcd", P(2, 0), modified, true, 1, u"\r\n", P(2, 0), P(0, 0), 1, 4}},
        {{u"ab", u"cd"}, P(2, 1), false, {u"ab\ncd", P(2, 1), {}, false, 0, u"", {}, {}, 2, 2}},
        {{u"a漢b"}, P(1, 0), false, {u"ab", P(1, 0), modified, true, 1, u"漢", P(1, 0), P(0, 0), 1, 2}},
        {{u"a漢b"}, P(3, 0), true, {u"ab", P(1, 0), moveThenModify, true, 1, u"漢", P(1, 0), P(0, 0), 1, 2}},
        {{u"l0", u"l1", u"l2x", u"l3"}, P(0, 3), true,
         {u"l0\nl1\nl2xl3", P(3, 2), moveThenModify, true, 1, u"\r\n", P(3, 2), P(0, 0), 3, 5}},
        {{u"ab"}, P(0, 0), true, {u"ab", P(0, 0), {}, false, 0, u"", {}, {}, 1, 2}},
        // A tab keeps its place by the cell rule after the character before it goes.
        {{u"ab\tc"}, P(1, 0), false, {u"a\tc", P(1, 0), modified, true, 1, u"b", P(1, 0), P(0, 0), 1, 5}},
    };
    for (const auto& c : cases) {
        load(c.doc);
        place(c.caret.column, c.caret.line, c.caret.column, c.caret.line);
        EditRecord* r = c.backward ? view.deleteBackward() : view.deleteForward();
        checkEdit(this, view, r, c.e, takeCodes(), documentText());
    }
}

TEST_F(EditTest, InsertText) {
    struct Case { std::initializer_list<std::u16string> doc; TextPos caret; std::u16string text; Expect e; } cases[] = {
        {{u"ac"}, P(1, 0), u"b", {u"abc", P(2, 0), moveThenModify, true, 0, u"", P(1, 0), P(2, 0), 1, 3}},
        {{u"xy"}, P(1, 0), u"a\r\nb", {u"xa\nby", P(1, 1), moveThenModify, true, 0, u"", P(1, 0), P(1, 1), 2, 2}},
        {{u"xy"}, P(1, 0), u"a\n\rb", {u"xa\n\nby", P(1, 2), moveThenModify, true, 0, u"", P(1, 0), P(1, 2), 3, 2}},
        {{u"xy"}, P(1, 0), u"a\r\rb", {u"xa\n\nby", P(1, 2), moveThenModify, true, 0, u"", P(1, 0), P(1, 2), 3, 2}},
        {{u"xy"}, P(2, 0), u"\r", {u"xy\n", P(0, 1), moveThenModify, true, 0, u"", P(2, 0), P(0, 1), 2, 2}},
        {{u"xy"}, P(0, 0), u"1\n2\n3\n", {u"1\n2\n3\nxy", P(0, 3), moveThenModify, true, 0, u"", P(0, 0), P(0, 3), 4, 2}},
        // Splitting the widest line keeps maxWidth.
        {{u"abcdef"}, P(3, 0), u"\n", {u"abc\ndef", P(0, 1), moveThenModify, true, 0, u"", P(3, 0), P(0, 1), 2, 6}},
        // A long insertion widens it.
        {{u"ab"}, P(1, 0), u"漢字\t", {u"a漢字\tb", P(8, 0), moveThenModify, true, 0, u"", P(1, 0), P(8, 0), 1, 9}},
        // Control characters and tabs go in unchanged.
        {{u""}, P(0, 0), u"\x01\t", {u"\x01\t", P(4, 0), moveThenModify, true, 0, u"", P(0, 0), P(4, 0), 1, 4}},
        // An empty text still makes a record and reports.
        {{u"ab"}, P(1, 0), u"", {u"ab", P(1, 0), moveThenModify, true, 0, u"", P(1, 0), P(1, 0), 1, 2}},
    };
    for (const auto& c : cases) {
        load(c.doc);
        place(c.caret.column, c.caret.line, c.caret.column, c.caret.line);
        EditRecord* r = view.insertText(c.text.data(), static_cast<int32_t>(c.text.size()));
        checkEdit(this, view, r, c.e, takeCodes(), documentText());
        // Without a selection, insertText leaves the undo stack alone; the record it returned is
        // the caller's to push.
        EXPECT_EQ(undoDepth(), 0);
    }
}

TEST_F(EditTest, InsertTextEndingInCarriageReturnLooksNoFurther) {
    load({u"ab"});
    // The unit after the text is an LF that must not be taken with the CR.
    const WCHAR units[] = {u'x', u'\r', u'\n'};
    // Only two of the three units are passed. Taking the LF as well would mean reading beyond the
    // given length.
    delete view.insertText(units, 2);
    EXPECT_EQ(documentText(), u"x\nab");
    EXPECT_EQ(view.caretPos, P(0, 1));
}

TEST_F(EditTest, InsertOverSelectionRecordsTheDeletionFirst) {
    load({u"abcd"});
    select(P(1, 0), P(3, 0));
    // One call makes two edits: "bc" goes first, with its own pair of messages and its record
    // pushed, and then the X goes in at column 1. Just the insertion's record comes back, so
    // pushing it below puts the two on the stack in the order in which they happened.
    EditRecord* r = view.insertText(u"X", 1);
    EXPECT_EQ(documentText(), u"aXd");
    EXPECT_EQ(takeCodes(), (Codes{UM_CARETMOVED, UM_MODIFIED, UM_CARETMOVED, UM_MODIFIED}));
    ASSERT_EQ(undoDepth(), 1);
    EXPECT_TRUE(view.undoHead->isDeletion);
    EXPECT_EQ(std::u16string(view.undoHead->text, 2), u"bc");
    EXPECT_EQ(r->start, P(1, 0));
    EXPECT_EQ(r->end, P(2, 0));
    view.pushUndo(r);
    EXPECT_EQ(undoDepth(), 2);
}

TEST_F(EditTest, Invalidation) {
    load({u"abcdef", u"gh"});
    // Cells are 7 by 14 pixels, so an insertion at column 2 starts its update at x = 14 and stays
    // within the first row. A line break moves all rows below it, so the update covers the full
    // width from y = 14 down to 140. The second row runs on the document that the first one
    // changed.
    struct Case { TextPos caret; std::u16string text; RECT update; } cases[] = {
        {P(2, 0), u"x", {14, 0, 280, 14}},     // inside a line: the rest of its row
        {P(1, 1), u"\n", {0, 14, 280, 140}},   // a new line: from that row down
    };
    for (const auto& c : cases) {
        place(c.caret.column, c.caret.line, c.caret.column, c.caret.line);
        // Clears what load and place left to be painted, so that the rectangle read below stems
        // from the insertion alone.
        validate();
        delete view.insertText(c.text.data(), static_cast<int32_t>(c.text.size()));
        EXPECT_EQ(updateRect(), c.update) << c.caret;
    }
}

TEST_F(EditTest, CommandsAndMessages) {
    struct Case { const char* name; void (*act)(TextView&); TextPos anchor, caret; std::u16string text; Codes codes; int undo; } cases[] = {
        {"clear", [](TextView& v) { v.clear(); }, P(1, 0), P(3, 0), u"ad\nxy", moveThenModify, 1},
        {"clear nothing", [](TextView& v) { v.clear(); }, P(1, 0), P(1, 0), u"abcd\nxy", {}, 0},
        {"cut", [](TextView& v) { v.cut(); }, P(1, 0), P(3, 0), u"ad\nxy", moveThenModify, 1},
        {"cut nothing", [](TextView& v) { v.cut(); }, P(1, 0), P(1, 0), u"abcd\nxy", {}, 0},
        {"copy", [](TextView& v) { v.copy(); }, P(1, 0), P(3, 0), u"abcd\nxy", {}, 0},
        {"select all", [](TextView& v) { v.selectAll(); }, P(1, 0), P(1, 0), u"abcd\nxy", {UM_CARETMOVED, UM_CARETMOVED}, 0},
    };
    for (const auto& c : cases) {
        load({u"abcd", u"xy"});
        select(c.anchor, c.caret);
        c.act(view);
        EXPECT_EQ(documentText(), c.text) << c.name;
        EXPECT_EQ(takeCodes(), c.codes) << c.name;
        EXPECT_EQ(undoDepth(), c.undo) << c.name;
    }
    // Select all: the anchor at the end of the document, the caret at its start.
    EXPECT_EQ(view.anchorPos, P(2, 1));
    EXPECT_EQ(view.caretPos, P(0, 0));
    load({u""});
    view.selectAll();
    EXPECT_EQ(view.anchorPos, P(0, 0));
    EXPECT_EQ(view.caretPos, P(0, 0));
}

TEST_F(EditTest, KeysAndTypedCharacters) {
    load({u"ab"});
    place(1, 0, 1, 0);
    // The rows build on each other without a reload. As typed characters, the codes below 0x20
    // other than tab, LF and CR are ignored in these rows, and so is 0x7F; BackSpace works through
    // its key message instead. After "ax~" the tab runs from column 3 to 4, U+0080 takes one cell
    // and 漢 two, which puts the caret at 5 and then at 7. CR and LF each make a line break of
    // their own.
    struct Case { UINT message; WPARAM code; std::u16string text; TextPos caret; Codes codes; } cases[] = {
        {WM_CHAR, 0x1B, u"ab", P(1, 0), {}},
        {WM_CHAR, 0x7F, u"ab", P(1, 0), {}},
        {WM_CHAR, 0x08, u"ab", P(1, 0), {}},
        {WM_CHAR, 0x00, u"ab", P(1, 0), {}},
        {WM_CHAR, 0x1F, u"ab", P(1, 0), {}},
        {WM_CHAR, 0x0B, u"ab", P(1, 0), {}},
        {WM_CHAR, u'x', u"axb", P(2, 0), moveThenModify},
        {WM_CHAR, 0x7E, u"ax~b", P(3, 0), moveThenModify},
        {WM_CHAR, 0x09, u"ax~\tb", P(4, 0), moveThenModify},
        {WM_CHAR, 0x80, u"ax~\t\u0080b", P(5, 0), moveThenModify},
        {WM_CHAR, u'漢', u"ax~\t\u0080漢b", P(7, 0), moveThenModify},
        {WM_CHAR, 0x0D, u"ax~\t\u0080漢\nb", P(0, 1), moveThenModify},
        {WM_CHAR, 0x0A, u"ax~\t\u0080漢\n\nb", P(0, 2), moveThenModify},
        {WM_KEYDOWN, VK_BACK, u"ax~\t\u0080漢\nb", P(0, 1), moveThenModify},
        {WM_KEYDOWN, VK_DELETE, u"ax~\t\u0080漢\n", P(0, 1), modified},
        {WM_KEYDOWN, VK_DELETE, u"ax~\t\u0080漢\n", P(0, 1), {}},
    };
    int row = 0;
    for (const auto& c : cases) {
        ++row;
        SendMessageW(view.hwnd, c.message, c.code, 1);
        pause();
        EXPECT_EQ(documentText(), c.text) << "row " << row;
        EXPECT_EQ(view.caretPos, c.caret) << "row " << row;
        EXPECT_EQ(takeCodes(), c.codes) << "row " << row;
    }
    // Every edit but the refused Delete left one record (a second apart, none joins another).
    EXPECT_EQ(undoDepth(), 9);
}

TEST_F(EditTest, AllocationFailureLeavesTheDocumentWhole) {
    // Each primitive, with each of its allocations failing in turn, either does its whole edit
    // or nothing at all.
    struct Case { const char* name; TextPos anchor, caret; EditRecord* (*act)(TextView&); std::u16string done; } cases[] = {
        {"delete selection", P(1, 0), P(1, 2), [](TextView& v) { return v.deleteSelection(); }, u"a3456789012"},
        {"delete forward join", P(10, 0), P(10, 0), [](TextView& v) { return v.deleteForward(); }, u"a123456789b123456789\nc3456789012"},
        {"insert lines", P(5, 1), P(5, 1),
         [](TextView& v) { return v.insertText(u"0123456789ABCDEF\r\n0123456789ABCDEF\r\nxyz", 39); },
         u"a123456789\nb12340123456789ABCDEF\n0123456789ABCDEF\nxyz56789\nc3456789012"},
    };
    for (const auto& c : cases) {
        bool sawFailure = false;
        // skip is the number of allocations let through before one fails. Once it exceeds what the
        // edit needs, the edit succeeds and must give the text in done.
        for (int skip = 0; skip < 12; ++skip) {
            load({u"a123456789", u"b123456789", u"c3456789012"});
            select(c.anchor, c.caret);
            setAllocFailure(skip, 1);
            EditRecord* r = c.act(view);
            setAllocFailure(0, 0);
            const std::u16string text = documentText();
            if (r) {
                EXPECT_EQ(text, c.done) << c.name << " skip " << skip;
            } else {
                sawFailure = true;
                EXPECT_EQ(text, u"a123456789\nb123456789\nc3456789012") << c.name << " skip " << skip;
            }
            // lineCount is kept apart from the list itself, so the lines are counted again to show
            // that a broken-off edit did not leave the two at odds.
            int32_t lines = 0;
            for (TextLine* l = view.firstLine; l; l = l->next) ++lines;
            EXPECT_EQ(view.lineCount, lines) << c.name << " skip " << skip;
            EXPECT_EQ(view.busy, 0);
            delete r;
        }
        // At least one round must have hit an allocation of the edit, or the loop would have shown
        // nothing about failures.
        EXPECT_TRUE(sawFailure) << c.name;
    }
}

TEST_F(EditTest, TypingOverASelectionThatCannotBeRemovedChangesNothing) {
    for (int skip = 0; skip < 4; ++skip) {
        load({u"hello"});
        select(P(1, 0), P(4, 0));
        setAllocFailure(skip, 1);
        typeChar(u'X');
        setAllocFailure(0, 0);
        const std::u16string text = documentText();
        // The undo depth tells how far the typing got. At 0 the deletion failed, and then the X
        // must not go in either and the selection stays as it was. At 1 "ell" is gone and
        // recorded, so an undo can bring it back. At 2 both edits were made.
        if (undoDepth() == 0) {
            EXPECT_EQ(text, u"hello") << skip;
            EXPECT_EQ(view.anchorPos, P(1, 0)) << skip;
            EXPECT_EQ(view.caretPos, P(4, 0)) << skip;
        } else if (undoDepth() == 1) {
            EXPECT_EQ(text, u"ho") << skip;  // the deletion went through, the insertion did not
        } else {
            EXPECT_EQ(text, u"hXo") << skip;
        }
    }
}

TEST_F(EditTest, OwnerHearsOfEachChangeAfterItsRepaintAndBeforeItsRecord) {
    // Each message as (code, undo depth at that moment); every UM_MODIFIED comes with the change
    // already waiting to be repainted, and the record of an edit goes on the undo stack only after
    // its UM_MODIFIED, while the deletion of a replaced selection is pushed before the insertion.
    struct Seen { UINT code; int undo; };
    // In the rows that replace a selection, the first pair of messages belongs to the deletion and
    // arrives at depth 0. The second pair belongs to the insertion and arrives at depth 1, because
    // the deletion has been pushed by then. The depth of 2 is reached after the last message.
    struct Case { const char* name; TextPos anchor, caret; void (*act)(EditTest&); std::vector<Seen> seen; int undo; } cases[] = {
        {"typing", P(1, 0), P(1, 0), [](EditTest& t) { t.typeChar(u'x'); },
         {{UM_CARETMOVED, 0}, {UM_MODIFIED, 0}}, 1},
        {"typing a line break", P(1, 0), P(1, 0), [](EditTest& t) { t.typeChar(0x0D); },
         {{UM_CARETMOVED, 0}, {UM_MODIFIED, 0}}, 1},
        {"typing over a selection", P(1, 0), P(3, 1), [](EditTest& t) { t.typeChar(u'x'); },
         {{UM_CARETMOVED, 0}, {UM_MODIFIED, 0}, {UM_CARETMOVED, 1}, {UM_MODIFIED, 1}}, 2},
        {"pasting over a selection", P(1, 0), P(3, 0),
         [](EditTest& t) { t.view.pushUndo(t.view.insertText(u"1\r\n2", 4)); },
         {{UM_CARETMOVED, 0}, {UM_MODIFIED, 0}, {UM_CARETMOVED, 1}, {UM_MODIFIED, 1}}, 2},
        {"delete", P(1, 0), P(1, 0), [](EditTest& t) { t.key(VK_DELETE); }, {{UM_MODIFIED, 0}}, 1},
        {"delete joining lines", P(4, 0), P(4, 0), [](EditTest& t) { t.key(VK_DELETE); }, {{UM_MODIFIED, 0}}, 1},
        {"backspace", P(1, 0), P(1, 0), [](EditTest& t) { t.key(VK_BACK); },
         {{UM_CARETMOVED, 0}, {UM_MODIFIED, 0}}, 1},
        {"backspace with a selection", P(0, 0), P(2, 1), [](EditTest& t) { t.key(VK_BACK); },
         {{UM_CARETMOVED, 0}, {UM_MODIFIED, 0}}, 1},
        {"clear", P(1, 0), P(3, 0), [](EditTest& t) { t.view.clear(); }, {{UM_CARETMOVED, 0}, {UM_MODIFIED, 0}}, 1},
    };
    for (const auto& c : cases) {
        load({u"abcd", u"xyz"});
        select(c.anchor, c.caret);
        // Nothing may be waiting for a repaint before the edit, or the invalidated flag checked
        // below would be true without the edit's doing.
        validate();
        c.act(*this);
        // Stops the test on a different count, since the loop below indexes c.seen by the position
        // in messages.
        ASSERT_EQ(messages.size(), c.seen.size()) << c.name;
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].message, c.seen[i].code) << c.name << " message " << i;
            EXPECT_EQ(messages[i].undoDepth, c.seen[i].undo) << c.name << " message " << i;
            if (messages[i].message == UM_MODIFIED) {
                EXPECT_TRUE(messages[i].invalidated) << c.name << " message " << i;
            }
        }
        EXPECT_EQ(undoDepth(), c.undo) << c.name;
    }
}

TEST_F(EditTest, NothingChangesWhileTheLineListIsBusy) {
    // BackSpace appears twice because removing a character and joining two lines are different
    // edits. The replaced selection must survive as well: insertText may not delete it and then
    // fail to insert. For the copy, "bc", CR LF and "xy" come to 6 units, which fit the buffer of
    // 8.
    struct Case { const char* name; TextPos anchor, caret; bool (*act)(TextView&); } cases[] = {
        {"delete selection", P(1, 0), P(1, 1), [](TextView& v) { return v.deleteSelection() != nullptr; }},
        {"delete forward", P(1, 0), P(1, 0), [](TextView& v) { return v.deleteForward() != nullptr; }},
        {"delete backward", P(1, 1), P(1, 1), [](TextView& v) { return v.deleteBackward() != nullptr; }},
        {"delete backward at a line start", P(0, 1), P(0, 1), [](TextView& v) { return v.deleteBackward() != nullptr; }},
        {"insert", P(1, 0), P(1, 0), [](TextView& v) { return v.insertText(u"x\r\ny", 4) != nullptr; }},
        {"insert over a selection", P(1, 0), P(2, 1), [](TextView& v) { return v.insertText(u"x", 1) != nullptr; }},
        {"copy out", P(1, 0), P(2, 1), [](TextView& v) { WCHAR b[8]; return v.copySelectionText(b); }},
    };
    for (const auto& c : cases) {
        load({u"abc", u"xyz"});
        select(c.anchor, c.caret);
        // Set by hand to stand for a walk over the lines that is still under way. It goes back to
        // 0 before the checks and the next row's load.
        view.busy = 1;
        const bool did = c.act(view);
        view.busy = 0;
        EXPECT_FALSE(did) << c.name;
        EXPECT_EQ(documentText(), u"abc\nxyz") << c.name;
        EXPECT_EQ(view.anchorPos, c.anchor) << c.name;
        EXPECT_EQ(view.caretPos, c.caret) << c.name;
        EXPECT_TRUE(messages.empty()) << c.name;
        EXPECT_EQ(undoDepth(), 0) << c.name;
    }
}

}  // namespace

namespace {

// A character of two units (a surrogate pair, or a letter with its combining mark) through every
// way of editing, each case undone to the start and redone to its end.
TEST_F(EditTest, CharactersOfSeveralUnitsAreWhole) {
    // Presses and releases at y = 7, the middle of the first row. The shift flag goes with the
    // press alone.
    auto click = [](EditTest& t, int x, bool shift) {
        SendMessageW(t.view.hwnd, WM_LBUTTONDOWN, shift ? MK_SHIFT : 0, MAKELPARAM(x, 7));
        SendMessageW(t.view.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 7));
    };
    struct Case {
        const char* name;
        std::u16string doc;
        int column;
        std::function<void(EditTest&)> act;
        std::u16string text;
        TextPos caret, anchor;
        int records;
    } cases[] = {
        {"typed as two messages: one insertion", u"ab", 1, [](EditTest& t) { t.typeText(u"😀"); }, u"a😀b", P(3, 0), P(3, 0), 1},
        {"a pair after text typed a second apart", u"", 0, [](EditTest& t) { t.typeSteps(u"x𠀋y"); }, u"x𠀋y", P(4, 0), P(4, 0), 3},
        {"a high surrogate without its partner goes in alone (one typed run with the x)", u"", 0, [](EditTest& t) { t.typeText(u"\xD83Dx"); }, u"\xD83Dx", P(2, 0), P(2, 0), 1},
        {"typed over a selection", u"a😀b", 0, [](EditTest& t) { t.place(3, 0, 1, 0); t.typeText(u"🍣"); }, u"a🍣b", P(3, 0), P(3, 0), 2},
        {"a mark typed after a character already there", u"ab", 2, [](EditTest& t) { t.typeText(u"\u0301"); }, u"ab\u0301", P(2, 0), P(2, 0), 1},
        {"a mark typed with its base", u"", 0, [](EditTest& t) { t.typeText(u"\u0E01\u0E34"); }, u"\u0E01\u0E34", P(1, 0), P(1, 0), 1},
        {"a mark typed over a selection", u"abc", 1, [](EditTest& t) { t.place(2, 0, 3, 0); t.typeText(u"\u0301"); }, u"ab\u0301", P(2, 0), P(2, 0), 2},
        {"typed before a mark that starts the line", u"\u0301b", 0, [](EditTest& t) { t.typeText(u"e"); }, u"e\u0301b", P(1, 0), P(1, 0), 1},
        {"Delete between the halves of a pair takes the low one too", u"\xD83D" u"a\xDE00" u"b", 1, [](EditTest& t) { t.key(VK_DELETE); }, u"\xD83D" u"b", P(1, 0), P(1, 0), 1},
        {"a cut between the halves of a pair takes the low one too", u"\xD83D" u"ab\xDE00", 1, [](EditTest& t) { t.place(3, 0, 1, 0); t.view.cut(); }, u"\xD83D", P(1, 0), P(1, 0), 1},
        {"BackSpace", u"a😀b", 3, [](EditTest& t) { t.key(VK_BACK); }, u"ab", P(1, 0), P(1, 0), 1},
        {"Delete", u"a😀b", 1, [](EditTest& t) { t.key(VK_DELETE); }, u"ab", P(1, 0), P(1, 0), 1},
        {"BackSpace after a mark", u"ae\u0301", 2, [](EditTest& t) { t.key(VK_BACK); }, u"a", P(1, 0), P(1, 0), 1},
        {"Delete before a mark", u"e\u0301a", 0, [](EditTest& t) { t.key(VK_DELETE); }, u"a", P(0, 0), P(0, 0), 1},
        {"Right then Left", u"😀b", 0, [](EditTest& t) { t.key(VK_RIGHT); t.key(VK_RIGHT); t.key(VK_LEFT); }, u"😀b", P(2, 0), P(2, 0), 0},
        {"Shift+Right selects it, cut", u"a😀b", 1, [](EditTest& t) { t.key(VK_RIGHT, true); t.view.cut(); }, u"ab", P(1, 0), P(1, 0), 1},
        {"a click on its second cell", u"😀b", 0, [&click](EditTest& t) { click(t, 11, false); }, u"😀b", P(2, 0), P(2, 0), 0},
        {"a Shift+click inside it ends the selection before it", u"a😀b", 0, [&click](EditTest& t) { click(t, 16, true); t.key(VK_DELETE); }, u"😀b", P(0, 0), P(0, 0), 1},
    };
    for (const auto& c : cases) {
        load({c.doc, u"end"});
        place(c.column, 0, c.column, 0);
        const int before = undoDepth();
        c.act(*this);
        EXPECT_EQ(lineText(0), c.text) << c.name;
        EXPECT_EQ(view.caretPos, c.caret) << c.name;
        EXPECT_EQ(view.anchorPos, c.anchor) << c.name;
        // The stored width has to equal the end column worked out afresh from the text, with tabs
        // every 4 cells.
        EXPECT_EQ(view.lineAt(0)->width, view.lineAt(0)->indexToColumn(view.lineAt(0)->length, 4)) << c.name;
        const int records = undoDepth() - before;
        EXPECT_EQ(records, c.records) << c.name;
        // As many undos as the action made records must give back the first line in full, stray
        // halves and marks included, and the same number of redos must lead to the edited text
        // again.
        for (int i = 0; i < records; ++i) view.undo();
        EXPECT_EQ(lineText(0), c.doc) << c.name;
        for (int i = 0; i < records; ++i) view.redo();
        EXPECT_EQ(lineText(0), c.text) << c.name;
    }
}

}  // namespace

namespace {

// Joining two lines where the second starts with a mark: the mark goes with the line break, and
// undo gives back both lines as they were.
TEST_F(EditTest, JoiningLinesBeforeAMarkKeepsTheMarkWithItsLine) {
    for (WPARAM vk : {WPARAM(VK_DELETE), WPARAM(VK_BACK)}) {
        load({u"a", u"\u0301b"});
        // Delete at the end of the first line and BackSpace at the start of the second are two
        // ways to the same join.
        if (vk == VK_DELETE) place(1, 0, 1, 0); else place(0, 1, 0, 1);
        key(vk);
        // Left in the text, the mark would combine with the a in front of it and change a
        // character that was not edited.
        EXPECT_EQ(documentText(), u"ab");
        EXPECT_EQ(view.caretPos, P(1, 0));
        // A single undo must restore the line break and the mark together, so both belong to one
        // record.
        view.undo();
        EXPECT_EQ(documentText(), u"a\n\u0301b");
        view.redo();
        EXPECT_EQ(documentText(), u"ab");
    }
}

}  // namespace
