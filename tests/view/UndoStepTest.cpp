#include "ViewFixture.h"

namespace {

class UndoStepTest : public ViewTest {
protected:
    // Plays a script: '|' a second's pause, '<' Backspace, '>' Delete, '{' the Left key, '~' a
    // commit of 漢字 from the input method, 'S' the text saved; anything else is typed.
    void play(const std::u16string& script) {
        for (char16_t c : script) {
            switch (c) {
                case u'|': pause(); break;
                case u'<': key(VK_BACK); break;
                case u'>': key(VK_DELETE); break;
                case u'{': key(VK_LEFT); break;
                case u'~': view.insertStep(u"漢字", 2); break;
                case u'S': view.markClean(); break;
                default: typeChar(c); break;
            }
        }
    }
};

// The text after each undo, until nothing is left to undo.
TEST_F(UndoStepTest, StepsAPersonMakes) {
    struct Case {
        const char* what;
        std::u16string doc;
        int caret;  // column on the last line
        std::u16string script;
        std::vector<std::u16string> undone;
    } cases[] = {
        {"a typed word", u"", 0, u"hello", {u""}},
        {"a pause ends the step", u"", 0, u"ab|cd", {u"ab", u""}},
        {"a blank after a word ends it", u"", 0, u"hello world", {u"hello", u""}},
        {"punctuation after a word ends it", u"", 0, u"ab,cd", {u"ab", u""}},
        {"a line break ends it", u"", 0, u"ab\rcd", {u"ab\n", u"ab", u""}},
        {"a caret moved otherwise ends it", u"", 0, u"ab{cd", {u"ab", u""}},
        {"a Backspace run", u"abcdef", 6, u"<<<", {u"abcdef"}},
        {"Backspace from a word into blanks", u"ab cd", 5, u"<<<", {u"ab ", u"ab cd"}},
        {"Backspace joining a line", u"ab\ncd", 0, u"<<", {u"abcd", u"ab\ncd"}},
        {"a Delete run", u"abcd", 0, u">>", {u"abcd"}},
        {"Backspace after typing is a step of its own", u"", 0, u"abc<", {u"abc", u""}},
        {"Backspace with a pause", u"abc", 3, u"<|<", {u"ab", u"abc"}},
        {"a commit is one step, typing after it another", u"", 0, u"~a", {u"漢字", u""}},
        {"saving ends the step", u"", 0, u"abScd", {u"ab", u""}},
    };
    for (const auto& c : cases) {
        std::initializer_list<std::u16string> one = {c.doc};
        if (c.doc.find(u'\n') != std::u16string::npos) {
            load({c.doc.substr(0, c.doc.find(u'\n')), c.doc.substr(c.doc.find(u'\n') + 1)});
        } else {
            load(one);
        }
        place(c.caret, view.lineCount - 1, c.caret, view.lineCount - 1);
        play(c.script);
        std::vector<std::u16string> undone;
        while (view.undoHead && undone.size() < 10) {
            view.undo();
            undone.push_back(documentText());
        }
        EXPECT_EQ(undone, c.undone) << c.what;
        // Redo brings every step back.
        while (view.redoHead) view.redo();
        EXPECT_EQ(undoDepth(), static_cast<int>(c.undone.size())) << c.what;
    }
}

// Undo and redo tell the owner when they come back to the text last loaded or saved.
TEST_F(UndoStepTest, CleanState) {
    load({u"ab"});
    EXPECT_TRUE(view.isClean());
    typeText(u"xy");
    EXPECT_FALSE(view.isClean());
    cleanCount = 0;
    view.undo();
    EXPECT_TRUE(view.isClean());
    EXPECT_EQ(cleanCount, 1);
    view.redo();
    EXPECT_FALSE(view.isClean());
    EXPECT_EQ(cleanCount, 1);
    // Saved with the typing in: undoing it leaves the saved text, redoing comes back to it.
    view.markClean();
    view.undo();
    EXPECT_FALSE(view.isClean());
    view.redo();
    EXPECT_TRUE(view.isClean());
    EXPECT_EQ(cleanCount, 2);
    // A new edit after an undo past the saved text makes it unreachable.
    view.undo();
    pause();
    typeChar(u'z');
    view.undo();
    EXPECT_FALSE(view.isClean());
    EXPECT_EQ(documentText(), u"ab");
    EXPECT_EQ(redoDepth(), 1);
}

}  // namespace
