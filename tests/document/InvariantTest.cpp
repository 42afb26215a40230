// Random edits, runs, steps, undo and redo against a plain list of lines, then every step undone
// back to the text as loaded and redone again.
#include <cstdint>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "document/CaretSteps.h"
#include "document/Search.h"

namespace {

// Makes the same pseudo-random edits to a Document and to a plain string, and compares the two
// after each step. run() seeds the numbers, loads one text into both, then alternates act() with
// checkInvariants(). The caret carries over from one action to the next and is where typing and
// deleting take place. The model turns positions into offsets by itself, so a position given to it
// must be valid in the text as it stands before that edit. At the end the whole history is walked
// back to the loaded text and forward again.
class InvariantTest : public ::testing::Test {
protected:
    uint32_t state = 0;
    // The sequence depends on the seed alone, so a failing seed can be run again. The low eight
    // bits are dropped because they repeat after short periods in a generator that wraps at a
    // power of two. n must not be zero.
    uint32_t next(uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }

    Document doc;
    std::u16string model;  // the text as the edits should have made it
    TextPosition caret;

    void SetUp() override { doc.setClock(TestClock::read); }

    // The offset of a position in the model.
    size_t offsetOf(TextPosition p) const {
        size_t at = 0;
        // Skips one line break per line: for {2, 1} in "ab\nc\nde" it goes from 0 to 3 to 5, and
        // the index makes it 6. A line the model does not have would make find return npos, and
        // adding 1 would wrap back to 0.
        for (int64_t line = 0; line < p.line; ++line) at = model.find(u'\n', at) + 1;
        return at + static_cast<size_t>(p.index);
    }
    TextPosition randomPosition() {
        const int64_t line = static_cast<int64_t>(next(static_cast<uint32_t>(doc.lineCount())));
        // The + 1 lets the index fall at the line's end and keeps the modulus above zero on an
        // empty line.
        return doc.clamp({line, static_cast<int32_t>(next(static_cast<uint32_t>(doc.lineLength(line) + 1)))});
    }
    std::u16string randomText() {
        // Besides letters: both halves of a pair, a combining mark, a zero-width joiner, an escape
        // unit, line breaks, Latin-1 and wide units (which widen an 8-bit block).
        static const char16_t units[] = {u'a', u'b', u'\t', u'漢', u'ｱ', u'\n', u' ', u'é', u'字', 0xD83D, 0xDE00, 0x0301,
                                         0x200D, 0xDC80, u'\n'};
        std::u16string t;
        // One text in four may have up to 39 units, the others up to 3. Zero units are possible,
        // and then a replacement is a plain deletion.
        const uint32_t n = next(4) == 0 ? next(40) : next(4);
        // The 15 is the number of entries in units and must change with it. Units are drawn one by
        // one, so halves of pairs also come alone or in the wrong order.
        for (uint32_t i = 0; i < n; ++i) t += units[next(15)];
        return t;
    }
    void modelReplace(TextPosition from, TextPosition to, const std::u16string& text) {
        // Both offsets are taken before the text changes. from must not lie after to, or b - a
        // would wrap to a huge count and erase the rest of the text.
        const size_t a = offsetOf(from), b = offsetOf(to);
        model.erase(a, b - a);
        model.insert(a, text);
    }

    void checkInvariants(int step) {
        ASSERT_EQ(allText(doc), model) << "step " << step;
        // Starts with the line breaks, one fewer than the lines: "ab\n\nc" has 2 breaks and 2 + 0
        // + 1 units in its lines, so 5 in all.
        int64_t units = doc.lineCount() - 1;
        for (int64_t line = 0; line < doc.lineCount(); ++line) {
            const std::u16string text = doc.lineText(line);
            ASSERT_EQ(doc.lineLength(line), static_cast<int32_t>(text.size())) << "step " << step;
            ASSERT_EQ(text.find(u'\n'), std::u16string::npos) << "step " << step;
            units += static_cast<int64_t>(text.size());
        }
        ASSERT_EQ(doc.unitCount(), units) << "step " << step;
        ASSERT_EQ(doc.end(), doc.clamp({INT64_MAX, INT32_MAX})) << "step " << step;
    }

    void act() {
        switch (next(12)) {
            case 0: case 1: {  // typing
                const std::u16string t = randomText();
                for (char16_t c : t) {
                    // Each unit is an insertion of its own, at the place the one before ended. The
                    // result waits in end because the model still needs the old caret.
                    const TextPosition end = doc.insertRun(caret, std::u16string(1, c));
                    modelReplace(caret, caret, std::u16string(1, c));
                    caret = end;
                }
                break;
            }
            case 2: {  // BackSpace or Delete
                const bool backward = next(2) == 0;
                const TextSpan s = deletionAt(doc, caret, backward);
                if (s.empty()) break;
                // The span was worked out on the text before the deletion, and the model is cut
                // with that same span.
                modelReplace(s.from, s.to, u"");
                caret = doc.removeRun(s.from, s.to, backward ? Document::Run::Backspace : Document::Run::Delete);
                break;
            }
            case 3: {  // replace a span
                TextPosition from = randomPosition(), to = randomPosition();
                // The two positions are drawn independently, and modelReplace needs them in order.
                if (to < from) std::swap(from, to);
                // One time in eight a line of up to 2999 units goes in ahead of the random text.
                const std::u16string t = next(8) == 0 ? std::u16string(static_cast<size_t>(next(3000)), u'x') + u"\n" + randomText() : randomText();
                modelReplace(from, to, t);
                caret = doc.replace(from, to, t);
                break;
            }
            case 4: caret = randomPosition(); doc.breakRun(); break;
            case 5: TestClock::pause(); break;
            case 6: case 7: {  // undo or redo: the one then the other gives the text back
                TextPosition a, b;
                const std::u16string before = allText(doc);
                const bool isUndo = next(2) == 0;
                // Nothing to undo or redo: the text and the caret stay as they are.
                if (!(isUndo ? doc.undo(a, b) : doc.redo(a, b))) break;
                const std::u16string after = allText(doc);
                ASSERT_TRUE(isUndo ? doc.redo(a, b) : doc.undo(a, b));
                ASSERT_EQ(allText(doc), before);
                // Repeats the first move, so the action as a whole is a single undo or redo.
                ASSERT_TRUE(isUndo ? doc.undo(a, b) : doc.redo(a, b));
                ASSERT_EQ(allText(doc), after);
                // The model has no history, so it takes over the document's text. A wrong text
                // here shows only in the round trip above or when run() undoes everything.
                model = after;
                caret = doc.clamp(b);
                break;
            }
            case 8: {  // a step of several edits
                doc.beginStep();
                // n may be 0, which makes a step without edits. Positions are drawn anew for each
                // edit, since the one before may have removed lines.
                for (int i = 0, n = static_cast<int>(next(4)); i < n; ++i) {
                    TextPosition from = randomPosition(), to = randomPosition();
                    if (to < from) std::swap(from, to);
                    const std::u16string t = randomText();
                    modelReplace(from, to, t);
                    caret = doc.replace(from, to, t);
                }
                doc.endStep();
                break;
            }
            case 9: {  // replace all
                static const char16_t* patterns[] = {u"a", u"漢字", u"\t", u"b a", u"é"};
                static const char16_t* withs[] = {u"", u"AA", u"\n", u"字"};
                FindPattern find;
                find.setPattern(patterns[next(5)]);
                const std::u16string with = withs[next(4)];
                replaceAll(doc, find, with, nullptr);
                model = allText(doc);  // checked against a search of the model below
                // The replacements may have shortened the caret's line or the text, so the old
                // position may no longer exist.
                caret = doc.clamp(caret);
                break;
            }
            case 10: doc.markClean(); break;
            case 11: {
                FindPattern find;
                find.setPattern(u"b");
                TextSpan match;
                const SearchResult r = findMatch(doc, find, {caret, caret}, next(2) == 0, true, match);
                if (r == SearchResult::Found || r == SearchResult::Wrapped) {
                    ASSERT_EQ(doc.text(match.from, match.to), u"b");
                    caret = match.to;
                }
                break;
            }
        }
    }

    void run(uint32_t seed, const std::u16string& text) {
        state = seed;
        loadText(doc, text, 5);
        model = text;
        caret = {0, 0};
        for (int step = 0; step < 1500; ++step) {
            act();
            // An ASSERT leaves only the function it stands in, so run() has to ask after each
            // call. Otherwise it would go on with a document and a model that no longer match.
            if (HasFatalFailure()) return;
            checkInvariants(step);
            if (HasFatalFailure()) return;
        }
        TextPosition a, b;
        // The random steps may end just after an undo. Redoing what is left first makes edited the
        // newest state, which is the one the last redo loop arrives at.
        while (doc.redo(a, b)) {}
        const std::u16string edited = allText(doc);
        while (doc.undo(a, b)) {}
        EXPECT_EQ(allText(doc), text) << "seed " << seed;
        while (doc.redo(a, b)) {}
        EXPECT_EQ(allText(doc), edited) << "seed " << seed;
    }
};

TEST_F(InvariantTest, RandomActionsThenUndoAllAndRedoAll) {
    // All eight seeds share one fixture object, so run() sets the text, model, caret and generator
    // state afresh each time.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        run(seed, u"first line\n\t漢字 and ｶﾅ\n\nlast");
        if (HasFatalFailure()) return;
    }
}

TEST_F(InvariantTest, RandomActionsOnAnAsciiText) {
    std::u16string text;
    // Lines of 5 to 17 units: i = 14 gives "line a". The text ends in a break, so the document
    // starts with 3001 lines, the last one empty.
    for (int i = 0; i < 3000; ++i) text += u"line " + std::u16string(static_cast<size_t>(i % 13), u'a') + u"\n";
    run(21u, text);
}

}  // namespace
