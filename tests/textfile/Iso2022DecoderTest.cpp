#include "TextFileTesting.h"
#include "textfile/Cp932Tables.h"
#include "textfile/Jis0212Tables.h"

namespace {

struct DecodeCase {
    const char* name;
    Encoding encoding;
    Bytes input;
    Bytes output;
    std::vector<int32_t> results;  // empty: not checked
};

using Iso2022DecoderTest = TempDirTest;

TEST_F(Iso2022DecoderTest, Cases) {
    const DecodeCase cases[] = {
        {"EUC-JP kana", ENC_EUCJP, hex("A4 A2"), hex("82 A0"), {2}},
        {"EUC-JP half-width katakana", ENC_EUCJP, hex("8E B1"), hex("B1"), {1}},
        {"EUC-JP ASCII", ENC_EUCJP, hex("41"), hex("41"), {1}},
        {"EUC-JP row 89 is user-defined", ENC_EUCJP, hex("F9 A1"), hex("F2 40"), {2}},
        {"EUC-JP row 92 is user-defined", ENC_EUCJP, hex("FC F1"), hex("F3 EF"), {2}},
        {"EUC-JP row 94 is user-defined", ENC_EUCJP, hex("FE FE"), hex("F4 FC"), {2}},
        {"EUC-JP single shift 3 keeps the pair together", ENC_EUCJP, hex("8F B0 A1 41"), hex("'?' 41"), {1, 1}},
        {"EUC-JP pair cut off by the end", ENC_EUCJP, hex("41 A4"), hex("41 '?'"), {1, 1}},
        {"EUC-JP single shift at the end", ENC_EUCJP, hex("41 8E"), hex("41 '?'"), {1, 1}},
        {"EUC-JP pair before LF", ENC_EUCJP, hex("A4 0A 41"), hex("'?' 0A 41"), {1, 1, 1}},
        {"EUC-JP pair before single shift 2", ENC_EUCJP, hex("A4 8E B1"), hex("'?' B1"), {1, 1}},
        {"JIS kanji and back", ENC_JIS, hex("1B 24 42 24 22 1B 28 42 41"), hex("82 A0 41"), {2, 1}},
        {"JIS ESC $ @", ENC_JIS, hex("1B 24 40 30 21"), hex("88 9F"), {2}},
        {"JIS katakana designation", ENC_JIS, hex("1B 28 49 31"), hex("B1"), {1}},
        {"JIS SO and SI", ENC_JIS, hex("0E 31 0F 41"), hex("B1 41"), {1, 1}},
        {"JIS raw 8-bit katakana", ENC_JIS, hex("B1"), hex("B1"), {1}},
        {"JIS Roman", ENC_JIS, hex("1B 28 4A 5C 7E"), hex("5C 7E"), {1, 1}},
        {"JIS ESC ~ changes nothing", ENC_JIS, hex("1B 7E B1"), hex("B1"), {1}},
        {"JIS G1 as ASCII", ENC_JIS, hex("1B 29 42 C1"), hex("41"), {1}},
        {"JIS G1 as Roman", ENC_JIS, hex("1B 29 4A C1"), hex("41"), {1}},
        {"JIS G1 as kanji, right half", ENC_JIS, hex("1B 24 29 42 A4 A2"), hex("82 A0"), {2}},
        {"JIS ESC N before any G2 designation", ENC_JIS, hex("1B 4E 31"), hex("B1"), {1}},
        {"JIS ESC N after ESC * B", ENC_JIS, hex("1B 2A 42 1B 4E B1"), hex("31"), {1}},
        {"JIS ESC N after ESC * I", ENC_JIS, hex("1B 2A 49 1B 4E 31"), hex("B1"), {1}},
        {"JIS ESC O after ESC + J", ENC_JIS, hex("1B 2B 4A 1B 4F 5C"), hex("5C"), {1}},
        {"JIS ESC $ * B then single shift 2", ENC_JIS, hex("1B 24 2A 42 1B 4E 24 22"), hex("82 A0"), {2}},
        // An unknown escape: its ESC is one unit (read here as '?'), the bytes after it are read again in
        // the set in force.
        {"JIS unknown four-byte designation", ENC_JIS, hex("1B 24 42 1B 24 28 45"), hex("3F 82 A6 3F"), {1, 2, 1}},
        {"JIS unknown final byte of ESC $ )", ENC_JIS, hex("1B 24 29 43 41"), hex("3F 24 29 43 41"), {1, 1, 1, 1, 1}},
        {"JIS unknown two-byte escape in kanji", ENC_JIS, hex("1B 24 42 1B 21 21 41"), hex("3F 81 40 3F"), {1, 2, 1}},
        {"JIS ESC d", ENC_JIS, hex("'ab' 1B 'def'"), hex("'ab' 3F 'def'"), {1, 1, 1, 1, 1, 1}},
        {"JIS ESC $ d", ENC_JIS, hex("'ab' 1B '$def'"), hex("'ab' 3F '$def'"), {1, 1, 1, 1, 1, 1, 1}},
        {"JIS ESC ( D in katakana", ENC_JIS, hex("1B 28 49 1B 28 44 31"), hex("3F A8 C4 B1"), {1, 1, 1, 1}},
        {"JIS ends inside an escape", ENC_JIS, hex("41 1B 24"), hex("41 3F 24"), {1, 1, 1}},
        {"JIS ESC before CR LF", ENC_JIS, hex("41 1B 0D 0A 42"), hex("41 3F 0A 42"), {1, 1, 1, 1}},
        {"JIS ESC $ before LF", ENC_JIS, hex("1B 24 0A 41"), hex("3F 24 0A 41"), {1, 1, 1, 1}},
        {"JIS ESC $ ) before LF", ENC_JIS, hex("1B 24 29 0A 41"), hex("3F 24 29 0A 41"), {1, 1, 1, 1, 1}},
        {"JIS stray ESC keeps the set", ENC_JIS, hex("1B 24 42 1B 0A 24 22"), hex("3F 0A 82 A0"), {1, 1, 2}},
        {"EUC-JP ESC is a character", ENC_EUCJP, hex("1B A4 A2"), hex("1B 82 A0"), {1, 2}},
        {"JIS ends after ESC", ENC_JIS, hex("41 1B"), hex("41 3F"), {1, 1}},
        {"JIS ends after ESC $ )", ENC_JIS, hex("41 1B 24 29"), hex("41 3F 24 29"), {1, 1, 1, 1}},
        {"JIS ends after a single shift", ENC_JIS, hex("41 1B 4E"), hex("41"), {1}},
        {"JIS ends after a kanji designation", ENC_JIS, hex("1B 24 42"), {}, {}},
        {"JIS kanji mode stays over line ends", ENC_JIS, hex("1B 24 42 24 22 0D 0A 24 24"), hex("82 A0 0A 82 A2"),
         {2, 1, 2}},
        {"JIS kanji, odd byte before LF", ENC_JIS, hex("1B 24 42 24 0A 41 41"), hex("'?' 0A 91 60"), {1, 1, 2}},
        {"JIS kanji, CR first", ENC_JIS, hex("1B 24 42 0D 0A"), hex("0A"), {1}},
        {"JIS kanji with 7F", ENC_JIS, hex("1B 24 42 7F 41 24 7F"), hex("'?\?'"), {1, 1}},
        {"JIS kanji space pair", ENC_JIS, hex("1B 24 42 20 20"), hex("'?'"), {1}},
        {"JIS control bytes pass in every set, C1 bytes are invalid", ENC_JIS, hex("1B 28 49 09 85"), hex("09 '?'"), {1, 1}},
        {"EUC-JP escapes are characters", ENC_EUCJP, hex("1B 28 42 0E 0F E1"), hex("1B 28 42 0E 0F '?'"), {1, 1, 1, 1, 1, 1}},
    };
    for (const DecodeCase& c : cases) {
        ReadResult r = readAll(c.input, c.encoding);
        EXPECT_EQ(toHex(r.bytes), toHex(c.output)) << c.name;
        if (!c.results.empty()) {
            EXPECT_EQ(r.results, c.results) << c.name;
        }
    }
}

// The characters of the JIS sets beyond code page 932, as units, with what the reader counts.
TEST_F(Iso2022DecoderTest, Units) {
    struct Case {
        const char* name;
        Encoding encoding;
        Bytes input;
        std::u16string units;
        int64_t invalid;
        bool exact;  // exactRoundTrip at the end
    };
    const Case cases[] = {
        {"EUC-JP JIS X 0212", ENC_EUCJP, hex("8F B0 A1 8F A2 AF"), u"丂˘", 0, true},
        {"EUC-JP JIS X 0212 also in code page 932", ENC_EUCJP, hex("8F A2 F1"), u"№", 0, false},
        {"EUC-JP IBM extension through JIS X 0212", ENC_EUCJP, hex("8F D4 E3"), u"纊", 0, true},
        {"EUC-JP unassigned JIS X 0212", ENC_EUCJP, hex("8F A1 A1 41"), u"�" u"A", 1, false},
        {"EUC-JP user-defined rows", ENC_EUCJP, hex("F5 A1 FE FE 8F F5 A1 8F FE FE"), u"", 0, true},
        {"EUC-JP NEC row 13", ENC_EUCJP, hex("AD A1"), u"①", 0, true},
        {"EUC-JP NEC row 13 twin of row 2", ENC_EUCJP, hex("AD F0"), u"≒", 0, false},
        {"EUC-JP control bytes", ENC_EUCJP, hex("0E 0F 1B 24 42"), u"$B", 0, true},
        {"EUC-JP katakana", ENC_EUCJP, hex("8E B1 8E E0"), u"ｱ��", 2, false},
        {"EUC-JP unassigned JIS X 0208", ENC_EUCJP, hex("A9 A1"), u"�", 1, false},
        {"EUC-JP bytes 80 and FF", ENC_EUCJP, hex("80 FF"), u"��", 2, false},
        {"JIS ESC $ ( B", ENC_JIS, hex("1B 28 42 1B 24 28 42 24 22 1B 28 42"), u"あ", 0, false},
        {"JIS ESC $ ( @", ENC_JIS, hex("1B 28 42 1B 24 28 40 24 22 1B 28 42"), u"あ", 0, false},
        {"JIS ESC $ ( D", ENC_JIS, hex("1B 28 42 1B 24 28 44 30 21 1B 28 42"), u"丂", 0, false},
        {"JIS as its writer writes it", ENC_JIS, hex("1B 28 42 'a' 1B 24 42 24 22 1B 28 49 31 1B 28 42"), u"aあｱ", 0,
         true},
        {"JIS as its writer writes it, starting in kanji", ENC_JIS, hex("1B 28 42 1B 24 42 24 22 1B 28 42 'a'"), u"あ" u"a",
         0, true},
        {"JIS opening ESC ( B twice", ENC_JIS, hex("1B 28 42 1B 28 42 'a'"), u"a", 0, false},
        {"JIS without the opening ESC ( B", ENC_JIS, hex("'a'"), u"a", 0, true},
        {"JIS without the opening ESC ( B, kanji first", ENC_JIS, hex("1B 24 42 24 22 1B 28 42 'a'"), u"あa", 0, true},
        {"JIS LF inside katakana", ENC_JIS, hex("1B 28 42 'abc' 0A 1B 28 49 0A '4' 1B 28 42 0A"), u"abc\n\nｴ\n", 0,
         false},
        {"JIS tab inside kanji", ENC_JIS, hex("1B 24 42 24 22 09 1B 28 42"), u"あ\t", 0, false},
        {"JIS unknown escape kept, in kanji", ENC_JIS, hex("1B 24 42 24 22 1B 24 24 1B 28 42"), u"あ\xEF10い", 1, false},
        {"JIS unknown escape kept, after a designation", ENC_JIS, hex("'a' 1B 24 42 24 22 1B 28 42 1B 'x'"),
         u"aあ\xEF10x", 1, false},
        {"JIS ending in kanji", ENC_JIS, hex("1B 28 42 1B 24 42 24 22"), u"あ", 0, false},
        {"JIS unknown escape is counted and kept", ENC_JIS, hex("1B 28 42 1B 28 5A 'a'"), u"\xEF10(Za", 1, true},
    };
    for (const Case& c : cases) {
        TextFile f;
        std::u16string got;
        ASSERT_NO_FATAL_FAILURE(readUnitsOf(f, c.input, c.encoding, got)) << c.name;
        EXPECT_EQ(got, c.units) << c.name;
        EXPECT_EQ(f.invalidInput.count, c.invalid) << c.name;
        EXPECT_EQ(f.exactRoundTrip, c.exact) << c.name;
    }
}

// Every character of JIS X 0212 and of the user-defined rows, read from EUC-JP as the generated
// tables and the rows' arithmetic give it, and written back as the same bytes (those code page 932
// also has outside its IBM extensions are written with its codes, and left out here).
TEST_F(Iso2022DecoderTest, SupplementAndUserRowsAgainstTheTables) {
    Bytes euc;
    std::u16string units;
    for (unsigned row = 1; row <= 94; ++row) {
        for (unsigned cell = 1; cell <= 94; ++cell) {
            char16_t u = row >= 85 ? static_cast<char16_t>(0xE3AC + (row - 85) * 94 + cell - 1) : jis0212::toUnit[row - 1][cell - 1];
            // Code page 932's own codes win, but for its IBM extensions.
            unsigned code = row < 85 ? cp932::unitCode(u) : 0;
            if (u == 0 || (code != 0 && code < 0xFA00)) continue;
            euc.insert(euc.end(), {0x8F, static_cast<uint8_t>(row + 0xA0), static_cast<uint8_t>(cell + 0xA0)});
            units += u;
        }
        if (row >= 85) {
            for (unsigned cell = 1; cell <= 94; ++cell) {
                euc.insert(euc.end(), {static_cast<uint8_t>(row + 0xA0), static_cast<uint8_t>(cell + 0xA0)});
                units += static_cast<char16_t>(0xE000 + (row - 85) * 94 + cell - 1);
            }
        }
    }
    ASSERT_GT(units.size(), 5000u + 1880u);
    TextFile f;
    std::u16string got;
    ASSERT_NO_FATAL_FAILURE(readUnitsOf(f, euc, ENC_EUCJP, got));
    EXPECT_TRUE(got == units);
    EXPECT_EQ(f.invalidInput.count, 0);
    EXPECT_TRUE(f.exactRoundTrip);
    f.close();

    TextFile out;
    ASSERT_TRUE(out.open(widePath("out.txt").c_str(), 0, 1));
    out.beginWrite(ENC_EUCJP);
    out.writeUnits(units.data(), static_cast<int32_t>(units.size()));
    out.close();
    EXPECT_EQ(out.unmappable.count, 0);
    EXPECT_TRUE(getFile("out.txt") == euc);
}

TEST(DecodeInSet, SingleByteSets) {
    struct Case {
        int32_t set;
        uint8_t in;
        char16_t out;
    };
    const Case cases[] = {
        {SET_ASCII, 0x41, 0x41},       {SET_ASCII, 0xC1, 0x41},    {SET_ROMAN, 0x5C, 0x5C},
        {SET_KATAKANA, 0x31, 0xFF71},  {SET_KATAKANA, 0xB1, 0xFF71}, {SET_ASCII, 0x0A, 0x0A},
        {SET_KATAKANA, 0x9F, 0xFFFD},  {SET_KATAKANA, 0x60, 0xFFFD}, {7, 0x41, 0xFFFD},
        {-1, 0xC1, 0xFFFD},
    };
    for (const Case& c : cases) {
        TextFile f;
        char16_t out[2] = {};
        EXPECT_EQ(f.decodeInSet(out, c.set, c.in), 1);
        EXPECT_EQ(out[0], c.out) << c.set << " " << int(c.in);
    }
}

}  // namespace
