// The text of a Document: loading, reading, edits and what the listeners are told.
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "document/LineEnds.h"

namespace {

// There is no state without a line: an empty text has one line of length 0, and its end is the
// start of that line.
TEST(Document, StartsWithOneEmptyLine) {
    Document doc;
    EXPECT_EQ(doc.lineCount(), 1);
    EXPECT_EQ(doc.lineLength(0), 0);
    EXPECT_EQ(doc.end(), P(0, 0));
    EXPECT_EQ(doc.unitCount(), 0);
    EXPECT_TRUE(doc.isClean());
    EXPECT_FALSE(doc.canUndo());
}

TEST(Document, LoadsInPiecesThatEndInsideLines) {
    const std::u16string text = u"first\nsecond 漢字\n\nlast\n";
    // Pieces of one unit split the text everywhere, pieces of three cut inside lines and next to
    // breaks, and 100 takes all 22 units at once. The result must not depend on the cuts.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{100}}) {
        Document doc;
        ChangeLog log;
        // Listening from before the load shows that beginLoad and appendLoaded tell the listeners
        // nothing by themselves.
        doc.addListener(&log);
        loadText(doc, text, piece);
        EXPECT_EQ(doc.lineCount(), 5);
        EXPECT_EQ(doc.lineText(1), u"second 漢字");
        EXPECT_EQ(doc.lineLength(2), 0);
        EXPECT_EQ(doc.lineLength(4), 0);  // the text ends with a line break: an empty last line
        EXPECT_EQ(allText(doc), text);
        EXPECT_EQ(doc.unitCount(), static_cast<int64_t>(text.size()));
        EXPECT_TRUE(doc.isClean());
        // One reset, when the load is done.
        ASSERT_EQ(log.changes.size(), 1u);
        EXPECT_TRUE(log.changes[0].reset);
    }
}

// Texts long enough to fill many blocks: every line reads back, edits across block ends work.
TEST(Document, ManyLinesAcrossBlocks) {
    std::u16string text;
    std::vector<std::u16string> lines;
    for (int i = 0; i < 30000; ++i) {
        // Every seventh line is 漢字 and up to 49 x; the others are a single letter. Lines of
        // different length and of narrow and wide units thus lie side by side.
        lines.push_back(i % 7 == 0 ? u"漢字" + std::u16string(static_cast<size_t>(i % 50), u'x') : std::u16string(1, u'a' + i % 26));
        text += lines.back();
        // No break after the last line, since that would add an empty line and make the count
        // 30001.
        if (i + 1 < 30000) text += u'\n';
    }
    Document doc;
    loadText(doc, text, 4096);
    ASSERT_EQ(doc.lineCount(), 30000);
    for (int i = 0; i < 30000; i += 997) EXPECT_EQ(doc.lineText(i), lines[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(allText(doc), text);
    // A removal from near the start to near the end, then its undo.
    const std::u16string removed = doc.text(P(5, 0), P(29990, 0));
    doc.remove(P(5, 0), P(29990, 0));
    EXPECT_EQ(doc.lineCount(), 15);
    EXPECT_EQ(doc.lineText(5), lines[29990]);
    TextPosition a, b;
    ASSERT_TRUE(doc.undo(a, b));
    EXPECT_EQ(allText(doc), text);
    // Undo reports the end of the restored text through its second argument.
    EXPECT_EQ(b, P(29990, 0));
    // A paste of many lines into the middle of one.
    const std::u16string pasted = text.substr(0, 200000);
    const TextPosition end = doc.insert(P(15000, 1), pasted);
    // insert returns the position after the new text, so reading from the start of the paste to
    // there must give exactly what went in.
    EXPECT_EQ(doc.text(P(15000, 1), end), pasted);
    EXPECT_EQ(doc.unitCount(), static_cast<int64_t>(text.size() + pasted.size()));
}

TEST(Document, EditsAndWhatTheyReturn) {
    struct Case {
        const char* what;
        char op;  // i insert at `from`, r remove [from, to), p replace [from, to)
        TextPosition from, to;
        std::u16string text;
        std::u16string after;
        TextPosition end;
        DocumentChange change;
    } cases[] = {
        {"insert inside a line", 'i', P(1, 1), {}, u"XY", u"abc\ndXYef\nghi", P(1, 3), {1, 0, 0}},
        {"insert lines", 'i', P(0, 3), {}, u"1\n2\n", u"abc1\n2\n\ndef\nghi", P(2, 0), {0, 0, 2}},
        {"insert at the end", 'i', P(2, 3), {}, u"\n", u"abc\ndef\nghi\n", P(3, 0), {2, 0, 1}},
        {"insert wide units", 'i', P(0, 0), {}, u"漢😀", u"漢😀abc\ndef\nghi", P(0, 3), {0, 0, 0}},
        {"remove inside a line", 'r', P(0, 1), P(0, 2), {}, u"ac\ndef\nghi", P(0, 1), {0, 0, 0}},
        {"remove across lines", 'r', P(0, 2), P(2, 1), {}, u"abhi", P(0, 2), {0, 2, 0}},
        {"remove a line break", 'r', P(0, 3), P(1, 0), {}, u"abcdef\nghi", P(0, 3), {0, 1, 0}},
        {"remove with the ends swapped", 'r', P(1, 0), P(0, 3), {}, u"abcdef\nghi", P(0, 3), {0, 1, 0}},
        {"remove everything", 'r', P(0, 0), P(2, 3), {}, u"", P(0, 0), {0, 2, 0}},
        {"replace across lines", 'p', P(0, 1), P(1, 1), u"漢\n字", u"a漢\n字ef\nghi", P(1, 1), {0, 1, 1}},
        {"replace by more lines", 'p', P(1, 0), P(1, 3), u"1\n2\n3", u"abc\n1\n2\n3\nghi", P(3, 1), {1, 0, 2}},
    };
    for (const auto& c : cases) {
        Document doc;
        loadText(doc, u"abc\ndef\nghi");
        // Attached after the load, so that the log holds nothing but the edit.
        ChangeLog log;
        doc.addListener(&log);
        const uint64_t revision = doc.revision();
        TextPosition end;
        if (c.op == 'i') end = doc.insert(c.from, c.text);
        if (c.op == 'r') end = doc.remove(c.from, c.to);
        if (c.op == 'p') end = doc.replace(c.from, c.to, c.text);
        EXPECT_EQ(allText(doc), c.after) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
        EXPECT_NE(doc.revision(), revision) << c.what;
        EXPECT_EQ(doc.unitCount(), static_cast<int64_t>(c.after.size())) << c.what;
        // A replace removes and inserts but must be told as one change. The assertion also guards
        // the reads of changes[0] below.
        ASSERT_EQ(log.changes.size(), 1u) << c.what;
        EXPECT_EQ(log.changes[0].firstLine, c.change.firstLine) << c.what;
        EXPECT_EQ(log.changes[0].removedLines, c.change.removedLines) << c.what;
        EXPECT_EQ(log.changes[0].addedLines, c.change.addedLines) << c.what;
        EXPECT_FALSE(log.changes[0].reset) << c.what;
        // The loaded document was clean, so its first edit reports the turn to unclean, once.
        EXPECT_EQ(log.cleans, std::vector<bool>{false}) << c.what;
        EXPECT_TRUE(doc.canUndo()) << c.what;
        doc.removeListener(&log);
    }
}

// An empty insert or removal returns its position and leaves no trace: no new revision, no call to
// listeners, no undo step, and the document stays clean.
TEST(Document, AnEditOfNothingChangesNothing) {
    Document doc;
    loadText(doc, u"ab");
    ChangeLog log;
    doc.addListener(&log);
    const uint64_t revision = doc.revision();
    EXPECT_EQ(doc.insert(P(0, 1), u""), P(0, 1));
    EXPECT_EQ(doc.remove(P(0, 2), P(0, 2)), P(0, 2));
    EXPECT_EQ(doc.revision(), revision);
    EXPECT_TRUE(log.changes.empty());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.isClean());
}

TEST(Document, ReadingParts) {
    Document doc;
    loadText(doc, u"ab\n\nc😀d");
    EXPECT_EQ(doc.text(P(0, 1), P(2, 1)), u"b\n\nc");
    EXPECT_EQ(doc.text(P(2, 1), P(0, 1)), u"b\n\nc");  // either order
    EXPECT_EQ(doc.text(P(1, 0), P(1, 0)), u"");
    // An index counts units, so this reads the high half of 😀; the low half is at index 3.
    EXPECT_EQ(doc.unitAt(P(2, 1)), 0xD83D);
    std::u16string out = u"old";
    // copyLine replaces what the string held before; it does not append.
    doc.copyLine(2, out);
    EXPECT_EQ(out, u"c😀d");
    EXPECT_EQ(doc.end(), P(2, 4));
    EXPECT_EQ(doc.unitCount(), 8);
}

TEST(Document, OffsetsCountLineBreaksAsOneUnit) {
    Document doc;
    loadText(doc, u"ab\n\nc😀d");
    struct Case { TextPosition at; int64_t offset; } cases[] = {
        {P(0, 0), 0}, {P(0, 2), 2}, {P(1, 0), 3}, {P(2, 0), 4}, {P(2, 4), 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc.offsetOf(c.at), c.offset) << c.at;
        EXPECT_EQ(doc.positionAt(c.offset), c.at) << c.offset;
    }
    EXPECT_EQ(doc.positionAt(99), P(2, 4));
    doc.insert(P(1, 0), u"xyz\n");
    EXPECT_EQ(doc.offsetOf(P(3, 0)), 8);
    EXPECT_EQ(doc.positionAt(7), P(2, 0));
}

TEST(Document, ClampKeepsPositionsInTheTextAndOffPairs) {
    Document doc;
    loadText(doc, u"ab\nc😀d");
    struct Case { TextPosition in, out; } cases[] = {
        {P(-3, 5), P(0, 2)}, {P(0, -1), P(0, 0)}, {P(0, 9), P(0, 2)}, {P(7, 0), P(1, 0)},
        {P(1, 2), P(1, 1)},  // between the halves of the pair: its start
        {P(1, 3), P(1, 3)}, {P(1, 99), P(1, 4)},
    };
    for (const auto& c : cases) EXPECT_EQ(doc.clamp(c.in), c.out) << c.in;
}

TEST(Document, ClearSwapAndLoadForgetTheHistory) {
    Document doc;
    loadText(doc, u"one");
    // Gives doc a history and an unclean state, so that the swap has something to hand over.
    doc.insert(P(0, 3), u"!");
    ASSERT_FALSE(doc.isClean());
    Document other;
    loadText(other, u"two\nlines");
    ChangeLog log;
    doc.addListener(&log);
    // Listeners do not move with the text: log stays with doc and hears a reset, and also that doc
    // has become clean.
    doc.swapText(other);
    EXPECT_EQ(allText(doc), u"two\nlines");
    EXPECT_TRUE(doc.isClean());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(allText(other), u"one!");  // the other took text, history and clean state
    EXPECT_FALSE(other.isClean());
    EXPECT_TRUE(other.canUndo());
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_TRUE(log.changes[0].reset);
    EXPECT_EQ(log.cleans, std::vector<bool>{true});
    // Makes an undo step again, without which the check after clear would prove nothing.
    doc.insert(P(0, 0), u"x");
    doc.clear();
    EXPECT_EQ(allText(doc), u"");
    EXPECT_EQ(doc.lineCount(), 1);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.isClean());
    EXPECT_TRUE(log.changes.back().reset);
    doc.insert(P(0, 0), u"y");
    // The history is gone as soon as a load begins, before any new text arrives.
    doc.beginLoad();
    EXPECT_FALSE(doc.canUndo());
    const std::u16string more = u"new";
    doc.appendLoaded(more.data(), more.size());
    doc.finishLoad();
    EXPECT_EQ(allText(doc), u"new");
    EXPECT_TRUE(doc.isClean());
}

TEST(Document, ListenersComeAndGo) {
    Document doc;
    ChangeLog a, b;
    doc.addListener(&a);
    // Were a entered twice, it would hear the first insert twice and its count below would be 2.
    doc.addListener(&a);  // once only
    doc.addListener(&b);
    doc.insert(P(0, 0), u"x");
    doc.removeListener(&a);
    doc.insert(P(0, 0), u"y");
    EXPECT_EQ(a.changes.size(), 1u);
    EXPECT_EQ(b.changes.size(), 2u);
}

// A listener sees the edit in the history already (so an Undo menu item can follow it).
TEST(Document, ListenersSeeTheEditInTheHistory) {
    // The watcher asks the document from inside the call, so it records the state at that moment
    // and not the one after the edit has returned.
    struct Watcher : DocumentListener {
        Document* doc = nullptr;
        std::vector<bool> canUndo;
        void documentChanged(const DocumentChange&) override { canUndo.push_back(doc->canUndo()); }
    } w;
    // Declared after the watcher and so destroyed before it: the listener outlives the document
    // that points to it.
    Document doc;
    w.doc = &doc;
    doc.addListener(&w);
    doc.insert(P(0, 0), u"x");
    TextPosition a, b;
    doc.undo(a, b);
    // The insert is undoable when it is told; the undo has already left the history empty when it
    // is told.
    EXPECT_EQ(w.canUndo, (std::vector<bool>{true, false}));
}

// CR LF is one break, and a CR without LF after it is a break of its own. In the order LF CR the
// two are separate, so a\n\rb gets two breaks.
TEST(LineEnds, OutsideTextGetsLfBreaks) {
    struct Case { std::u16string in, out; } cases[] = {
        {u"a\r\nb", u"a\nb"}, {u"a\n\rb", u"a\n\nb"}, {u"a\r\rb", u"a\n\nb"}, {u"\r", u"\n"},
        {u"x\r\n\r\n", u"x\n\n"}, {u"no break", u"no break"}, {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(withLfBreaks(c.in), c.out);
}

}  // namespace
