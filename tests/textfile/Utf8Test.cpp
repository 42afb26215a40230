/*
 * Checks the in-memory conversions between UTF-8 and UTF-16, without any file. utf16ToUtf8 and
 * utf8ToUtf16 put U+FFFD in place of what is malformed, so the original cannot be had back from
 * it. The Escaped pair keeps each malformed byte as a unit of its own and turns that unit into the
 * same byte again.
 */
#include <gtest/gtest.h>

#include <string>

#include "textfile/Utf8.h"

namespace {

// The length is in UTF-16 units: 'a' and the kana take one each and the emoji two, 4 in all. Null
// counts as empty.
TEST(Utf, WideLength) {
    EXPECT_EQ(wideLength(nullptr), 0u);
    EXPECT_EQ(wideLength(u""), 0u);
    EXPECT_EQ(wideLength(u"a\u3042\U0001F600"), 4u);
}

TEST(Utf, Utf16ToUtf8) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u00E9\u3042", "\xC3\xA9\xE3\x81\x82"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\uFFFF", "\xEF\xBF\xBF"},
        {u"a\xD800", "a\xEF\xBF\xBD"},         // high surrogate at the end
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
        {u"\xD800x", "\xEF\xBF\xBDx"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf16ToUtf8(c.in.data(), c.in.size()), c.out);
    EXPECT_EQ(utf16ToUtf8(u"\u3042"), "\xE3\x81\x82");
}

// Each malformed byte gets a U+FFFD of its own, so E3 81 gives two, and reading goes on at the
// next byte: the x after E3 81 is kept.
TEST(Utf, Utf8ToUtf16) {
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", u"\u00E9\u3042\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},             // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},             // encoded surrogate
        {"\xE3\x81", u"\uFFFD\uFFFD"},                      // cut off at the end
        {"\xE3\x81x", u"\uFFFD\uFFFDx"},                   // cut off by an ASCII byte
        {"\x80\xBFz", u"\uFFFD\uFFFDz"},                   // stray continuation bytes
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(Utf, RoundTripOfWellFormedText) {
    std::u16string all;
    for (char16_t c = 1; c < 0xD800; c += 7) all += c;
    // The counter is wider than char16_t, which cannot exceed 0xFFFF and would make this loop
    // endless. Both loops leave out D800 to DFFF, because a lone surrogate would come back as
    // U+FFFD.
    for (unsigned c = 0xE000; c <= 0xFFFF; c += 5) all += static_cast<char16_t>(c);
    all += u"\U00010000\U0010FFFF";
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(all.data(), all.size())), all);
}

// The escape unit is 0xDC00 plus the byte, from DC80 to DCFF: FF becomes DCFF and goes back to FF.
TEST(Utf, EscapeUnitsKeepEveryByte) {
    struct Case {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"a\xE3\x81\x82", u"a\u3042"},
        {"\xC0\xAF", u"\xDCC0\xDCAF"},
        {"\xE3\x81x\xFF", u"\xDCE3\xDC81x\xDCFF"},
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16Escaped(c.bytes.data(), c.bytes.size()), c.units) << c.bytes;
        EXPECT_EQ(utf16ToUtf8Escaped(c.units.data(), c.units.size()), c.bytes) << c.bytes;
    }
    // Other unpaired surrogates have no bytes of their own.
    EXPECT_EQ(utf16ToUtf8Escaped(u"\xDC7F\xD800", 2), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
