// Row breaks of single lines: Japanese line-start and line-end rules, hanging stops, Latin words,
// tabs, double-width characters at the wrap column and surrogate pairs.
#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <vector>

#include "document/LineBreaker.h"
#include "document/Columns.h"

namespace {

// Compares the rows that breakRows makes of single lines with expected rows, the answers of
// knownLineBreak with ICU's line iterator, and the character predicates with sample characters.
// Rows come back only as start positions, so the first test cuts the text at them before
// comparing. Failure messages go through narrow, which keeps ASCII and writes each other UTF-16
// unit as an escape, so a surrogate pair shows as two.
std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, the u, four hex digits and the terminator, 7 bytes in all; a
            // 16-bit unit never needs more digits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

TEST(LineBreakerTest, RowsOfLines) {
    struct Case {
        const char* name;
        std::u16string text;
        // Counted in cells, where a kana or kanji takes two. In 10 cells, あいうえお fills the row and
        // a following 。 hangs beyond it. With 」 after the stop, 」 would have to start the next
        // row, so the break moves back to before お.
        int32_t width;
        // Put together, the rows give the whole text again: spaces that hang at a row's end belong
        // to that row.
        std::vector<std::u16string> rows;
    } cases[] = {
        {"fits", u"吾輩は猫", 8, {u"吾輩は猫"}},
        {"prose, the last stop hangs", u"吾輩は猫である。名前はまだ無い。", 10, {u"吾輩は猫で", u"ある。名前", u"はまだ無い。"}},
        {"a closing bracket never starts a row", u"「あいうえ」お", 10, {u"「あいう", u"え」お"}},
        {"nor small kana", u"あいうえおっか", 10, {u"あいうえ", u"おっか"}},
        {"nor the prolonged sound mark", u"コンピューター", 8, {u"コン", u"ピュー", u"ター"}},
        {"nor ！ and ？", u"あいうえお！かき", 10, {u"あいうえ", u"お！かき"}},
        {"nor the middle dot", u"あいうえお・かき", 10, {u"あいうえ", u"お・かき"}},
        {"an opening bracket never ends a row", u"あいう「えお」", 8, {u"あいう", u"「えお」"}},
        {"。 hangs past the wrap column", u"あいうえお。かき", 10, {u"あいうえお。", u"かき"}},
        {"、 too", u"あいうえお、かき", 10, {u"あいうえお、", u"かき"}},
        {"at an odd column it hangs by one cell", u"あいうえ。かき", 9, {u"あいうえ。", u"かき"}},
        {"a stop before a closing bracket cannot hang", u"あいうえお。」か", 10, {u"あいうえ", u"お。」か"}},
        {"a run of prohibited characters is broken anyway", u"ーーーーーー", 4, {u"ーー", u"ーー", u"ーー"}},
        {"Latin words", u"The quick brown fox jumps", 10, {u"The quick ", u"brown fox ", u"jumps"}},
        {"a word is not split", u"aaa bbbbbbbb", 10, {u"aaa ", u"bbbbbbbb"}},
        {"unless longer than a row", u"abcdefghijklmnopqrstuvwxyz", 10, {u"abcdefghij", u"klmnopqrst", u"uvwxyz"}},
        {"spaces hang at the row end", u"aaaa bbbbb  cc", 10, {u"aaaa bbbbb  ", u"cc"}},
        {"Latin and Japanese mixed", u"ICUで改行する", 6, {u"ICUで", u"改行す", u"る"}},
        {"tabs keep the line's tab stops", u"\tab\tcd", 6, {u"\t", u"ab\tcd"}},
        {"double width across the wrap column", u"abc漢字", 4, {u"abc", u"漢字"}},
        {"double width at an odd width", u"漢字かな", 5, {u"漢字", u"かな"}},
        {"a pair is one character", u"\U0002000B\U0002000B\U0002000B", 3, {u"\U0002000B", u"\U0002000B", u"\U0002000B"}},
        {"a word of pairs is broken between pairs", u"\U0001D400\U0001D401\U0001D402", 2, {u"\U0001D400\U0001D401", u"\U0001D402"}},
        {"a letter keeps its combining mark", u"ab\u0301cd", 2, {u"ab\u0301", u"cd"}},
        {"a character wider than the row", u"漢字", 1, {u"漢", u"字"}},
        {"half-width katakana and its marks", u"ｱｲｳｴｵｯｶ", 5, {u"ｱｲｳｴ", u"ｵｯｶ"}},
    };
    // Shared by all cases, so breakRows has to leave nothing from the case before.
    std::vector<RowStart> rows;
    for (const auto& c : cases) {
        const auto length = static_cast<int32_t>(c.text.size());
        breakRows(c.text.data(), length, 4, c.width, rows);
        std::vector<std::u16string> got;
        for (size_t k = 0; k < rows.size(); ++k) {
            // A row ends where the next one starts, and the last one at the end of the line.
            const int32_t to = k + 1 < rows.size() ? rows[k + 1].index : length;
            got.push_back(c.text.substr(static_cast<size_t>(rows[k].index), static_cast<size_t>(to - rows[k].index)));
            // The column counts from the start of the line, not of the row. In the tab case the
            // second row starts at index 1 but column 4, so its inner tab goes from column 6 to 8
            // and the row fills exactly 6 cells.
            EXPECT_EQ(rows[k].column, columnOf(c.text, rows[k].index, 4)) << c.name << " row " << k;
        }
        std::string shown;
        for (const auto& g : got) shown.append("[").append(narrow(g)).append("]");
        EXPECT_EQ(got, c.rows) << c.name << ": " << shown;
    }
}

// The pairs judged without ICU are judged as ICU judges them.
TEST(LineBreakerTest, KnownBreaksAgreeWithIcu) {
    const std::u16string texts[] = {
        u"第一章　吾輩は猫である。名前はまだ無い。 The cat, chapter 1",
        u"int main(void) { return 0; } // 日本語のコメントです。",
        u"東京都千代田区 1-2-3 TEL: 03-1234-5678　営業時間 9:00-18:00",
        u"「こんにちは」と彼は言った。\"Hello,\" he said, smiling.  Two  spaces",
        u"価格：￥1,980（税込）　数量：12個、合計 abc123 ＡＢＣ ｶﾀｶﾅ (a) [b] 漢字1a2あ",
        u"  leading spaces, tabs\tand  ( spaced ) 」 closing、 stops。 1.5 e.g. ICUで改行",
    };
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale("ja"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    int known = 0;
    for (const auto& text : texts) {
        // The iterator keeps referring to this string, so it must live, unchanged, until the last
        // isBoundary call for this text.
        icu::UnicodeString u(text.data(), static_cast<int32_t>(text.size()));
        it->setText(u);
        // b is the place between units b - 1 and b. The start and the end of the text are left
        // out.
        for (int32_t b = 1; b < static_cast<int32_t>(text.size()); ++b) {
            const int k = knownLineBreak(text.data(), static_cast<int32_t>(text.size()), b);
            // A negative answer means the pair is not decided without ICU, so there is nothing to
            // compare.
            if (k < 0) continue;
            ++known;
            // 1 stands for a break that is allowed; the other answers that get here must be places
            // where ICU has no boundary.
            EXPECT_EQ(k == 1, static_cast<bool>(it->isBoundary(b))) << narrow(text) << " at " << b;
        }
    }
    // Without this the test would also pass if knownLineBreak left every pair undecided.
    EXPECT_GT(known, 150);
}

TEST(LineBreakerTest, CharacterClasses) {
    // Closing brackets, stops, small kana and marks, with one half-width kana among them. Failures
    // print the code point as a decimal number.
    for (char32_t ch : {U'」', U'）', U'。', U'、', U'ぁ', U'ッ', U'ー', U'々', U'…', U'‥', U'：', U'；', U'？', U'！', U'・', U'ゝ', U'ｯ'})
        EXPECT_TRUE(cannotStartRow(ch)) << static_cast<unsigned>(ch);
    for (char32_t ch : {U'あ', U'漢', U'「', U'（', U'a', U'1'}) EXPECT_FALSE(cannotStartRow(ch)) << static_cast<unsigned>(ch);
    for (char32_t ch : {U'「', U'『', U'（', U'【', U'(', U'“'}) EXPECT_TRUE(cannotEndRow(ch)) << static_cast<unsigned>(ch);
    for (char32_t ch : {U'」', U'あ', U'a'}) EXPECT_FALSE(cannotEndRow(ch)) << static_cast<unsigned>(ch);
    // The full-width stops and commas may hang; a closing bracket, a full-width ！ and the ASCII
    // full stop may not.
    for (char32_t ch : {U'。', U'、', U'，', U'．'}) EXPECT_TRUE(mayHang(ch)) << static_cast<unsigned>(ch);
    for (char32_t ch : {U'」', U'！', U'.'}) EXPECT_FALSE(mayHang(ch)) << static_cast<unsigned>(ch);
}

}  // namespace
