// Characters of several units stay whole through caret steps and removals.
#include <string>

#include "DocumentSupport.h"
#include "document/CaretSteps.h"

namespace {

TEST(CaretSteps, StepOverWholeCharactersAndLineBreaks) {
    Document doc;
    loadText(doc, u"a😀e\u0301\u0302漢\n\u0301b\n");
    const TextPosition stops[] = {P(0, 0), P(0, 1), P(0, 3), P(0, 6), P(0, 7), P(1, 0), P(1, 1), P(1, 2), P(2, 0)};
    for (size_t i = 0; i + 1 < std::size(stops); ++i) {
        EXPECT_EQ(nextCaretStop(doc, stops[i]), stops[i + 1]) << stops[i];
        EXPECT_EQ(previousCaretStop(doc, stops[i + 1]), stops[i]) << stops[i + 1];
    }
    EXPECT_EQ(nextCaretStop(doc, P(2, 0)), P(2, 0));      // the end stays
    EXPECT_EQ(previousCaretStop(doc, P(0, 0)), P(0, 0));  // and the start
    EXPECT_TRUE(insideCharacter(doc, P(0, 2)));   // between the halves of the pair
    EXPECT_TRUE(insideCharacter(doc, P(0, 4)));   // between e and its mark
    EXPECT_FALSE(insideCharacter(doc, P(0, 3)));
    EXPECT_FALSE(insideCharacter(doc, P(1, 1)));  // a mark that starts a line is a character of its own
}

// A character with more marks than the window the steps read through.
TEST(CaretSteps, ManyMarksAreOneCharacter) {
    Document doc;
    const std::u16string marks(300, u'\u0301');
    std::u16string text = u"xe";
    text.append(marks).append(u"y");
    loadText(doc, text);
    EXPECT_EQ(nextCaretStop(doc, P(0, 1)), P(0, 302));
    EXPECT_EQ(previousCaretStop(doc, P(0, 302)), P(0, 1));
    EXPECT_TRUE(insideCharacter(doc, P(0, 200)));
}

// What BackSpace and Delete take, each undone to the text before and redone.
TEST(CaretSteps, DeletionsTakeWholeCharacters) {
    struct Case {
        const char* name;
        std::u16string doc;
        TextPosition caret;
        bool backward;
        std::u16string after;
        TextPosition caretAfter;
        bool widened;
    } cases[] = {
        {"BackSpace a pair", u"a😀b", P(0, 3), true, u"ab", P(0, 1), false},
        {"Delete a pair", u"a😀b", P(0, 1), false, u"ab", P(0, 1), false},
        {"BackSpace after a mark takes its base", u"ae\u0301", P(0, 3), true, u"a", P(0, 1), false},
        {"Delete before a mark takes the mark", u"e\u0301a", P(0, 0), false, u"a", P(0, 0), false},
        {"Delete between the halves of a lone pair takes the low one too", u"\xD83D" u"a\xDE00" u"b", P(0, 1), false,
         u"\xD83D" u"b", P(0, 1), true},
        {"Delete joining lines", u"ab\ncd", P(0, 2), false, u"abcd", P(0, 2), false},
        {"BackSpace joining lines", u"ab\ncd", P(1, 0), true, u"abcd", P(0, 2), false},
        {"a joined line's leading mark goes with the break (Delete)", u"a\n\u0301b", P(0, 1), false, u"ab", P(0, 1), true},
        {"a joined line's leading mark goes with the break (BackSpace)", u"a\n\u0301b", P(1, 0), true, u"ab", P(0, 1), true},
        {"BackSpace at the start", u"ab", P(0, 0), true, u"ab", P(0, 0), false},
        {"Delete at the end", u"ab\ncd", P(1, 2), false, u"ab\ncd", P(1, 2), false},
    };
    for (const auto& c : cases) {
        Document doc;
        loadText(doc, c.doc);
        bool widened = false;
        const TextSpan span = deletionAt(doc, c.caret, c.backward, &widened);
        EXPECT_EQ(widened, c.widened) << c.name;
        const TextPosition caret = span.empty() ? c.caret : doc.remove(span.from, span.to);
        EXPECT_EQ(allText(doc), c.after) << c.name;
        EXPECT_EQ(caret, c.caretAfter) << c.name;
        TextPosition a, b;
        if (doc.undo(a, b)) {
            EXPECT_EQ(allText(doc), c.doc) << c.name;
            doc.redo(a, b);
            EXPECT_EQ(allText(doc), c.after) << c.name;
        }
    }
}

TEST(CaretSteps, RemovalsDoNotJoinWhatFollowsToWhatPrecedes) {
    Document doc;
    loadText(doc, u"ab\u0301c\nx\u0302\u0303y");
    // Removing b leaves its mark: the mark goes too.
    EXPECT_EQ(removalEnd(doc, P(0, 1), P(0, 2)), P(0, 3));
    // Across lines, the marks that start the rest.
    EXPECT_EQ(removalEnd(doc, P(0, 1), P(1, 1)), P(1, 3));
    EXPECT_EQ(removalEnd(doc, P(0, 0), P(1, 1)), P(1, 1));  // nothing before: nothing to join
    EXPECT_EQ(removalEnd(doc, P(0, 2), P(0, 4)), P(0, 4));
}

}  // namespace
