/*
 * Checks searching, replacing and jumping to a line in the view. A FindPattern carries the pattern
 * and its options, the view's selection says where a search starts, and a hit becomes the new
 * selection, which is how repeated calls step through a document. Results are read back from the
 * anchor, the caret, the document text and the undo depth. The last test builds a long document
 * and checks that the top row follows a caret that jumps far.
 */
#include "ViewFixture.h"

namespace {

class SearchTest : public ViewTest {};

TEST_F(SearchTest, FindNext) {
    struct Case {
        const char* name;
        std::initializer_list<std::u16string> doc;
        const char16_t* pattern;
        bool matchCase;
        TextPos anchor, caret;
        int found;
        TextPos anchorAfter, caretAfter;
    } cases[] = {
        {"same line", {u"xxabxx"}, u"ab", true, P(0, 0), P(0, 0), 1, P(2, 0), P(4, 0)},
        {"ignoring case", {u"xxABxx"}, u"ab", false, P(0, 0), P(0, 0), 1, P(2, 0), P(4, 0)},
        {"with case", {u"xxABxx"}, u"ab", true, P(0, 0), P(0, 0), 0, P(0, 0), P(0, 0)},
        {"after the selection", {u"aaaa"}, u"aa", true, P(0, 0), P(2, 0), 1, P(2, 0), P(4, 0)},
        {"from the later end", {u"abab"}, u"ab", true, P(2, 0), P(0, 0), 1, P(2, 0), P(4, 0)},
        {"a following line", {u"aaaa", u"xy", u"zaa"}, u"aa", true, P(2, 0), P(4, 0), 1, P(1, 2), P(3, 2)},
        {"cell columns", {u"漢字ab"}, u"ab", true, P(0, 0), P(0, 0), 1, P(4, 0), P(6, 0)},
        {"at the end of a line", {u"xab", u"q"}, u"ab", true, P(0, 0), P(0, 0), 1, P(1, 0), P(3, 0)},
        {"not across a break", {u"xa", u"b"}, u"ab", true, P(0, 0), P(0, 0), 0, P(0, 0), P(0, 0)},
        {"not before the start", {u"ab", u"x"}, u"ab", true, P(1, 0), P(1, 0), 0, P(1, 0), P(1, 0)},
        {"no pattern", {u"ab"}, nullptr, true, P(0, 0), P(0, 0), 0, P(0, 0), P(0, 0)},
        {"an empty pattern", {u"ab"}, u"", true, P(0, 0), P(1, 0), 0, P(0, 0), P(1, 0)},
    };
    for (const auto& c : cases) {
        load(c.doc);
        select(c.anchor, c.caret);
        FindPattern find;
        find.setPattern(c.pattern);
        find.matchCaseFlag() = c.matchCase;
        EXPECT_EQ(view.findNext(find), c.found) << c.name;
        EXPECT_EQ(view.anchorPos, c.anchorAfter) << c.name;
        EXPECT_EQ(view.caretPos, c.caretAfter) << c.name;
        // A hit sends exactly two UM_CARETMOVED notifications and a miss sends none.
        EXPECT_EQ(takeCodes(), c.found ? std::vector<UINT>(2, UM_CARETMOVED) : std::vector<UINT>{}) << c.name;
    }
}

TEST_F(SearchTest, StepsThroughMatchesThenGoesOn) {
    load({u"aaaa", u"b", u"aa"});
    FindPattern find;
    find.setPattern(u"aa");
    // Each search resumes at the end of the previous match, so matches do not overlap: "aaaa"
    // yields 0 to 2 and 2 to 4, but not 1 to 3.
    const TextPos expected[][2] = {{P(0, 0), P(2, 0)}, {P(2, 0), P(4, 0)}, {P(0, 2), P(2, 2)}};
    for (const auto& e : expected) {
        ASSERT_EQ(view.findNext(find), 1);
        EXPECT_EQ(view.anchorPos, e[0]);
        EXPECT_EQ(view.caretPos, e[1]);
    }
    // With no match left the call returns 0 and the last match stays selected.
    EXPECT_EQ(view.findNext(find), 0);
    EXPECT_EQ(view.anchorPos, P(0, 2));
    EXPECT_EQ(view.caretPos, P(2, 2));
}

}  // namespace

namespace {

class FindTest : public ViewTest {};

// find: forward and backward from the selection, round the document once, with the options.
TEST_F(FindTest, Find) {
    using R = TextView::FindResult;
    // A forward search starts from the later end of the selection and a backward one from the
    // earlier end. FindWrapped reports a match reached by going round, even if it is the one
    // already selected. FindNone means that nothing matched, while FindFailed means that the
    // expression was malformed or gave up; both leave the selection alone. Searching backward for
    // digits must select the whole of "123", not just its last digit.
    struct Case {
        const char* what;
        const char16_t* pattern;
        bool matchCase, wholeWord, regex, backward, wrap;
        TextPos anchor, caret;
        R result;
        TextPos anchorAfter, caretAfter;
    } cases[] = {
        {"forward on the line", u"ab", true, false, false, false, true, P(0, 0), P(0, 0), R::FindFound, P(2, 0), P(4, 0)},
        {"forward on a later line", u"漢字", true, false, false, false, true, P(0, 0), P(0, 0), R::FindFound, P(0, 2), P(4, 2)},
        {"round past the end", u"ab", true, false, false, false, true, P(6, 1), P(6, 1), R::FindWrapped, P(2, 0), P(4, 0)},
        {"not round without wrap", u"ab", true, false, false, false, false, P(6, 1), P(6, 1), R::FindNone, P(6, 1), P(6, 1)},
        {"backward before the selection", u"ab", true, false, false, true, true, P(4, 1), P(6, 1), R::FindFound, P(0, 1), P(2, 1)},
        {"backward to an earlier line", u"ab", true, false, false, true, true, P(0, 1), P(0, 1), R::FindFound, P(2, 0), P(4, 0)},
        {"backward round past the start", u"漢字", true, false, false, true, true, P(0, 0), P(0, 0), R::FindWrapped, P(0, 2), P(4, 2)},
        {"the only match, found again round", u"漢字", true, false, false, false, true, P(0, 2), P(4, 2), R::FindWrapped, P(0, 2), P(4, 2)},
        {"ignoring case", u"AB", false, false, false, false, true, P(0, 0), P(0, 0), R::FindFound, P(2, 0), P(4, 0)},
        {"with case nothing", u"AB", true, false, false, false, true, P(0, 0), P(0, 0), R::FindNone, P(0, 0), P(0, 0)},
        {"whole words only", u"ab", true, true, false, false, true, P(0, 0), P(0, 0), R::FindFound, P(0, 1), P(2, 1)},
        {"a whole Japanese word", u"漢字", true, true, false, false, true, P(0, 0), P(0, 0), R::FindFound, P(0, 2), P(4, 2)},
        {"a regular expression", u"a[b-c]+d?", true, false, true, false, true, P(0, 0), P(0, 0), R::FindFound, P(2, 0), P(4, 0)},
        {"a regular expression backward", u"\\d+", true, false, true, true, true, P(0, 2), P(0, 2), R::FindFound, P(3, 1), P(6, 1)},
        {"a regular expression ignoring case", u"XAB", false, false, true, false, true, P(0, 0), P(0, 0), R::FindFound, P(1, 0), P(4, 0)},
        {"empty matches are passed over", u"z*", true, false, true, false, true, P(0, 0), P(0, 0), R::FindNone, P(0, 0), P(0, 0)},
        {"a bad regular expression", u"a(b", true, false, true, false, true, P(1, 0), P(1, 0), R::FindFailed, P(1, 0), P(1, 0)},
        {"a catastrophic regular expression", u"(x+x+)+y", true, false, true, false, true, P(0, 0), P(0, 0), R::FindFailed, P(0, 0), P(0, 0)},
        {"no pattern", u"", true, false, false, false, true, P(1, 0), P(1, 0), R::FindNone, P(1, 0), P(1, 0)},
    };
    for (const auto& c : cases) {
        load({u"xxabxx", u"ab 123", u"漢字の" + std::u16string(40, u'x')});
        select(c.anchor, c.caret);
        FindPattern find;
        find.setPattern(c.pattern);
        find.matchCase = c.matchCase;
        find.wholeWord = c.wholeWord;
        find.regex = c.regex;
        EXPECT_EQ(view.find(find, c.backward, c.wrap), c.result) << c.what;
        EXPECT_EQ(view.anchorPos, c.anchorAfter) << c.what;
        EXPECT_EQ(view.caretPos, c.caretAfter) << c.what;
    }
}

TEST_F(FindTest, BadPatternsSayWhy) {
    // The offset tells where the expression stopped making sense: the missing parenthesis of "a(b"
    // is noticed at its end, 3, and the reversed range of "[z-a]" just after its last letter, 4.
    struct Case { const char16_t* pattern; FindPattern::Status status; int32_t offset; } cases[] = {
        {u"a(b", FindPattern::BadPattern, 3},
        {u"[z-a]", FindPattern::BadPattern, 4},
        {u"(x+x+)+y", FindPattern::TooComplex, 0},
        {u"", FindPattern::NoPattern, 0},
    };
    for (const auto& c : cases) {
        load({std::u16string(40, u'x')});
        FindPattern find;
        find.regex = 1;
        find.setPattern(c.pattern);
        // The status is set by the search itself, so it has to run before status and errorOffset
        // are read; the result it returns is not needed here.
        view.find(find, false, true);
        EXPECT_EQ(find.status(), c.status) << std::string(c.pattern, c.pattern + 3);
        if (c.status == FindPattern::BadPattern) {
            EXPECT_EQ(find.errorOffset(), c.offset);
        }
    }
}

// Replace all: every match, in the document or in the selection, as one undo step.
TEST_F(FindTest, ReplaceAll) {
    // The count is the number of replacements, 0 if nothing matches, and -1 if the replacement is
    // invalid, such as $5 for an expression without groups, in which case the text is untouched. A
    // backslash before the dollar makes it literal, so the result holds "$1" itself.
    struct Case {
        const char* what;
        const char16_t* pattern;
        bool regex, matchCase;
        const char16_t* with;
        bool inSelection;
        int64_t count;
        std::u16string text;
    } cases[] = {
        {"a word everywhere", u"ab", false, true, u"XY", false, 4, u"xXYx\nXY XY\nq\nXY"},
        {"ignoring case", u"AB", false, false, u"-", false, 4, u"x-x\n- -\nq\n-"},
        {"groups", u"(a)(b)", true, true, u"$2$1", false, 4, u"xbax\nba ba\nq\nba"},
        {"a literal dollar", u"ab", true, true, u"\\$1", false, 4, u"x$1x\n$1 $1\nq\n$1"},
        {"to nothing", u"ab", false, true, u"", false, 4, u"xx\n \nq\n"},
        {"in the selection", u"ab", false, true, u"Z", true, 2, u"xabx\nZ Z\nq\nab"},
        {"nothing to replace", u"zz", false, true, u"Z", false, 0, u"xabx\nab ab\nq\nab"},
        {"a bad group", u"ab", true, true, u"$5", false, -1, u"xabx\nab ab\nq\nab"},
    };
    for (const auto& c : cases) {
        load({u"xabx", u"ab ab", u"q", u"ab"});
        select(P(0, 1), P(5, 1));
        FindPattern find;
        find.setPattern(c.pattern);
        find.regex = c.regex;
        find.matchCase = c.matchCase;
        // Measuring the depth beforehand makes the check below relative: one more step however
        // many matches were replaced, and no step if nothing was.
        const int before = undoDepth();
        EXPECT_EQ(view.replaceAll(find, c.with, c.inSelection), c.count) << c.what;
        EXPECT_EQ(documentText(), c.text) << c.what;
        EXPECT_EQ(undoDepth(), before + (c.count > 0 ? 1 : 0)) << c.what;
        // Runs in the cases without a replacement too, where the text must simply stay as loaded.
        // Redo is tried only if there was a step to take back.
        view.undo();
        EXPECT_EQ(documentText(), u"xabx\nab ab\nq\nab") << c.what;
        if (c.count > 0) {
            view.redo();
            EXPECT_EQ(documentText(), c.text) << c.what;
        }
    }
}

TEST_F(FindTest, ReplaceOneAndFindTheNext) {
    load({u"ab ab", u"ab"});
    FindPattern find;
    find.setPattern(u"(a)b");
    find.regex = 1;
    // Not on a match: only finds.
    EXPECT_EQ(view.replaceAndFind(find, u"<$1>", true), TextView::FindFound);
    EXPECT_EQ(documentText(), u"ab ab\nab");
    // The first match is now selected, so this call replaces it and moves on. "<a>" is one cell
    // longer than "ab", which puts the next match at 4 to 6 instead of 3 to 5.
    EXPECT_EQ(view.replaceAndFind(find, u"<$1>", true), TextView::FindFound);
    EXPECT_EQ(documentText(), u"<a> ab\nab");
    EXPECT_EQ(view.anchorPos, P(4, 0));
    EXPECT_EQ(view.caretPos, P(6, 0));
    EXPECT_EQ(undoDepth(), 1);
    EXPECT_EQ(view.replaceAndFind(find, u"<$1>", true), TextView::FindFound);
    // Replaces the last match and then finds nothing, because the inserted "<a>" does not match
    // the expression again. FindNone therefore describes the search for a next match, not the
    // replacement.
    EXPECT_EQ(view.replaceAndFind(find, u"<$1>", true), TextView::FindNone);
    EXPECT_EQ(documentText(), u"<a> <a>\n<a>");
    // Three of the four calls replaced something, and each replacement is an undo step of its own.
    EXPECT_EQ(undoDepth(), 3);
}

TEST_F(FindTest, GoToLine) {
    load({u"a", u"bb", u"cc"});
    // Numbers count from 1 while caret lines count from 0, so 2 leads to line index 1. Numbers out
    // of range are held to the nearest end: 99 goes to the last line, 0 and -5 to the first.
    struct Case { int64_t number; TextPos caret; } cases[] = {{2, P(0, 1)}, {1, P(0, 0)}, {3, P(0, 2)}, {99, P(0, 2)}, {0, P(0, 0)}, {-5, P(0, 0)}};
    for (const auto& c : cases) {
        // Starting in column 1 shows that the jump also resets the column to 0, even for number 2,
        // whose line the caret is already on.
        place(1, 1, 1, 1);
        view.goToLine(c.number);
        EXPECT_EQ(view.caretPos, c.caret) << c.number;
        // The anchor goes along with the caret, so no selection is left.
        EXPECT_EQ(view.anchorPos, c.caret) << c.number;
    }
}

}  // namespace

namespace {

class FarMoveTest : public ViewTest {};

// A caret sent far from the rows shown leaves the top row where scrolling line by line would have.
TEST_F(FarMoveTest, TopRowFollowsAFarCaret) {
    std::vector<std::u16string> lines(300, u"line");
    lines[5] = u"target";
    view.reset();
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    for (const auto& text : lines) {
        TextLine* line = TextLine::create();
        line->insertChars(0, text.data(), static_cast<int32_t>(text.size()), view.tabWidth());
        if (last) last->linkAfter(line); else first = line;
        last = line;
    }
    view.attachLines(first);
    FindPattern find;
    find.setPattern(u"target");
    struct Step { const char* what; int kind; int64_t number; int32_t caretLine, scrollLine; } steps[] = {
        {"go to line 250", 0, 250, 249, 240},
        {"find round to line 6", 1, 0, 5, 5},
        {"Ctrl+End", 2, 0, 299, 290},
        {"go to line 1", 0, 1, 0, 0},
    };
    for (const auto& s : steps) {
        if (s.kind == 0) view.goToLine(s.number);
        if (s.kind == 1) {
            EXPECT_EQ(view.find(find, false, true), TextView::FindWrapped) << s.what;
        }
        if (s.kind == 2) key(VK_END, false, true);
        EXPECT_EQ(view.caretPos.line, s.caretLine) << s.what;
        EXPECT_EQ(view.scrollLine, s.scrollLine) << s.what;
        // Follows the links from the first line to the expected index, so a wrong topLine shows up
        // even if scrollLine is right.
        TextLine* top = view.firstLine;
        for (int i = 0; i < s.scrollLine; ++i) top = top->next;
        EXPECT_EQ(view.topLine, top) << s.what;
    }
}

}  // namespace
