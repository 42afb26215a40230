/*
 * Checks CompareStringW and CharNextW. The comparison goes by code unit, optionally folding the
 * case of letters, and returns 0 only for failure, since equality has its own code. CharNextW
 * steps over a surrogate pair as one character.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/files.h"
#include "platform/core/stringcompare.h"

namespace {

struct CompareCase {
    std::u16string a, b;
    DWORD flags;
    int expected;
};

// Order follows the unit values: "a" is 0x61 and "A" 0x41, so "ab" is greater than "AB". "[" and
// "{" differ by 0x20 just as letter cases do, yet must not fold; the same goes for U+00D7 and
// U+00F7. Where one string is the start of the other, the shorter is less.
const CompareCase kCompareCases[] = {
    {u"ab", u"ab", 0, CSTR_EQUAL},
    {u"ab", u"AB", 0, CSTR_GREATER_THAN},
    {u"AB", u"ab", 0, CSTR_LESS_THAN},
    {u"ab", u"AB", NORM_IGNORECASE, CSTR_EQUAL},
    {u"[", u"{", NORM_IGNORECASE, CSTR_LESS_THAN},  // only letters fold
    {u"@", u"`", NORM_IGNORECASE, CSTR_LESS_THAN},
    {u"ab", u"abc", 0, CSTR_LESS_THAN},
    {u"abc", u"ab", NORM_IGNORECASE, CSTR_GREATER_THAN},
    {u"", u"", 0, CSTR_EQUAL},
    {u"\uFF21\uFF3A", u"\uFF41\uFF5A", NORM_IGNORECASE, CSTR_EQUAL},  // full-width Latin
    {u"\uFF21", u"\uFF41", 0, CSTR_LESS_THAN},
    {u"\u00C9t\u00C9", u"\u00E9T\u00E9", NORM_IGNORECASE, CSTR_EQUAL},
    {u"\u00D7", u"\u00F7", NORM_IGNORECASE, CSTR_LESS_THAN},  // multiply and divide are no pair
    {u"\u0178\u0100\u0139\u017D", u"\u00FF\u0101\u013A\u017E", NORM_IGNORECASE, CSTR_EQUAL},
    {u"\u0391\u03A9", u"\u03B1\u03C9", NORM_IGNORECASE, CSTR_EQUAL},  // Greek
    {u"\u0410\u042F\u0401", u"\u0430\u044F\u0451", NORM_IGNORECASE, CSTR_EQUAL},  // Cyrillic
    {u"\u2160\u216B", u"\u2170\u217B", NORM_IGNORECASE, CSTR_EQUAL},  // Roman numerals
    {u"\u3042", u"\u30A2", NORM_IGNORECASE, CSTR_LESS_THAN},  // kana are not folded
    {u"\u3042", u"\u3042", NORM_IGNORECASE, CSTR_EQUAL},
};

TEST(CompareStringW, Cases) {
    for (const CompareCase& c : kCompareCases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - kCompareCases));
        // Each row runs twice with the same expected result: first with -1, which reads up to the
        // terminating zero, then with explicit lengths.
        EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.a.c_str(), -1, c.b.c_str(), -1), c.expected);
        EXPECT_EQ(CompareStringW(LOCALE_SYSTEM_DEFAULT, c.flags, c.a.data(), static_cast<int>(c.a.size()), c.b.data(),
                                 static_cast<int>(c.b.size())),
                  c.expected);
    }
}

TEST(CompareStringW, ComparesExactlyTheGivenUnits) {
    // As the text search does: n units of the pattern against n units inside a longer line.
    const WCHAR* line = u"xxABCyy";
    // line + 2 skips "xx", so three units of "ABC" are compared and "yy" plays no part.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"abc", 3, line + 2, 3), CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abc", 3, line + 2, 3), CSTR_GREATER_THAN);
    // Units after the count, a zero among them, are not looked at.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"a\0b", 3, u"a\0b", 3), CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"a\0b", 3, u"a\0c", 3), CSTR_LESS_THAN);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"ab", 1, u"ac", 1), CSTR_EQUAL);
    // A null pointer fails even with a length of 0, and the result 0 differs from CSTR_EQUAL.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, 0, u"", 0), 0);
}

TEST(CompareStringW, Errors) {
    SetLastError(0);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, 1, u"a", 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"a", 1, nullptr, -1), 0);
    // -1 is the only negative length with a meaning.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"a", -2, u"a", 1), 0);
    // An unsupported flag is refused with an error of its own instead of being ignored.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x10, u"a", 1, u"a", 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(CharNextW, Steps) {
    const WCHAR* s = u"a\U0001F600\u3042\xD800z\xDC00";
    const WCHAR* p = s;
    // The steps add up to 7, the number of units before the terminator. A surrogate without its
    // partner counts as one character, so the walk never skips the "z" after the lone high one.
    const int steps[] = {1, 2, 1, 1, 1, 1};  // a, the pair, あ, lone high, z, lone low
    for (int step : steps) {
        const WCHAR* next = CharNextW(p);
        EXPECT_EQ(next - p, step) << (p - s);
        p = next;
    }
    EXPECT_EQ(*p, 0);
    // At the terminator the pointer stays put, so a loop cannot run past the end.
    EXPECT_EQ(CharNextW(p), p);
    EXPECT_EQ(CharNextW(u"\xD800"), u"\xD800" + 1);  // a high surrogate before the terminator
    EXPECT_EQ(CharNextW(nullptr), nullptr);
}

}  // namespace
