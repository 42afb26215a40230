// The undo history of a Document: steps, runs of typing and deleting, groups, the clean state.
#include <functional>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "document/CaretSteps.h"

namespace {

class UndoTest : public ::testing::Test {
public:
    Document doc;
    TextPosition caret;

    void SetUp() override { doc.setClock(TestClock::read); }

    void load(const std::u16string& text) { loadText(doc, text); }
    // A typed character at the caret, as the editor types one: part of a run.
    void type(char16_t c) { caret = doc.insertRun(caret, std::u16string(1, c)); }
    void typeSteps(const std::u16string& text) {
        for (char16_t c : text) {
            type(c);
            TestClock::pause();
        }
    }
    void backspace() {
        const TextSpan s = deletionAt(doc, caret, true);
        if (!s.empty()) caret = doc.removeRun(s.from, s.to, Document::Run::Backspace);
    }
    void del() {
        const TextSpan s = deletionAt(doc, caret, false);
        if (!s.empty()) caret = doc.removeRun(s.from, s.to, Document::Run::Delete);
    }
    bool undo() {
        TextPosition from, to;
        const bool did = doc.undo(from, to);
        if (did) caret = to;
        return did;
    }
    bool redo() {
        TextPosition from, to;
        const bool did = doc.redo(from, to);
        if (did) caret = to;
        return did;
    }
    int depth() {
        // Counts the steps by undoing them all and redoing them again.
        int n = 0;
        TextPosition a, b;
        while (doc.undo(a, b)) ++n;
        for (int i = 0; i < n; ++i) doc.redo(a, b);
        return n;
    }
};

// Each script of actions, then undo (u) and redo (r) with the text and the caret (the end of the
// span the step left) expected after each.
TEST_F(UndoTest, Sequences) {
    struct Step { char op; std::u16string text; TextPosition caret; bool canUndo, canRedo; };
    struct Case {
        const char* name;
        std::u16string doc;
        std::function<void(UndoTest&)> act;
        std::vector<Step> steps;
    } cases[] = {
        {"typing a second apart", u"", [](UndoTest& t) { t.typeSteps(u"ab"); },
         {{'u', u"a", P(0, 1), true, true}, {'u', u"", P(0, 0), false, true}, {'r', u"a", P(0, 1), true, true},
          {'r', u"ab", P(0, 2), true, false}}},
        {"typing over a selection: the removal, then the typing", u"hello",
         [](UndoTest& t) { t.caret = t.doc.remove(P(0, 1), P(0, 4)); t.type(u'X'); },
         {{'u', u"ho", P(0, 1), true, true}, {'u', u"hello", P(0, 4), false, true}, {'r', u"ho", P(0, 1), true, true},
          {'r', u"hXo", P(0, 2), true, false}}},
        {"backspace", u"abc", [](UndoTest& t) { t.caret = P(0, 2); t.backspace(); },
         {{'u', u"abc", P(0, 2), false, true}, {'r', u"ac", P(0, 1), true, false}}},
        {"delete", u"abc", [](UndoTest& t) { t.caret = P(0, 1); t.del(); }, {{'u', u"abc", P(0, 2), false, true}}},
        {"delete joining lines", u"ab\ncd", [](UndoTest& t) { t.caret = P(0, 2); t.del(); },
         {{'u', u"ab\ncd", P(1, 0), false, true}, {'r', u"abcd", P(0, 2), true, false}}},
        {"pasting lines", u"xy", [](UndoTest& t) { t.doc.insert(P(0, 1), u"1\n2\n3"); },
         {{'u', u"xy", P(0, 1), false, true}, {'r', u"x1\n2\n3y", P(2, 1), true, false}, {'u', u"xy", P(0, 1), false, true}}},
        {"a multi-line deletion", u"ab\ncd\nef", [](UndoTest& t) { t.doc.remove(P(0, 1), P(2, 1)); },
         {{'u', u"ab\ncd\nef", P(2, 1), false, true}, {'r', u"af", P(0, 1), true, false}}},
        {"a group undone newest record first", u"abc",
         [](UndoTest& t) {
             t.doc.beginStep();
             t.doc.insert(P(0, 3), u"\nd");
             t.doc.remove(P(0, 0), P(0, 1));
             t.doc.endStep();
         },
         {{'u', u"abc", P(0, 3), false, true}, {'r', u"bc\nd", P(0, 0), true, false}}},
        {"nothing to undo", u"ab", [](UndoTest&) {}, {{'u', u"ab", P(0, 0), false, false}, {'r', u"ab", P(0, 0), false, false}}},
    };
    for (const auto& c : cases) {
        load(c.doc);
        caret = P(0, 0);
        TestClock::pause();
        c.act(*this);
        int n = 0;
        for (const auto& s : c.steps) {
            ++n;
            if (s.op == 'u') undo(); else redo();
            EXPECT_EQ(allText(doc), s.text) << c.name << " step " << n;
            EXPECT_EQ(caret, s.caret) << c.name << " step " << n;
            EXPECT_EQ(doc.canUndo(), s.canUndo) << c.name << " step " << n;
            EXPECT_EQ(doc.canRedo(), s.canRedo) << c.name << " step " << n;
        }
    }
}

TEST_F(UndoTest, ANewEditEmptiesRedo) {
    load(u"");
    typeSteps(u"abc");
    undo();
    undo();
    EXPECT_TRUE(doc.canRedo());
    type(u'z');
    EXPECT_FALSE(doc.canRedo());
    EXPECT_FALSE(redo());
    EXPECT_EQ(allText(doc), u"az");
    // A Delete at the end changes nothing and leaves the redo stack alone.
    undo();
    caret = doc.end();
    del();
    EXPECT_TRUE(doc.canRedo());
    // So does an edit of nothing.
    doc.insert(P(0, 0), u"");
    EXPECT_TRUE(doc.canRedo());
}

// The text after each undo, until nothing is left to undo.
TEST_F(UndoTest, StepsAPersonMakes) {
    // '|' a second's pause, '<' BackSpace, '>' Delete, '{' the caret moved by the Left key, '~' a
    // commit of 漢字 from the input method, 'S' the text saved; anything else is typed.
    auto play = [this](const std::u16string& script) {
        for (char16_t c : script) {
            switch (c) {
                case u'|': TestClock::pause(); break;
                case u'<': backspace(); break;
                case u'>': del(); break;
                case u'{': caret = previousCaretStop(doc, caret); doc.breakRun(); break;
                case u'~': caret = doc.insert(caret, u"漢字"); break;
                case u'S': doc.markClean(); break;
                case u'\r': type(u'\n'); break;
                default: type(c); break;
            }
        }
    };
    struct Case {
        const char* what;
        std::u16string doc;
        TextPosition caret;
        std::u16string script;
        std::vector<std::u16string> undone;
    } cases[] = {
        {"a typed word", u"", P(0, 0), u"hello", {u""}},
        {"a pause ends the step", u"", P(0, 0), u"ab|cd", {u"ab", u""}},
        {"a blank after a word ends it", u"", P(0, 0), u"hello world", {u"hello", u""}},
        {"punctuation after a word ends it", u"", P(0, 0), u"ab,cd", {u"ab", u""}},
        {"blanks and punctuation run on after a blank", u"", P(0, 0), u"a  ,;b", {u"a", u""}},
        {"a line break ends it", u"", P(0, 0), u"ab\rcd", {u"ab\n", u"ab", u""}},
        {"a caret moved otherwise ends it", u"", P(0, 0), u"ab{cd", {u"ab", u""}},
        {"a Backspace run", u"abcdef", P(0, 6), u"<<<", {u"abcdef"}},
        {"Backspace from a word into blanks", u"ab cd", P(0, 5), u"<<<", {u"ab ", u"ab cd"}},
        {"Backspace joining a line", u"ab\ncd", P(1, 0), u"<<", {u"abcd", u"ab\ncd"}},
        {"a Delete run", u"abcd", P(0, 0), u">>", {u"abcd"}},
        {"Delete after Backspace is a step of its own", u"abcd", P(0, 2), u"<>", {u"acd", u"abcd"}},
        {"Backspace after typing is a step of its own", u"", P(0, 0), u"abc<", {u"abc", u""}},
        {"Backspace with a pause", u"abc", P(0, 3), u"<|<", {u"ab", u"abc"}},
        {"a commit is one step, typing after it another", u"", P(0, 0), u"~a", {u"漢字", u""}},
        {"typing after a commit does not join it", u"", P(0, 0), u"a~", {u"a", u""}},
        {"saving ends the step", u"", P(0, 0), u"abScd", {u"ab", u""}},
        {"a pair typed in halves is one run", u"", P(0, 0), u"a\xD83D\xDE00", {u""}},
    };
    for (const auto& c : cases) {
        load(c.doc);
        caret = c.caret;
        TestClock::pause();
        play(c.script);
        std::vector<std::u16string> undone;
        while (undone.size() < 10 && undo()) undone.push_back(allText(doc));
        EXPECT_EQ(undone, c.undone) << c.what;
        // Redo brings every step back.
        int redone = 0;
        while (redo()) ++redone;
        EXPECT_EQ(redone, static_cast<int>(c.undone.size())) << c.what;
    }
}

TEST_F(UndoTest, NestedStepsAreOne) {
    load(u"abc");
    doc.beginStep();
    doc.insert(P(0, 0), u"1");
    doc.beginStep();
    doc.insert(P(0, 0), u"2");
    doc.endStep();
    TextPosition a, b;
    EXPECT_FALSE(doc.undo(a, b));  // not while a step is open
    doc.remove(P(0, 4), P(0, 5));
    doc.endStep();
    doc.endStep();  // one too many: nothing
    EXPECT_EQ(allText(doc), u"21ab");
    EXPECT_EQ(depth(), 1);
    undo();
    EXPECT_EQ(allText(doc), u"abc");
    // An empty step is none.
    doc.beginStep();
    doc.endStep();
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(UndoTest, TypingDoesNotJoinAStepInsideAGroup) {
    load(u"");
    doc.beginStep();
    type(u'a');
    type(u'b');
    doc.endStep();
    type(u'c');
    undo();
    EXPECT_EQ(allText(doc), u"ab");
    undo();
    EXPECT_EQ(allText(doc), u"");
}

// Undo and redo tell the listeners when they come back to the text last loaded or saved.
TEST_F(UndoTest, CleanState) {
    load(u"ab");
    ChangeLog log;
    doc.addListener(&log);
    caret = P(0, 2);
    EXPECT_TRUE(doc.isClean());
    type(u'x');
    type(u'y');
    EXPECT_FALSE(doc.isClean());
    undo();
    EXPECT_TRUE(doc.isClean());
    redo();
    EXPECT_FALSE(doc.isClean());
    EXPECT_EQ(log.cleans, (std::vector<bool>{false, true, false}));
    // Saved with the typing in: undoing it leaves the saved text, redoing comes back to it.
    doc.markClean();
    undo();
    EXPECT_FALSE(doc.isClean());
    redo();
    EXPECT_TRUE(doc.isClean());
    EXPECT_EQ(log.cleans, (std::vector<bool>{false, true, false, true, false, true}));
    // Typing after saving does not join the saved step.
    type(u'z');
    undo();
    EXPECT_TRUE(doc.isClean());
    EXPECT_EQ(allText(doc), u"abxy");
    // A new edit after an undo past the saved text makes it unreachable.
    undo();
    TestClock::pause();
    type(u'w');
    undo();
    EXPECT_FALSE(doc.isClean());
    EXPECT_EQ(allText(doc), u"ab");
    EXPECT_TRUE(doc.canRedo());
    // Forgetting the history of an unsaved text leaves it unsaved.
    doc.clearHistory();
    EXPECT_FALSE(doc.isClean());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    doc.markClean();
    EXPECT_TRUE(doc.isClean());
}

TEST_F(UndoTest, ReplacedLinesAreOneStep) {
    load(u"ab\ncd\nef\ngh");
    doc.replaceLines({1, 3}, u"XYZ", {1, 2});
    EXPECT_EQ(allText(doc), u"ab\nX\nef\nYZ");
    TextPosition a, b;
    ASSERT_TRUE(doc.undo(a, b));
    EXPECT_EQ(allText(doc), u"ab\ncd\nef\ngh");
    EXPECT_EQ(a, P(1, 0));
    ASSERT_TRUE(doc.redo(a, b));
    EXPECT_EQ(allText(doc), u"ab\nX\nef\nYZ");
    EXPECT_FALSE(doc.canRedo());
    // What does not name lines of the text with their texts changes nothing.
    doc.replaceLines({1, 1}, u"ab", {1, 1});
    doc.replaceLines({2, 9}, u"ab", {1, 1});
    doc.replaceLines({0}, u"ab", {1});
    doc.replaceLines({0}, u"a\nb", {3});
    doc.replaceLines({0, 1}, u"ab", {2});
    EXPECT_EQ(allText(doc), u"ab\nX\nef\nYZ");
    ASSERT_TRUE(doc.undo(a, b));
    EXPECT_FALSE(doc.canUndo());
}

}  // namespace
