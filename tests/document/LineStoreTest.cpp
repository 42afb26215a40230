// The block storage under a Document, with small blocks so that edits split, merge and widen them:
// after every action the store reads back as a plain list of lines does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/Columns.h"
#include "document/LineStore.h"

namespace {

using Lines = std::vector<std::u16string>;

// Reads the whole store back and compares lines, lengths, unit count and offsets with the model.
// The model needs at least one line, as an empty text is one empty line. A failed ASSERT only
// returns from here, so a caller in a loop must check HasFatalFailure.
void expectSame(const LineStore& store, const Lines& model, int step) {
    ASSERT_EQ(store.lineCount(), static_cast<int64_t>(model.size())) << "step " << step;
    // One unit for each line break, which is one fewer than the lines; the lengths are added
    // below.
    int64_t units = static_cast<int64_t>(model.size()) - 1;
    // The same string is used for each line, so copyLine must replace what it holds, not add to
    // it.
    std::u16string line;
    for (size_t i = 0; i < model.size(); ++i) {
        store.copyLine(static_cast<int64_t>(i), line);
        ASSERT_EQ(line, model[i]) << "step " << step << " line " << i;
        ASSERT_EQ(store.lineLength(static_cast<int64_t>(i)), static_cast<int32_t>(model[i].size()));
        units += static_cast<int64_t>(model[i].size());
    }
    ASSERT_EQ(store.unitCount(), units) << "step " << step;
    // Offsets count each line break as one unit, and lead back to where they came from.
    int64_t offset = 0;
    for (size_t i = 0; i < model.size(); i += 1 + i % 3) {
        // The start and the end of the line, which are the same position when the line is empty.
        for (int32_t index : {0, static_cast<int32_t>(model[i].size())}) {
            const TextPosition at{static_cast<int64_t>(i), index};
            offset = 0;
            for (size_t k = 0; k < i; ++k) offset += static_cast<int64_t>(model[k].size()) + 1;
            ASSERT_EQ(store.offsetOf(at), offset + index) << "step " << step << " line " << i;
            ASSERT_EQ(store.positionOf(offset + index), at) << "step " << step << " line " << i;
        }
    }
    // An offset past the end gives the end of the last line, and a negative one the start of the
    // text.
    ASSERT_EQ(store.positionOf(units + 5), (TextPosition{store.lineCount() - 1, static_cast<int32_t>(model.back().size())}));
    ASSERT_EQ(store.positionOf(-1), (TextPosition{0, 0}));
}

// Replaces [from, to) of the model by text, as LineStore::replace does.
TextPosition modelReplace(Lines& m, TextPosition from, TextPosition to, const std::u16string& text) {
    // Head and tail are copied before the lines they come from are erased. from must not lie after
    // to.
    const std::u16string head = m[from.line].substr(0, from.index);
    const std::u16string tail = m[to.line].substr(to.index);
    m.erase(m.begin() + from.line, m.begin() + to.line + 1);
    Lines parts{u""};
    for (char16_t u : text) {
        // Each break opens a new part, so a text ending in a break leaves an empty last part for
        // the tail to join.
        if (u == u'\n') parts.emplace_back(); else parts.back() += u;
    }
    TextPosition end{from.line + static_cast<int64_t>(parts.size()) - 1, static_cast<int32_t>(parts.back().size())};
    // Without a break the text ends on the line it started on, behind the head: "X" put into "ab"
    // at index 1 ends at index 2. After a break the end counts from the start of its own line.
    if (parts.size() == 1) end.index += static_cast<int32_t>(head.size());
    parts.front() = head + parts.front();
    // Must come after end is worked out, as the tail is not part of the inserted text. With a
    // single part, head and tail both join that one string.
    parts.back() += tail;
    m.insert(m.begin() + from.line, parts.begin(), parts.end());
    return end;
}

std::u16string randomText(std::mt19937& rng, int maxUnits) {
    static const char16_t alphabet[] = u"ab \n\nxé漢字\U0001F600";
    const int n = static_cast<int>(rng() % static_cast<unsigned>(maxUnits + 1));
    std::u16string t;
    // The - 1 leaves out the terminating zero. The emoji takes two entries of the array, so its
    // halves are drawn separately and may stand alone.
    for (int i = 0; i < n; ++i) t += alphabet[rng() % (sizeof(alphabet) / sizeof(char16_t) - 1)];
    return t;
}

TextPosition randomPosition(std::mt19937& rng, const Lines& m) {
    const auto line = static_cast<int64_t>(rng() % m.size());
    // The + 1 allows the end of the line and keeps the modulus above zero on an empty line.
    return {line, static_cast<int32_t>(rng() % (m[static_cast<size_t>(line)].size() + 1))};
}

TEST(LineStore, RandomEditsMatchAListOfLines) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        LineStore store;
        // The limits differ from seed to seed: seed 1 gives 9 and 4, seed 2 gives 10 and 5.
        store.setLimits(8 + seed % 5, 3 + seed % 4);
        Lines model{u""};
        const std::u16string loaded = randomText(rng, 200);
        // Pieces of five units cut through lines and sometimes pairs, so the store has to carry on
        // a line from one append to the next.
        for (size_t at = 0; at < loaded.size(); at += 5) store.append(loaded.data() + at, std::min<size_t>(5, loaded.size() - at));
        store.finishAppend();
        // The model begins as one empty line, so loading is the same as inserting at its start.
        modelReplace(model, {0, 0}, {0, 0}, loaded);
        expectSame(store, model, -1);
        size_t most = store.blockCount(), least = most;
        for (int step = 0; step < 300; ++step) {
            TextPosition from = randomPosition(rng, model), to = randomPosition(rng, model);
            if (to < from) std::swap(from, to);
            // About a third of the edits become plain insertions.
            if (rng() % 3 == 0) to = from;
            const std::u16string text = randomText(rng, rng() % 4 == 0 ? 40 : 4);
            const TextPosition end = store.replace(from, to, text);
            // The model is edited inside this check, so the call must stay even if the comparison
            // goes.
            EXPECT_EQ(end, modelReplace(model, from, to, text)) << "step " << step;
            if (rng() % 10 == 0) {
                // Whole lines get new texts, as replace all gives them.
                std::vector<int64_t> lines;
                std::vector<int32_t> lengths;
                std::u16string texts;
                for (size_t l = 0; l < model.size(); ++l) {
                    if (rng() % 3) continue;
                    std::u16string t = randomText(rng, 6);
                    // setLines gives lines new texts but no new lines, so a text must not hold a
                    // break.
                    std::erase(t, u'\n');
                    lines.push_back(static_cast<int64_t>(l));
                    lengths.push_back(static_cast<int32_t>(t.size()));
                    // The texts follow one another without separators, and lengths tells them
                    // apart: "ab", "" and "c" become "abc" with 2, 0 and 1. Line numbers go in
                    // ascending.
                    texts += t;
                    model[l] = t;
                }
                store.setLines(lines, texts, lengths);
            }
            expectSame(store, model, step);
            if (HasFatalFailure()) return;
            most = std::max(most, store.blockCount());
            least = std::min(least, store.blockCount());
        }
        // The edits made the store both split and merge blocks.
        EXPECT_GT(most, least + 3) << "seed " << seed;
    }
}

TEST(LineStore, NarrowBlocksWidenOnTheFirstWideUnit) {
    LineStore store;
    const std::u16string ascii = u"plain\nascii é\n";
    store.append(ascii.data(), ascii.size());
    store.finishAppend();
    EXPECT_TRUE(store.narrowLine(0));
    store.replace({1, 0}, {1, 0}, u"漢");
    EXPECT_FALSE(store.narrowLine(0));
    std::u16string line;
    store.copyLine(1, line);
    EXPECT_EQ(line, u"漢ascii é");
    store.copyLine(0, line);
    EXPECT_EQ(line, u"plain");
}

TEST(LineStore, TheWidestLineIsWhatWidthOfSaysInNarrowAndWideBlocks) {
    // Small blocks: the lines fall into several, narrow (tabs, Latin-1, controls) and wide ones.
    const Lines lines = {u"abc", u"\tx\t", u"a\u00e9\u00b1\u00ad\u00a7\u0001z", u"",
                         u"ab\tc", u"漢字\tか", u"e\u0301\u0301", u"😀x", u"\t\t\t"};
    for (const int32_t tab : {1, 4, 8}) {
        LineStore store;
        store.setLimits(8, 2);
        std::u16string text;
        for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\n" : u"") + lines[i];
        store.append(text.data(), text.size());
        store.finishAppend();
        // Makes sure the ranges below cross block borders.
        ASSERT_GT(store.blockCount(), 2u);
        const int64_t n = static_cast<int64_t>(lines.size());
        for (int64_t from = 0; from < n; ++from) {
            // Ranges include both ends, so from == to asks about a single line.
            for (int64_t to = from; to < n; ++to) {
                int32_t expected = 0;
                for (int64_t i = from; i <= to; ++i) expected = std::max(expected, widthOf(lines[i], tab));
                EXPECT_EQ(store.widestLine(from, to, tab, 0), expected) << tab << " " << from << "-" << to;
            }
        }
        EXPECT_EQ(store.widestLine(0, n - 1, tab, 1000), 1000);  // never below what it is given
        // The other form takes a list of line numbers, here with gaps, and must not count the
        // lines between them.
        const std::vector<int64_t> some = {1, 2, 5, 7};
        int32_t expected = 0;
        for (int64_t i : some) expected = std::max(expected, widthOf(lines[i], tab));
        EXPECT_EQ(store.widestLine(some, tab, 0), expected) << tab;
    }
}

}  // namespace
