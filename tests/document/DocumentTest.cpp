// The storage and the edits of a Document: lines read back as they went in, whatever the blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Document.h"

namespace {

std::u16string all(const Document& doc) { return doc.text({0, 0}, doc.end()); }

void load(Document& doc, const std::u16string& text, size_t piece = 7) {
    doc.beginLoad();
    for (size_t at = 0; at < text.size(); at += piece)
        doc.appendLoaded(text.data() + at, std::min(piece, text.size() - at));
    doc.finishLoad();
}

TEST(Document, StartsWithOneEmptyLine) {
    Document doc;
    EXPECT_EQ(doc.lineCount(), 1);
    EXPECT_EQ(doc.lineLength(0), 0);
    EXPECT_EQ(doc.end(), (TextPosition{0, 0}));
    EXPECT_EQ(doc.unitCount(), 0);
    EXPECT_TRUE(doc.isClean());
}

TEST(Document, LoadsInPiecesThatEndInsideLines) {
    const std::u16string text = u"first\nsecond 漢字\n\nlast";
    for (size_t piece : {size_t{1}, size_t{3}, size_t{100}}) {
        Document doc;
        load(doc, text, piece);
        EXPECT_EQ(doc.lineCount(), 4);
        EXPECT_EQ(doc.lineText(1), u"second 漢字");
        EXPECT_EQ(doc.lineLength(2), 0);
        EXPECT_EQ(all(doc), text);
        EXPECT_EQ(doc.unitCount(), static_cast<int64_t>(text.size()));
    }
}

TEST(Document, EditsInsideAndAcrossLines) {
    Document doc;
    load(doc, u"abc\ndef\nghi");
    EXPECT_EQ(doc.insert({1, 1}, u"XY"), (TextPosition{1, 3}));
    EXPECT_EQ(all(doc), u"abc\ndXYef\nghi");
    EXPECT_EQ(doc.insert({0, 3}, u"1\n2\n"), (TextPosition{2, 0}));
    EXPECT_EQ(all(doc), u"abc1\n2\n\ndXYef\nghi");
    EXPECT_EQ(doc.remove({0, 2}, {3, 2}), (TextPosition{0, 2}));
    EXPECT_EQ(all(doc), u"abYef\nghi");
    EXPECT_EQ(doc.replace({0, 1}, {1, 1}, u"漢\n字"), (TextPosition{1, 1}));
    EXPECT_EQ(all(doc), u"a漢\n字hi");
    EXPECT_EQ(doc.unitCount(), 6);
}

}  // namespace
