/*
 * Decodes short inputs in the Unicode encodings and checks the UTF-16 units from readUnits and the
 * number of invalid places in invalidInput. Invalid UTF-8 is kept: each bad byte becomes the unit
 * 0xDC00 plus the byte and counts once. In UTF-16, UTF-32 and UTF-7, invalid input becomes U+FFFD.
 * The second test reads through readChar instead, which gives system-code-page bytes, and '?' for
 * a character that has no form there.
 */
#include "TextFileTesting.h"

namespace {

struct UnitCase {
    const char* name;
    Encoding encoding;
    Bytes input;
    std::u16string units;  // readUnits until 0
    int64_t invalid;       // invalidInput.count afterwards
};

using UnicodeDecoderTest = TempDirTest;

// A signature is dropped at the start only; a later FEFF is text. Unpaired surrogates pass in
// UTF-16, but a lone DC80 turns into U+FFFD, as it would be the same unit as the one for an
// invalid UTF-8 byte 80. Some literals are split after a \x escape because it takes in all the hex
// digits that follow, which would include the letter A or B.
TEST_F(UnicodeDecoderTest, Units) {
    // The UTF-7 results follow from six bits per base64 character. '+AGE-' is 000000 000110
    // 000100: the unit 0061 and two zero bits of padding. In '+AGF-' the padding is 01, hence the
    // U+FFFD after 'a'. A plus inside a run is the value 62, so '+AGE+AG-' gives 0061, 3E00 and
    // the leftover bits 0110, which again make a U+FFFD.
    const UnitCase cases[] = {
        {"UTF-16LE with signature", ENC_UTF16LE, hex("FF FE 41 00"), u"A", 0},
        {"UTF-16BE with signature", ENC_UTF16BE, hex("FE FF 30 42"), u"\u3042", 0},
        {"UTF-16LE odd length", ENC_UTF16LE, hex("41 00 42"), u"A\uFFFD", 1},
        {"UTF-16LE pair", ENC_UTF16LE, hex("3D D8 00 DE"), u"\U0001F600", 0},
        {"UTF-16LE unpaired surrogates pass", ENC_UTF16LE, hex("00 DE 3D D8 41 00 3D D8"), u"\xDE00\xD83D" u"A\xD83D", 0},
        {"UTF-16LE escape unit is invalid", ENC_UTF16LE, hex("80 DC"), u"\uFFFD", 1},
        {"UTF-16BE FEFF in the middle is text", ENC_UTF16BE, hex("00 41 FE FF 00 42"), u"A\uFEFF" u"B", 0},
        {"UTF-32LE all 21 bits", ENC_UTF32LE, hex("42 30 02 00"), u"\U00023042", 0},
        {"UTF-32BE plane 16", ENC_UTF32BE, hex("00 10 FF FF"), u"\U0010FFFF", 0},
        {"UTF-32LE above U+10FFFF", ENC_UTF32LE, hex("00 00 11 00 41 00 00 00"), u"\uFFFD" u"A", 1},
        {"UTF-32BE surrogate", ENC_UTF32BE, hex("00 00 D8 00"), u"\uFFFD", 1},
        {"UTF-32LE signature", ENC_UTF32LE, hex("FF FE 00 00 42 30 00 00"), u"\u3042", 0},
        {"UTF-32BE cut short", ENC_UTF32BE, hex("00 00 30 42 00 00 30"), u"\u3042\uFFFD", 1},
        {"UTF-8 three bytes", ENC_UTF8, hex("E3 81 82"), u"\u3042", 0},
        {"UTF-8 two bytes", ENC_UTF8, hex("C3 A9"), u"\u00E9", 0},
        {"UTF-8 four bytes", ENC_UTF8, hex("F0 9F 98 80"), u"\U0001F600", 0},
        {"UTF-8 largest", ENC_UTF8, hex("F4 8F BF BF"), u"\U0010FFFF", 0},
        {"UTF-8 above U+10FFFF", ENC_UTF8, hex("F4 90 80 80"), u"\xDCF4\xDC90\xDC80\xDC80", 4},
        {"UTF-8 lone continuation", ENC_UTF8, hex("80"), u"\xDC80", 1},
        {"UTF-8 FE and FF", ENC_UTF8, hex("FE FF 41"), u"\xDCFE\xDCFF" u"A", 2},
        {"UTF-8 overlong slash", ENC_UTF8, hex("C0 AF"), u"\xDCC0\xDCAF", 2},
        {"UTF-8 overlong three bytes", ENC_UTF8, hex("E0 80 AF"), u"\xDCE0\xDC80\xDCAF", 3},
        {"UTF-8 encoded surrogate", ENC_UTF8, hex("ED A0 80"), u"\xDCED\xDCA0\xDC80", 3},
        {"UTF-8 five bytes", ENC_UTF8, hex("F8 88 80 81 82 41"), u"\xDCF8\xDC88\xDC80\xDC81\xDC82" u"A", 5},
        {"UTF-8 signature dropped", ENC_UTF8, hex("EF BB BF 61"), u"a", 0},
        {"UTF-8 FEFF in the middle is text", ENC_UTF8, hex("61 EF BB BF 62"), u"a\uFEFF" u"b", 0},
        {"UTF-8 cut off by the end", ENC_UTF8, hex("41 E3 81"), u"A\xDCE3\xDC81", 2},
        {"UTF-8 cut short by ASCII", ENC_UTF8, hex("E3 41 42"), u"\xDCE3" u"AB", 1},
        {"UTF-8 cut short by CR LF", ENC_UTF8, hex("E3 81 0D 0A"), u"\xDCE3\xDC81\n", 2},
        {"UTF-8 cut short by a lead byte", ENC_UTF8, hex("F0 9F E3 81 82"), u"\xDCF0\xDC9F\u3042", 2},
        {"UTF-7 Hi +AGE-!", ENC_UTF7, hex("'Hi +AGE-!'"), u"Hi a!", 0},
        {"UTF-7 +-", ENC_UTF7, hex("'+-'"), u"+", 0},
        {"UTF-7 run closed by CR", ENC_UTF7, hex("'+AGE' 0D"), u"a\n", 0},
        {"UTF-7 run closed by a full stop", ENC_UTF7, hex("'+AGE.'"), u"a.", 0},
        {"UTF-7 three units", ENC_UTF7, hex("'+ZeVnLIqe-'"), u"\u65E5\u672C\u8A9E", 0},
        {"UTF-7 two units closed by x", ENC_UTF7, hex("'+AGEAYg-x'"), u"abx", 0},
        {"UTF-7 pair", ENC_UTF7, hex("'+2D3eAA-'"), u"\U0001F600", 0},
        {"UTF-7 pair closed implicitly", ENC_UTF7, hex("'+2D3eAA.'"), u"\U0001F600.", 0},
        {"UTF-7 plus at the end", ENC_UTF7, hex("'a+'"), u"a", 0},
        {"UTF-7 plus before a space", ENC_UTF7, hex("'+ x'"), u"\uFFFD x", 1},
        {"UTF-7 signature", ENC_UTF7, hex("'+/v8-a'"), u"a", 0},
        {"UTF-7 FEFF later is text", ENC_UTF7, hex("'a+/v8-'"), u"a\uFEFF", 0},
        {"UTF-7 plus inside a run is base64", ENC_UTF7, hex("'+AGE+AG-'"), u"a\u3E00\uFFFD", 1},
        {"UTF-7 partial unit at the end", ENC_UTF7, hex("'+AG'"), u"\uFFFD", 1},
        {"UTF-7 nonzero padding", ENC_UTF7, hex("'+AGF-'"), u"a\uFFFD", 1},
        {"UTF-7 8-bit byte", ENC_UTF7, hex("'a' E3 'b'"), u"a\uFFFD" u"b", 1},
        {"UTF-7 minus after a full group", ENC_UTF7, hex("'+ZeVnLIqe--'"), u"\u65E5\u672C\u8A9E-", 0},
    };
    for (const UnitCase& c : cases) {
        // A new TextFile for each case starts the count at 0. It lives here and not in the helper,
        // so that invalidInput can be read afterwards.
        TextFile f;
        std::u16string got;
        // An ASSERT in readUnitsOf only leaves the helper itself; this macro ends the test as
        // well, so that no half-read text is compared.
        ASSERT_NO_FATAL_FAILURE(readUnitsOf(f, c.input, c.encoding, got)) << c.name;
        EXPECT_EQ(got, c.units) << c.name;
        EXPECT_EQ(f.invalidInput.count, c.invalid) << c.name;
    }
}

TEST_F(UnicodeDecoderTest, ReadCharConvertsToTheSystemCodePage) {
    struct Case {
        const char* name;
        Encoding encoding;
        Bytes input;
        Bytes output;
        std::vector<int32_t> results;
    };
    // The results count output bytes, not units: F0 9F 98 80 is two units but one '?' with the
    // result 1. NUL is a character with the result 1, unlike the end, which is 0.
    const Case cases[] = {
        {"kana", ENC_UTF16LE, hex("FF FE 42 30 41 00"), hex("82 A0 41"), {2, 1}},
        {"half-width katakana", ENC_UTF8, hex("EF BD B1"), hex("B1"), {1}},
        {"Hangul has no form", ENC_UTF16BE, hex("AC 00"), hex("'?'"), {1}},
        {"kanji", ENC_UTF32BE, hex("00 00 65 E5"), hex("93 FA"), {2}},
        {"NUL", ENC_UTF16LE, hex("00 00 41 00"), hex("00 41"), {1, 1}},
        {"UTF-7 kana", ENC_UTF7, hex("'+MEI-'"), hex("82 A0"), {2}},
        {"a pair has no form", ENC_UTF8, hex("F0 9F 98 80 41"), hex("'?A'"), {1, 1}},
        {"an escape unit has no form", ENC_UTF8, hex("80 41"), hex("'?A'"), {1, 1}},
    };
    for (const Case& c : cases) {
        ReadResult r = readAll(c.input, c.encoding);
        EXPECT_EQ(toHex(r.bytes), toHex(c.output)) << c.name;
        EXPECT_EQ(r.results, c.results) << c.name;
    }
}

}  // namespace
