#include "TextFileTesting.h"

namespace {

struct UnitCase {
    const char* name;
    Encoding encoding;
    Bytes input;
    std::vector<int32_t> units;  // readUnicodeUnit until -1
};

class UnicodeDecoderTest : public TempDirTest {
protected:
    std::vector<int32_t> units(const Bytes& input, Encoding e) {
        putFile(input);
        TextFile f;
        std::vector<int32_t> out;
        if (!f.open(widePath().c_str(), 1, 0)) return out;
        f.beginRead(e);
        for (size_t guard = 0; guard <= input.size(); ++guard) {
            int32_t u = f.readUnicodeUnit();
            if (u < 0) break;
            out.push_back(u);
        }
        return out;
    }
};

TEST_F(UnicodeDecoderTest, Units) {
    const UnitCase cases[] = {
        {"UTF-16LE with signature", ENC_UTF16LE, hex("FF FE 41 00"), {0x41}},
        {"UTF-16BE with signature", ENC_UTF16BE, hex("FE FF 30 42"), {0x3042}},
        {"UTF-16LE odd length", ENC_UTF16LE, hex("41 00 42"), {0x41}},
        {"UTF-16LE surrogates pass as units", ENC_UTF16LE, hex("3D D8 00 DE"), {0xD83D, 0xDE00}},
        {"UTF-16BE FEFF in the middle", ENC_UTF16BE, hex("00 41 FE FF 00 42"), {0x41, 0x42}},
        {"UTF-32LE high half ignored", ENC_UTF32LE, hex("41 00 01 00"), {0x41}},
        {"UTF-32BE high half ignored", ENC_UTF32BE, hex("00 01 30 42"), {0x3042}},
        {"UTF-32LE signature", ENC_UTF32LE, hex("FF FE 00 00 42 30 00 00"), {0x3042}},
        {"UTF-32BE cut short", ENC_UTF32BE, hex("00 00 30 42 00 00 30"), {0x3042}},
        {"UTF-8 three bytes", ENC_UTF8, hex("E3 81 82"), {0x3042}},
        {"UTF-8 two bytes", ENC_UTF8, hex("C3 A9"), {0xE9}},
        {"UTF-8 lone continuation", ENC_UTF8, hex("80"), {0x80}},
        {"UTF-8 FE and FF", ENC_UTF8, hex("FE FF 41"), {0xFE, 0xFF, 0x41}},
        {"UTF-8 four bytes", ENC_UTF8, hex("F0 9F 98 80"), {0xF600}},
        {"UTF-8 five bytes", ENC_UTF8, hex("F8 88 80 81 82 41"), {0x0042, 0x41}},
        {"UTF-8 six bytes", ENC_UTF8, hex("FC 84 80 80 81 82"), {0x0042}},
        {"UTF-8 signature dropped", ENC_UTF8, hex("EF BB BF 61"), {0x61}},
        {"UTF-8 FEFF in the middle dropped", ENC_UTF8, hex("61 EF BB BF 62"), {0x61, 0x62}},
        {"UTF-8 cut off", ENC_UTF8, hex("41 E3 81"), {0x41}},
        {"UTF-8 sequence cut short by ASCII", ENC_UTF8, hex("E3 41 42"), {0xFFFD, 'A', 'B'}},
        {"UTF-8 two-byte sequence cut short by LF", ENC_UTF8, hex("C3 0A"), {0xFFFD, 0x0A}},
        {"UTF-8 three-byte sequence cut short by CR", ENC_UTF8, hex("E3 81 0D 0A"), {0xFFFD, 0x0D, 0x0A}},
        {"UTF-8 four-byte sequence cut short by a lead byte", ENC_UTF8, hex("F0 9F E3 81 82"), {0xFFFD, 0x3042}},
        {"UTF-8 lead byte inside a sequence starts the next", ENC_UTF8, hex("E3 C1 82"), {0xFFFD, 0x0042}},
        {"UTF-7 Hi +AGE-!", ENC_UTF7, hex("'Hi +AGE-!'"), {'H', 'i', ' ', 'a', '!'}},
        {"UTF-7 +-", ENC_UTF7, hex("'+-'"), {'+'}},
        {"UTF-7 run ended by CR", ENC_UTF7, hex("'+AGE' 0D"), {'a', 0x0D}},
        {"UTF-7 run ended by full stop", ENC_UTF7, hex("'+AGE.'"), {'a', '.'}},
        {"UTF-7 three units", ENC_UTF7, hex("'+ZeVnLIqe-'"), {0x65E5, 0x672C, 0x8A9E}},
        {"UTF-7 two units", ENC_UTF7, hex("'+AGEAYg-x'"), {'a', 'b', 'x'}},
        {"UTF-7 plus at the end", ENC_UTF7, hex("'a+'"), {'a'}},
        {"UTF-7 signature", ENC_UTF7, hex("'+/v8-a'"), {'a'}},
        {"UTF-7 plus inside a run is base64", ENC_UTF7, hex("'+AGE+AG-'"), {'a', 0x3E00}},
        {"UTF-7 group cut off", ENC_UTF7, hex("'+AG'"), {}},
        {"UTF-7 group cut by a full stop", ENC_UTF7, hex("'+A..-'"), {'.', '.', '-'}},
        {"UTF-7 group cut by CR LF", ENC_UTF7, hex("'a+b' 0D 0A 'c'"), {'a', 0x0D, 0x0A, 'c'}},
        {"UTF-7 group cut by '-'", ENC_UTF7, hex("'+AG-x'"), {'x'}},
        {"UTF-7 second unit cut by LF", ENC_UTF7, hex("'+AGEA' 0A"), {'a', 0x0A}},
        {"UTF-7 third unit cut by space", ENC_UTF7, hex("'+AGEAYgB z'"), {'a', 'b', ' ', 'z'}},
        {"UTF-7 minus after a full group", ENC_UTF7, hex("'+ZeVnLIqe--'"), {0x65E5, 0x672C, 0x8A9E, '-'}},
    };
    for (const UnitCase& c : cases) EXPECT_EQ(units(c.input, c.encoding), c.units) << c.name;
}

TEST_F(UnicodeDecoderTest, ReadCharConvertsToTheSystemCodePage) {
    struct Case {
        const char* name;
        Encoding encoding;
        Bytes input;
        Bytes output;
        std::vector<int32_t> results;
    };
    const Case cases[] = {
        {"kana", ENC_UTF16LE, hex("FF FE 42 30 41 00"), hex("82 A0 41"), {2, 1}},
        {"half-width katakana", ENC_UTF8, hex("EF BD B1"), hex("B1"), {1}},
        {"Hangul has no form", ENC_UTF16BE, hex("AC 00"), hex("'?'"), {1}},
        {"kanji", ENC_UTF32BE, hex("00 00 65 E5"), hex("93 FA"), {2}},
        {"NUL", ENC_UTF16LE, hex("00 00 41 00"), hex("00 41"), {1, 1}},
        {"UTF-7 kana", ENC_UTF7, hex("'+MEI-'"), hex("82 A0"), {2}},
    };
    for (const Case& c : cases) {
        ReadResult r = readAll(c.input, c.encoding);
        EXPECT_EQ(toHex(r.bytes), toHex(c.output)) << c.name;
        EXPECT_EQ(r.results, c.results) << c.name;
    }
}

}  // namespace
