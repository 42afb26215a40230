/*
 * Checks text conversions between full and half width, hiragana and katakana, and upper and lower
 * case. A table pairs inputs with exact results, a round trip walks the half-width katakana range,
 * and broken surrogates must keep their places. The last test works on one Document from start to
 * end, so each edit there builds on the text the one before it left.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/TextConversion.h"
#include "DocumentTesting.h"

namespace {

struct ConversionCase {
    const char* name;
    TextConversion conversion;
    std::u16string_view input;
    std::u16string_view expected;
};

TEST(TextConversion, Table) {
    using C = TextConversion;
    // Lengths may change: ｶﾞ is two units and becomes the single ガ, while ß grows to SS. A mark
    // joins only the letter right before it: in ｶﾟﾞ the ﾟ does not fit ｶ and stays apart, so the ﾞ
    // no longer touches ｶ and stays apart too.
    const ConversionCase cases[] = {
        {"letters digits symbols space", C::FullwidthAlphanumeric, u"Ab 09!~\\", u"Ａｂ　０９！～＼"},
        {"to full width leaves kana and pairs", C::FullwidthAlphanumeric, u"あｶ𠮷\n", u"あｶ𠮷\n"},
        {"letters digits symbols back", C::HalfwidthAlphanumeric, u"Ａｂ　０９！～＼", u"Ab 09!~\\"},
        {"to half width leaves ￥ and kana", C::HalfwidthAlphanumeric, u"￥ア𠮷", u"￥ア𠮷"},
        {"voiced marks join", C::FullwidthKatakana, u"ｶﾞｷﾞﾀﾞﾂﾞﾄﾞﾊﾞﾎﾞ", u"ガギダヅドバボ"},
        {"semi-voiced marks join", C::FullwidthKatakana, u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", u"パピプペポ"},
        {"ｳﾞ ﾜﾞ ｦﾞ", C::FullwidthKatakana, u"ｳﾞﾜﾞｦﾞ", u"ヴヷヺ"},
        {"small kana", C::FullwidthKatakana, u"ｷｬｯﾄｧｨｩｪｫｭｮ", u"キャットァィゥェォュョ"},
        {"punctuation and long mark", C::FullwidthKatakana, u"｡｢｣､･ｰ", u"。「」、・ー"},
        {"a mark the letter takes not stays apart", C::FullwidthKatakana, u"ｱﾞﾅﾟｶﾟﾞ", u"ア゛ナ゜カ゜゛"},
        {"to full kana leaves ASCII and pairs", C::FullwidthKatakana, u"abc𠮷", u"abc𠮷"},
        {"voiced letters split", C::HalfwidthKatakana, u"ガパヴヷヺ", u"ｶﾞﾊﾟｳﾞﾜﾞｦﾞ"},
        {"small kana to half", C::HalfwidthKatakana, u"キャット", u"ｷｬｯﾄ"},
        {"punctuation to half", C::HalfwidthKatakana, u"ー。「」、・゛゜", u"ｰ｡｢｣､･ﾞﾟ"},
        {"combining marks to half", C::HalfwidthKatakana, u"カ\u3099ハ\u309A", u"ｶﾞﾊﾟ"},
        {"kana without a half form stay", C::HalfwidthKatakana, u"ヵヶヮヰヱヸヹ", u"ヵヶヮヰヱヸヹ"},
        {"to half kana leaves hiragana and pairs", C::HalfwidthKatakana, u"ひら𠮷『』", u"ひら𠮷『』"},
        {"katakana to hiragana", C::Hiragana, u"カタカナガパヴヵヶヽヾ", u"かたかながぱゔゕゖゝゞ"},
        {"ヷヸヹヺ have no hiragana", C::Hiragana, u"ヷヸヹヺー・", u"ヷヸヹヺー・"},
        {"half-width katakana stay", C::Hiragana, u"ｶﾞ𠮷", u"ｶﾞ𠮷"},
        {"hiragana to katakana", C::Katakana, u"ひらがなぱゔぁゕゖゝゞ", u"ヒラガナパヴァヵヶヽヾ"},
        {"upper case with full-width", C::Uppercase, u"abcａｂｚ ß", u"ABCＡＢＺ SS"},
        {"upper case leaves kana and pairs", C::Uppercase, u"あ𠮷\n1", u"あ𠮷\n1"},
        {"lower case with full-width", C::Lowercase, u"ABCＡＢＺ", u"abcａｂｚ"},
        {"empty", C::Lowercase, u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Of(convertText(c.input, c.conversion)), utf8Of(c.expected)) << c.name;
    }
}

// Every half-width katakana, alone and with each mark, comes back from full width as it was, unless
// the letter takes no such mark (then the mark stays a letter of its own, which also comes back).
TEST(TextConversion, HalfwidthKatakanaRoundTrip) {
    for (char16_t u = 0xFF61; u <= 0xFF9F; ++u) {
        // Zero stands for no mark. ｶ with ﾞ goes to ガ and back to two units; ｱ with ﾞ goes to ア゛,
        // whose ゛ turns back into ﾞ.
        for (const char16_t mark : {u'\0', u'ﾞ', u'ﾟ'}) {
            std::u16string half(1, u);
            if (mark) half += mark;
            const std::u16string full = convertText(half, TextConversion::FullwidthKatakana);
            EXPECT_EQ(convertText(full, TextConversion::HalfwidthKatakana), half) << static_cast<int>(u);
        }
    }
}

// Lone surrogates and escape units pass every conversion unchanged.
TEST(TextConversion, LoneSurrogatesStay) {
    const std::u16string odd = {0xD800, u'a', 0xDC80, 0xDFFF};
    // Lowercase bounds the loop, so an enumerator placed after it would not be run here.
    for (int c = 0; c <= static_cast<int>(TextConversion::Lowercase); ++c) {
        const std::u16string out = convertText(odd, static_cast<TextConversion>(c));
        // Index 1 is not compared because some conversions change the letter. It still takes one
        // unit, so the later indexes hold.
        EXPECT_EQ(out[0], 0xD800) << c;
        EXPECT_EQ(out[2], 0xDC80) << c;
        EXPECT_EQ(out[3], 0xDFFF) << c;
    }
}

// On a document: one undo step, and the span of the converted text, which may be shorter or longer.
TEST(TextConversion, SpanAndLineOfADocument) {
    Document document;
    load(document, u"先頭\nｶﾞｷﾞ and ﾊﾟ\nガ\n末尾");
    // The ends are passed last first, but the span comes back in document order. Four units become
    // the two of ガギ, so it ends at 2.
    const TextSpan span = convertSpan(document, {1, 4}, {1, 0}, TextConversion::FullwidthKatakana);
    EXPECT_EQ(span.from, (TextPosition{1, 0}));
    EXPECT_EQ(span.to, (TextPosition{1, 2}));
    EXPECT_EQ(utf8Of(allText(document)), "先頭\nガギ and ﾊﾟ\nガ\n末尾");
    TextPosition from, to;
    ASSERT_TRUE(document.undo(from, to));
    EXPECT_EQ(utf8Of(allText(document)), "先頭\nｶﾞｷﾞ and ﾊﾟ\nガ\n末尾");
    EXPECT_FALSE(document.canUndo());

    // Unit 9 is where ﾊﾟ begins, already half width. ガ on the next line grows to two units, which
    // moves the end from {2, 1} to {2, 2}.
    const TextSpan across = convertSpan(document, {1, 9}, {2, 1}, TextConversion::HalfwidthKatakana);
    EXPECT_EQ(across.to, (TextPosition{2, 2}));
    EXPECT_EQ(utf8Of(allText(document)), "先頭\nｶﾞｷﾞ and ﾊﾟ\nｶﾞ\n末尾");

    const TextSpan line = convertLine(document, 1, TextConversion::Uppercase);
    EXPECT_EQ(line.from, (TextPosition{1, 0}));
    EXPECT_EQ(line.to, (TextPosition{1, 11}));
    EXPECT_EQ(utf8Of(document.lineText(1)), "ｶﾞｷﾞ AND ﾊﾟ");
    // Nothing to convert: no step.
    document.clearHistory();
    // The history had to be emptied first, or canUndo would be true from the earlier conversions.
    // The span still covers the whole unchanged line, two units.
    EXPECT_EQ(convertLine(document, 0, TextConversion::Lowercase).to, (TextPosition{0, 2}));
    EXPECT_FALSE(document.canUndo());
}

}  // namespace
