// Finding and replacing over a Document.
#include <string>

#include "DocumentSupport.h"
#include "document/Search.h"

namespace {

using R = SearchResult;

// Passes the positions on in the order given. Some cases put the later one first, as a selection
// made backward would.
TextSpan S(TextPosition from, TextPosition to) { return TextSpan{from, to}; }

// Plain searches forward without going round: from the selection's later end, line by line.
TEST(Search, FindNext) {
    struct Case {
        const char* name;
        std::u16string doc;
        // May be null, which has to behave as an empty pattern does: nothing is found.
        const char16_t* pattern;
        bool matchCase;
        // The search starts at the later end whichever way round the selection is: in "abab", the
        // selection from index 2 back to 0 finds the match at 2, not the one at 0.
        TextSpan selection;
        R result;
        TextSpan match;
    } cases[] = {
        {"same line", u"xxabxx", u"ab", true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"ignoring case", u"xxABxx", u"ab", false, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"ignoring case beyond Latin", u"xΣΑΣ", u"σας", false, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 1), P(0, 4))},
        {"with case", u"xxABxx", u"ab", true, S(P(0, 0), P(0, 0)), R::None, {}},
        {"after the selection", u"aaaa", u"aa", true, S(P(0, 0), P(0, 2)), R::Found, S(P(0, 2), P(0, 4))},
        {"from the later end", u"abab", u"ab", true, S(P(0, 2), P(0, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"a following line", u"aaaa\nxy\nzaa", u"aa", true, S(P(0, 2), P(0, 4)), R::Found, S(P(2, 1), P(2, 3))},
        {"unit indexes", u"漢字ab", u"ab", true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"not inside a pair", u"\U0001F600\U0001F600", u"\xDE00\xD83D", true, S(P(0, 0), P(0, 0)), R::None, {}},
        {"not ending inside a pair", u"x\U0001F600", u"x\xD83D", true, S(P(0, 0), P(0, 0)), R::None, {}},
        {"a lone half is found alone", u"\U0001F600\xD83Dx", u"\xD83D", true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 2), P(0, 3))},
        {"at the end of a line", u"xab\nq", u"ab", true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 1), P(0, 3))},
        {"not across a break", u"xa\nb", u"ab", true, S(P(0, 0), P(0, 0)), R::None, {}},
        {"not before the start", u"ab\nx", u"ab", true, S(P(0, 1), P(0, 1)), R::None, {}},
        {"no pattern", u"ab", nullptr, true, S(P(0, 0), P(0, 0)), R::None, {}},
        {"an empty pattern", u"ab", u"", true, S(P(0, 0), P(0, 1)), R::None, {}},
    };
    for (const auto& c : cases) {
        Document doc;
        loadText(doc, c.doc);
        FindPattern find;
        find.setPattern(c.pattern);
        // Set here through matchCaseFlag(), while the tests below assign matchCase directly.
        find.matchCaseFlag() = c.matchCase;
        TextSpan match;
        EXPECT_EQ(findMatch(doc, find, c.selection, false, false, match), c.result) << c.name;
        // Without a match the span is not looked at, so the table leaves it empty.
        if (c.result == R::Found) {
            EXPECT_EQ(match, c.match) << c.name;
        }
    }
}

TEST(Search, StepsThroughMatchesThenStops) {
    Document doc;
    loadText(doc, u"aaaa\nb\naa");
    FindPattern find;
    find.setPattern(u"aa");
    TextSpan at{};
    for (const TextSpan& e : {S(P(0, 0), P(0, 2)), S(P(0, 2), P(0, 4)), S(P(2, 0), P(2, 2))}) {
        // The last match is both the selection to start from and the place for the result. Each
        // search goes on from the end of the match before, so "aaaa" gives 0 to 2 and 2 to 4, but
        // not 1 to 3.
        ASSERT_EQ(findMatch(doc, find, at, false, false, at), R::Found);
        EXPECT_EQ(at, e);
    }
    // A separate span for the result, so that at still marks the last match when the same search
    // is made again with wrapping.
    TextSpan none = at;
    EXPECT_EQ(findMatch(doc, find, at, false, false, none), R::None);
    EXPECT_EQ(findMatch(doc, find, at, false, true, none), R::Wrapped);
    EXPECT_EQ(none, S(P(0, 0), P(0, 2)));
}

// Forward and backward from the selection, round the text once, with the options.
TEST(Search, Find) {
    struct Case {
        const char* what;
        const char16_t* pattern;
        bool matchCase, wholeWord, regex, backward, wrap;
        // With wrap on, the search may come back to the selection itself: when the only match is
        // selected, it is found again and reported as Wrapped, not None.
        TextSpan selection;
        R result;
        TextSpan match;
    } cases[] = {
        {"forward on the line", u"ab", true, false, false, false, true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"forward on a later line", u"漢字", true, false, false, false, true, S(P(0, 0), P(0, 0)), R::Found, S(P(2, 0), P(2, 2))},
        {"round past the end", u"ab", true, false, false, false, true, S(P(1, 6), P(1, 6)), R::Wrapped, S(P(0, 2), P(0, 4))},
        {"not round without wrap", u"ab", true, false, false, false, false, S(P(1, 6), P(1, 6)), R::None, {}},
        {"backward before the selection", u"ab", true, false, false, true, true, S(P(1, 4), P(1, 6)), R::Found, S(P(1, 0), P(1, 2))},
        {"backward to an earlier line", u"ab", true, false, false, true, true, S(P(1, 0), P(1, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"backward round past the start", u"漢字", true, false, false, true, true, S(P(0, 0), P(0, 0)), R::Wrapped, S(P(2, 0), P(2, 2))},
        {"the only match, found again round", u"漢字", true, false, false, false, true, S(P(2, 0), P(2, 2)), R::Wrapped, S(P(2, 0), P(2, 2))},
        {"ignoring case", u"AB", false, false, false, false, true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"with case nothing", u"AB", true, false, false, false, true, S(P(0, 0), P(0, 0)), R::None, {}},
        {"whole words only", u"ab", true, true, false, false, true, S(P(0, 0), P(0, 0)), R::Found, S(P(1, 0), P(1, 2))},
        {"a whole Japanese word", u"漢字", true, true, false, false, true, S(P(0, 0), P(0, 0)), R::Found, S(P(2, 0), P(2, 2))},
        {"a regular expression", u"a[b-c]+d?", true, false, true, false, true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 2), P(0, 4))},
        {"a regular expression backward", u"\\d+", true, false, true, true, true, S(P(2, 0), P(2, 0)), R::Found, S(P(1, 3), P(1, 6))},
        {"a regular expression ignoring case", u"XAB", false, false, true, false, true, S(P(0, 0), P(0, 0)), R::Found, S(P(0, 1), P(0, 4))},
        {"empty matches are passed over", u"z*", true, false, true, false, true, S(P(0, 0), P(0, 0)), R::None, {}},
        {"a bad regular expression", u"a(b", true, false, true, false, true, S(P(0, 1), P(0, 1)), R::Failed, {}},
        {"a catastrophic regular expression", u"(x+x+)+y", true, false, true, false, true, S(P(0, 0), P(0, 0)), R::Failed, {}},
        {"no pattern", u"", true, false, false, false, true, S(P(0, 1), P(0, 1)), R::None, {}},
    };
    for (const auto& c : cases) {
        Document doc;
        // All the cases share this text. The 40 x at its end have no y after them, so (x+x+)+y has
        // to try a vast number of ways to split them, and the search must give up with Failed
        // instead of running on.
        loadText(doc, u"xxabxx\nab 123\n漢字の" + std::u16string(40, u'x'));
        FindPattern find;
        find.setPattern(c.pattern);
        // The options are set after the pattern here, so they have to count as they stand when the
        // search is made.
        find.matchCase = c.matchCase;
        find.wholeWord = c.wholeWord;
        find.regex = c.regex;
        TextSpan match;
        EXPECT_EQ(findMatch(doc, find, c.selection, c.backward, c.wrap, match), c.result) << c.what;
        if (c.result == R::Found || c.result == R::Wrapped) {
            EXPECT_EQ(match, c.match) << c.what;
        }
    }
}

// A lone half of a pair is found where it stands alone, never inside a pair, plain or as a regular
// expression, and replace all leaves the pairs whole.
TEST(Search, MatchesNeverSplitAPair) {
    for (bool regex : {false, true}) {
        Document doc;
        // The units are a at 0, a pair at 1 and 2, the lone half at 3, b at 4 and a pair at 5 and
        // 6. The literal is split before the b, which would otherwise be read as another hex digit
        // of the escape.
        loadText(doc, u"a\U0001F600\xD83D" u"b\U0001F600");
        FindPattern find;
        find.setPattern(regex ? u"\\x{D83D}" : u"\xD83D");
        find.regex = regex;
        TextSpan match;
        ASSERT_EQ(findMatch(doc, find, {}, false, true, match), R::Found) << regex;
        EXPECT_EQ(match, S(P(0, 3), P(0, 4))) << regex;
        // The pair at 5 begins with the same unit but must not match, so the search goes round and
        // comes back to the lone half.
        EXPECT_EQ(findMatch(doc, find, match, false, true, match), R::Wrapped) << regex;
        // The unit stands in the text three times, but only the one outside a pair counts.
        EXPECT_EQ(replaceAll(doc, find, u"-", nullptr), 1) << regex;
        EXPECT_EQ(allText(doc), u"a\U0001F600-b\U0001F600") << regex;
    }
}

TEST(Search, BadPatternsSayWhy) {
    // The offset is compared only for BadPattern. For "a(b" it is 3, the end of the pattern, where
    // the bracket is still open; for "[z-a]" it is 4, just after the reversed range.
    struct Case { const char16_t* pattern; FindPattern::Status status; int32_t offset; } cases[] = {
        {u"a(b", FindPattern::BadPattern, 3},
        {u"[z-a]", FindPattern::BadPattern, 4},
        {u"(x+x+)+y", FindPattern::TooComplex, 0},
        {u"", FindPattern::NoPattern, 0},
    };
    for (const auto& c : cases) {
        Document doc;
        // A run of x without a y is what makes (x+x+)+y too complex; a shorter text might let it
        // finish.
        loadText(doc, std::u16string(40, u'x'));
        FindPattern find;
        // Set before the pattern here, and after it in the tests above: both orders have to work.
        find.regex = 1;
        find.setPattern(c.pattern);
        TextSpan match;
        // The search is made for the status it leaves in find, so its result is not used.
        findMatch(doc, find, {}, false, true, match);
        EXPECT_EQ(find.status(), c.status) << std::string(c.pattern, c.pattern + 3);
        if (c.status == FindPattern::BadPattern) {
            EXPECT_EQ(find.errorOffset(), c.offset);
        }
    }
}

// Every match, in the text or in a range, as one undo step.
TEST(Search, ReplaceAll) {
    // An empty span stands for the whole text in this table, and the loop turns it into a null
    // range. line1 covers all five units of "ab ab".
    const TextSpan whole{}, line1 = S(P(1, 0), P(1, 5));
    struct Case {
        const char* what;
        const char16_t* pattern;
        bool regex, matchCase;
        const char16_t* with;
        TextSpan range;  // empty: the whole text
        // The number of replacements. It is -1 when the replacement names a group the pattern does
        // not have, and then the text stays as it was.
        int64_t count;
        std::u16string text;
        // The range moves with the text inside it: "ab ab" turned into "Z Z" ends at 3, not 5.
        // When its one space becomes two line breaks, the range ends two lines further down, at
        // {3, 2}.
        TextSpan rangeAfter;
    } cases[] = {
        {"a word everywhere", u"ab", false, true, u"XY", whole, 4, u"xXYx\nXY XY\nq\nXY", {}},
        {"ignoring case", u"AB", false, false, u"-", whole, 4, u"x-x\n- -\nq\n-", {}},
        {"groups", u"(a)(b)", true, true, u"$2$1", whole, 4, u"xbax\nba ba\nq\nba", {}},
        {"a literal dollar", u"ab", true, true, u"\\$1", whole, 4, u"x$1x\n$1 $1\nq\n$1", {}},
        {"to nothing", u"ab", false, true, u"", whole, 4, u"xx\n \nq\n", {}},
        {"in a range", u"ab", false, true, u"Z", line1, 2, u"xabx\nZ Z\nq\nab", S(P(1, 0), P(1, 3))},
        {"in a range over lines", u"ab", false, true, u"<<>>", S(P(0, 1), P(1, 2)), 2, u"x<<>>x\n<<>> ab\nq\nab",
         S(P(0, 1), P(1, 4))},
        {"line breaks put in", u"b", false, true, u"\n", whole, 4, u"xa\nx\na\n a\n\nq\na\n", {}},
        {"line breaks put in a range", u" ", false, true, u"\n\n", line1, 1, u"xabx\nab\n\nab\nq\nab",
         S(P(1, 0), P(3, 2))},
        {"nothing to replace", u"zz", false, true, u"Z", whole, 0, u"xabx\nab ab\nq\nab", {}},
        {"a bad group", u"ab", true, true, u"$5", whole, -1, u"xabx\nab ab\nq\nab", {}},
    };
    for (const auto& c : cases) {
        Document doc;
        const std::u16string original = u"xabx\nab ab\nq\nab";
        loadText(doc, original);
        FindPattern find;
        find.setPattern(c.pattern);
        find.regex = c.regex;
        find.matchCase = c.matchCase;
        // A copy, because replaceAll writes the new range back through the pointer.
        TextSpan range = c.range;
        EXPECT_EQ(replaceAll(doc, find, c.with, c.range.empty() ? nullptr : &range), c.count) << c.what;
        EXPECT_EQ(allText(doc), c.text) << c.what;
        if (!c.range.empty()) {
            EXPECT_EQ(range, c.rangeAfter) << c.what;
        }
        // Neither a count of 0 nor a failure may leave a step in the history.
        EXPECT_EQ(doc.canUndo(), c.count > 0) << c.what;
        TextPosition a, b;
        doc.undo(a, b);
        // Holds for every case: where nothing was replaced, the undo has nothing to do and the
        // text is still the original.
        EXPECT_EQ(allText(doc), original) << c.what;
        EXPECT_FALSE(doc.canUndo()) << c.what;  // one step
        if (c.count > 0) {
            doc.redo(a, b);
            EXPECT_EQ(allText(doc), c.text) << c.what;
        }
    }
}

TEST(Search, ReplaceOneAndFindTheNext) {
    Document doc;
    loadText(doc, u"ab ab\nab");
    FindPattern find;
    find.setPattern(u"(a)b");
    find.regex = 1;
    // An empty selection at the start of the text, which is not a match itself. From here on each
    // call leaves the match it found as the selection for the next.
    TextSpan selection{};
    // Not on a match: only finds.
    EXPECT_EQ(replaceAndFind(doc, find, selection, u"<$1>", true, selection), R::Found);
    EXPECT_EQ(allText(doc), u"ab ab\nab");
    EXPECT_EQ(selection, S(P(0, 0), P(0, 2)));
    // The selection is a match now, so it is replaced before the search goes on. "<a>" is one unit
    // longer than "ab", which moves the next match from index 3 to 4.
    EXPECT_EQ(replaceAndFind(doc, find, selection, u"<$1>", true, selection), R::Found);
    EXPECT_EQ(allText(doc), u"<a> ab\nab");
    EXPECT_EQ(selection, S(P(0, 4), P(0, 6)));
    EXPECT_EQ(replaceAndFind(doc, find, selection, u"<$1>", true, selection), R::Found);
    // The last match is still replaced although the result is None, which speaks only of the
    // search afterwards. Wrapping finds nothing, since "<a>" does not match (a)b.
    EXPECT_EQ(replaceAndFind(doc, find, selection, u"<$1>", true, selection), R::None);
    EXPECT_EQ(allText(doc), u"<a> <a>\n<a>");
    // Each replacement is a step of its own.
    TextPosition a, b;
    int steps = 0;
    while (doc.undo(a, b)) ++steps;
    // Three replacements make three steps; the first call, which only found a match, adds none.
    EXPECT_EQ(steps, 3);
    // A replacement that cannot be made changes nothing.
    loadText(doc, u"ab");
    TextSpan match;
    // The pattern has one group, so $7 names none. The call has to fail before it touches the
    // text, even though the selection is a match.
    EXPECT_EQ(replaceAndFind(doc, find, S(P(0, 0), P(0, 2)), u"$7", true, match), R::Failed);
    EXPECT_EQ(allText(doc), u"ab");
}

}  // namespace
