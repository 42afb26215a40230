/*
 * Checks the counts of characters and lines, and the size a document will have as a file.
 * Characters are counted as a reader sees them, so a surrogate pair or a letter with its combining
 * mark counts once. The size is compared with real files: one document is written with each tested
 * mix of encoding, signature and line end, and the length on disk is the expected value.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "DocumentTesting.h"
#include "document/TextCounts.h"
#include "textfile/TextFile.h"

namespace {

TEST(TextCounts, Characters) {
    struct Case {
        const char* name;
        std::u16string_view text;
        int64_t characters;
    };
    // The array has no terminating zero, so its case below passes the length 3 itself.
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    // 𠮷野家 is four units but three characters. The thumb with its skin tone and the flag made of
    // two regional indicators are eight units but two characters.
    const Case cases[] = {
        {"ASCII", u"abc", 3},
        {"kana, kanji and full-width", u"漢字かなカナＡ　", 8},
        {"surrogate pair", u"𠮷野家", 3},
        {"combining voiced mark", u"か\u3099き", 2},
        {"half-width voiced mark joins", u"ｶﾞｷ", 2},
        {"accent", u"e\u0301e", 2},
        {"variation selector", u"葛\U000E0100城", 2},
        {"emoji with modifier and flag", u"👍🏽🇯🇵", 2},
        {"line breaks not counted", u"ab\n\ncd", 4},
        {"lone surrogate", std::u16string_view(lone, 3), 3},
        {"empty", u"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(countCharacters(c.text), c.characters) << c.name;
}

TEST(TextCounts, SpanAndDocument) {
    Document document;
    load(document, u"ab𠮷\nか\u3099き\n\nxyz");
    struct Case {
        const char* name;
        TextPosition from, to;
        int64_t characters, lines;
    };
    const Case cases[] = {
        {"one line", {0, 0}, {0, 4}, 3, 1},
        {"either order", {0, 4}, {0, 0}, 3, 1},
        {"across a line break", {0, 1}, {1, 2}, 3, 2},
        {"ends at the start of a line", {0, 0}, {2, 0}, 5, 2},
        {"everything", {0, 0}, {3, 3}, 8, 4},
        {"empty", {1, 1}, {1, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        const TextCount n = countSpan(document, c.from, c.to);
        EXPECT_EQ(n.characters, c.characters) << c.name;
        EXPECT_EQ(n.lines, c.lines) << c.name;
    }
    const TextCount all = countDocument(document);
    EXPECT_EQ(all.characters, 8);
    EXPECT_EQ(all.lines, 4);
}

// The counted size is what the writer puts in a file, for every encoding, signature and line end.
TEST(TextCounts, EncodedSizeIsTheFileSize) {
    Document document;
    std::u16string text = u"第一章　吾輩は猫である。𠮷 ｶﾀｶﾅ abc\n\n+-~\\\n";
    for (int i = 0; i < 3000; ++i) text += u"あいうえお ABC 漢字\u00E9\n";  // past the writer's buffer
    text += u"end";
    load(document, text);
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto path = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                      ("pennaro-size-" + std::to_string(::getpid()) + ".txt");
    for (Encoding e = ENC_SJIS; e <= ENC_EBCDIC; ++e) {
        for (const bool signature : {false, true}) {
            for (const std::u16string_view lineEnd : {std::u16string_view(u"\n"), std::u16string_view(u"\r\n")}) {
                TextFile file;
                ASSERT_TRUE(file.open(path.u16string().c_str(), 0, 1));
                file.beginWrite(e, signature);
                for (int64_t i = 0; i < document.lineCount(); ++i) {
                    const std::u16string line = document.lineText(i);
                    file.writeUnits(line.data(), static_cast<int32_t>(line.size()));
                    // Lines come without their breaks, so a line end goes between lines and not
                    // after the last: 3004 lines, 3003 line ends.
                    if (i + 1 < document.lineCount()) {
                        file.writeUnits(lineEnd.data(), static_cast<int32_t>(lineEnd.size()));
                    }
                }
                // Finish and close before reading the size, or units still in the writer's buffer
                // could be missing from it.
                file.endWrite();
                file.close();
                const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
                EXPECT_EQ(encodedSize(document, {e, signature, lineEnd}), size) << e << " " << signature;
            }
        }
    }
    std::filesystem::remove(path);
    load(document, u"");
    EXPECT_EQ(encodedSize(document, {ENC_UTF8, false, u"\n"}), 0);
    EXPECT_EQ(encodedSize(document, {ENC_UTF8, true, u"\n"}), 3);
}

// Byte units written as '?' count one byte each in UTF-8 instead of the three of their own code points.
TEST(TextCounts, EncodedSizeSettlesByteUnits) {
    Document document;
    load(document, u"a\uE758b");
    // The letters take one byte each and U+E758 three, 1 + 3 + 1 = 5; with u'?' it is 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(encodedSize(document, {ENC_UTF8, false, u"\n"}), 5);
    EXPECT_EQ(encodedSize(document, {ENC_UTF8, false, u"\n", u'?'}), 3);
}

}  // namespace
