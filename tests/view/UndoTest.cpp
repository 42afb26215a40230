#include "ViewFixture.h"

namespace {

class UndoTest : public ViewTest {};

TEST_F(UndoTest, PushUndo) {
    load({u""});
    view.pushUndo(nullptr);
    EXPECT_EQ(undoDepth(), 0);
    for (int i = 0; i < 3; ++i) view.pushUndo(new EditRecord);
    // Move all three to the redo stack; a null push leaves them, a real one destroys them.
    for (int i = 0; i < 3; ++i) {
        EditRecord* r = view.undoHead;
        view.undoHead = r->next;
        r->next = view.redoHead;
        view.redoHead = r;
    }
    view.pushUndo(nullptr);
    EXPECT_EQ(redoDepth(), 3);
    EditRecord* fresh = new EditRecord;
    view.pushUndo(fresh);
    EXPECT_EQ(redoDepth(), 0);
    EXPECT_EQ(view.undoHead, fresh);
    EXPECT_EQ(undoDepth(), 1);
}

// Each script of actions, then a sequence of undo (u) and redo (r) steps with the text and caret
// expected after each step.
struct Step { char op; std::u16string text; TextPos caret; int undo, redo; };

TEST_F(UndoTest, Sequences) {
    struct Case {
        const char* name;
        std::initializer_list<std::u16string> doc;
        void (*act)(UndoTest&);
        std::vector<Step> steps;
    } cases[] = {
        {"typing a second apart", {u""}, [](UndoTest& t) { t.typeSteps(u"ab"); },
         {{'u', u"a", P(1, 0), 1, 1}, {'u', u"", P(0, 0), 0, 2}, {'r', u"a", P(1, 0), 1, 1}, {'r', u"ab", P(2, 0), 2, 0}}},
        {"typing over a selection", {u"hello"}, [](UndoTest& t) { t.select(P(1, 0), P(4, 0)); t.typeChar(u'X'); },
         {{'u', u"ho", P(1, 0), 1, 1}, {'u', u"hello", P(4, 0), 0, 2}, {'r', u"ho", P(1, 0), 1, 1}, {'r', u"hXo", P(2, 0), 2, 0}}},
        {"backspace", {u"abc"}, [](UndoTest& t) { t.place(2, 0, 2, 0); t.key(VK_BACK); },
         {{'u', u"abc", P(2, 0), 0, 1}, {'r', u"ac", P(1, 0), 1, 0}}},
        {"delete", {u"abc"}, [](UndoTest& t) { t.place(1, 0, 1, 0); t.key(VK_DELETE); },
         {{'u', u"abc", P(2, 0), 0, 1}}},
        {"delete joining lines", {u"ab", u"cd"}, [](UndoTest& t) { t.place(2, 0, 2, 0); t.key(VK_DELETE); },
         {{'u', u"ab\ncd", P(0, 1), 0, 1}, {'r', u"abcd", P(2, 0), 1, 0}}},
        {"pasting lines", {u"xy"},
         [](UndoTest& t) { t.place(1, 0, 1, 0); t.view.pushUndo(t.view.insertText(u"1\r\n2\r\n3", 7)); },
         {{'u', u"xy", P(1, 0), 0, 1}, {'r', u"x1\n2\n3y", P(1, 2), 1, 0}, {'u', u"xy", P(1, 0), 0, 1}}},
        {"an empty paste", {u"xy"},
         [](UndoTest& t) { t.place(1, 0, 1, 0); t.view.pushUndo(t.view.insertText(u"", 0)); t.place(2, 0, 2, 0); },
         {{'u', u"xy", P(1, 0), 0, 0}}},
        {"a multi-line deletion", {u"ab", u"cd", u"ef"}, [](UndoTest& t) { t.select(P(1, 0), P(1, 2)); t.view.clear(); },
         {{'u', u"ab\ncd\nef", P(1, 2), 0, 1}, {'r', u"af", P(1, 0), 1, 0}}},
        {"nothing to undo", {u"ab"}, [](UndoTest&) {}, {{'u', u"ab", P(0, 0), 0, 0}, {'r', u"ab", P(0, 0), 0, 0}}},
    };
    for (const auto& c : cases) {
        load(c.doc);
        c.act(*this);
        int n = 0;
        for (const auto& s : c.steps) {
            ++n;
            if (s.op == 'u') view.undo(); else view.redo();
            EXPECT_EQ(documentText(), s.text) << c.name << " step " << n;
            EXPECT_EQ(view.caretPos, s.caret) << c.name << " step " << n;
            EXPECT_EQ(view.anchorPos, view.caretPos) << c.name << " step " << n;
            EXPECT_EQ(undoDepth(), s.undo) << c.name << " step " << n;
            EXPECT_EQ(redoDepth(), s.redo) << c.name << " step " << n;
        }
    }
}

TEST_F(UndoTest, NewEditEmptiesRedo) {
    load({u""});
    typeSteps(u"abc");
    view.undo();
    view.undo();
    EXPECT_EQ(redoDepth(), 2);
    typeChar(u'z');
    EXPECT_EQ(redoDepth(), 0);
    messages.clear();
    view.redo();
    EXPECT_EQ(documentText(), u"az");
    EXPECT_TRUE(messages.empty());
    // A Delete that changes nothing leaves the redo stack alone.
    view.undo();
    EXPECT_EQ(redoDepth(), 1);
    key(VK_END);
    key(VK_DELETE);
    EXPECT_EQ(redoDepth(), 1);
}

TEST_F(UndoTest, Messages) {
    load({u"ab"});
    typeChar(u'x');
    messages.clear();
    view.undo();  // to the record's start, select the insertion, delete it
    EXPECT_EQ(takeCodes(), (std::vector<UINT>{UM_CARETMOVED, UM_CARETMOVED, UM_CARETMOVED, UM_MODIFIED}));
    view.redo();  // to the start, put the text back
    EXPECT_EQ(takeCodes(), (std::vector<UINT>{UM_CARETMOVED, UM_CARETMOVED, UM_MODIFIED}));
}

TEST_F(UndoTest, ResetEmptiesBothStacks) {
    load({u""});
    typeText(u"abc");
    view.undo();
    view.reset();
    EXPECT_EQ(undoDepth(), 0);
    EXPECT_EQ(redoDepth(), 0);
}

}  // namespace

namespace {

class UndoShortageTest : public ViewTest {};

TEST_F(UndoShortageTest, RecordThatCannotBeAppliedStaysOnItsStack) {
    // Two records: the join of "ab" and "cd" (a deletion), then the typed x (an insertion).
    // One step runs short of memory at each of its allocations in turn; whatever fails leaves the
    // text and both stacks as they were, and the remaining steps still lead back to the original
    // document and forward again.
    struct Case { const char* name; int failingStep; } cases[] = {
        {"undo of the insertion", 0},
        {"undo of the deletion", 1},
        {"redo of the deletion", 2},
        {"redo of the insertion", 3},
    };
    const char ops[] = {'u', 'u', 'r', 'r'};
    const std::u16string after[] = {u"abcd", u"ab\ncd", u"abcd", u"abxcd"};
    for (const auto& c : cases) {
        bool sawFailure = false;
        for (int skip = 0; skip < 6; ++skip) {
            load({u"ab", u"cd"});
            place(2, 0, 2, 0);
            key(VK_DELETE);
            typeChar(u'x');
            ASSERT_EQ(documentText(), u"abxcd");
            std::u16string before = documentText();
            for (int step = 0; step < 4; ++step) {
                const int undo = undoDepth(), redo = redoDepth();
                if (step == c.failingStep) setAllocFailure(skip, 1);
                if (ops[step] == 'u') view.undo(); else view.redo();
                setAllocFailure(0, 0);
                if (documentText() == before && step == c.failingStep) {
                    sawFailure = true;
                    EXPECT_EQ(undoDepth(), undo) << c.name << " skip " << skip;
                    EXPECT_EQ(redoDepth(), redo) << c.name << " skip " << skip;
                    // Try the same step again with memory to spare.
                    if (ops[step] == 'u') view.undo(); else view.redo();
                }
                EXPECT_EQ(documentText(), after[step]) << c.name << " skip " << skip << " step " << step;
                EXPECT_EQ(view.busy, 0);
                before = documentText();
            }
            EXPECT_EQ(undoDepth(), 2) << c.name << " skip " << skip;
            EXPECT_EQ(redoDepth(), 0) << c.name << " skip " << skip;
        }
        EXPECT_TRUE(sawFailure) << c.name;
    }
}

}  // namespace
