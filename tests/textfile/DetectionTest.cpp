#include "textfile/FailureHooks.h"
#include "TextFileTesting.h"

namespace {

struct DetectCase {
    const char* name;
    Bytes input;
    Encoding expected;
};

Bytes repeat(const Bytes& piece, size_t times) {
    Bytes out;
    for (size_t i = 0; i < times; ++i) out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class DetectionTest : public TempDirTest {
protected:
    Encoding detect(const Bytes& input) {
        putFile(input);
        TextFile f;
        EXPECT_TRUE(f.open(widePath().c_str(), 1, 0));
        return f.detectEncoding();
    }
};

TEST_F(DetectionTest, Cases) {
    const Bytes sjisText = hex("93 FA 96 7B 8C EA 82 CC 83 65 83 4C 83 58 83 67");      // 日本語のテキスト
    const Bytes eucText = hex("C6 FC CB DC B8 EC A4 CE A5 C6 A5 AD A5 B9 A5 C8");       // the same in EUC-JP
    const Bytes utf8Text = hex("E6 97 A5 E6 9C AC E8 AA 9E E3 81 AE E3 83 86 E3 82 AD");  // the same in UTF-8
    const Bytes katakanaWord = hex("C3 DE BD B8 C4 AF CC DF");
    const Bytes ascii16k = repeat(hex("'a'"), 16384);
    const DetectCase cases[] = {
        {"empty", {}, ENC_SJIS},
        {"one byte", hex("41"), ENC_SJIS},
        {"one high byte", hex("A4"), ENC_SJIS},
        {"FF FE alone", hex("FF FE"), ENC_UTF16LE},
        {"FF FE text", hex("FF FE 41 00"), ENC_UTF16LE},
        {"FE FF", hex("FE FF 30 42"), ENC_UTF16BE},
        {"UTF-32LE signature", hex("FF FE 00 00 41 00 00 00"), ENC_UTF32LE},
        {"UTF-32BE signature", hex("00 00 FE FF 00 00 00 41"), ENC_UTF32BE},
        {"UTF-8 signature", hex("EF BB BF 61"), ENC_UTF8},
        {"UTF-8 signature alone", hex("EF BB BF"), ENC_UTF8},
        {"two ASCII bytes", hex("'ab'"), ENC_EUCJP},
        {"three ASCII bytes", hex("'abc'"), ENC_EUCJP},
        {"two ASCII bytes and CR LF", hex("'ab' 0D 0A"), ENC_SJIS},
        {"ASCII", hex("'hello world'"), ENC_SJIS},
        {"ASCII with ESC", hex("'ab' 1B 24 42 24 22 1B 28 42"), ENC_JIS},
        {"UTF-7 run to '-'", hex("'Hi +AGE-!'"), ENC_UTF7},
        {"UTF-7 run to CR", hex("'a +MEI' 0D 0A"), ENC_UTF7},
        {"UTF-7 run to the end", hex("'a +MEI'"), ENC_UTF7},
        {"plus then a non-base64 byte", hex("'1+1=2'"), ENC_SJIS},
        {"ESC wins over plus", hex("'a+b' 1B"), ENC_JIS},
        {"six zero bytes", hex("00 00 00 00 00 00"), ENC_UTF32BE},
        {"UTF-16LE without signature", hex("41 00 42 00 43 00 44 00"), ENC_SJIS},
        {"UTF-32LE without signature", hex("41 00 00 00 42 00 00 00"), ENC_UTF32LE},
        {"UTF-32BE without signature", hex("00 00 00 41 00 00 30 42"), ENC_UTF32BE},
        {"Shift-JIS", sjisText, ENC_SJIS},
        {"EUC-JP", eucText, ENC_EUCJP},
        {"UTF-8", utf8Text, ENC_UTF8},
        {"short EUC-JP with CR LF, valid Shift-JIS", hex("A4 A2 A4 A4 0D 0A A4 A8"), ENC_SJIS},
        {"the same without CR", hex("A4 A2 A4 A4 0A A4 A8"), ENC_EUCJP},
        {"long EUC-JP with CR LF", join({repeat(hex("A4 A2 A4 A4 0D 0A"), 400)}), ENC_EUCJP},
        {"katakana word", join({hex("'x'"), katakanaWord}), ENC_SJIS},
        {"katakana word too near the end", join({hex("'x'"), Bytes(katakanaWord.begin(), katakanaWord.end() - 1)}),
         ENC_EUCJP},
        {"katakana word after Shift-JIS was ruled out", join({hex("FE"), katakanaWord}), ENC_EUCJP},
        {"EUC-JP inside the sample", join({repeat(hex("'a'"), 16000), eucText}), ENC_EUCJP},
        // A sample of plain ASCII is looked past, to the first byte that is not ASCII.
        {"EUC-JP after an ASCII sample", join({ascii16k, eucText}), ENC_EUCJP},
        {"UTF-8 after an ASCII sample", join({ascii16k, utf8Text}), ENC_UTF8},
        {"Shift-JIS after an ASCII sample", join({ascii16k, sjisText}), ENC_SJIS},
        {"ESC after an ASCII sample", join({ascii16k, hex("'ab' 1B 24 42 24 22 1B 28 42")}), ENC_JIS},
        {"far after an ASCII sample", join({ascii16k, repeat(hex("'b'"), 50000), hex("0A"), eucText}), ENC_EUCJP},
        {"UTF-8 across the end of a block", join({ascii16k, repeat(hex("'b'"), 16383), utf8Text}), ENC_UTF8},
        {"katakana word after an ASCII sample", join({ascii16k, katakanaWord}), ENC_SJIS},
        {"no short-file rule after an ASCII sample", join({ascii16k, hex("A4 A2 A4 A4 0D 0A A4 A8")}), ENC_EUCJP},
        {"long ASCII", join({ascii16k, repeat(hex("'b'"), 30000)}), ENC_SJIS},
        {"ASCII of two whole blocks", join({ascii16k, ascii16k}), ENC_SJIS},
        {"ASCII of exactly one sample", ascii16k, ENC_SJIS},
        {"a UTF-7 sample is not looked past", join({hex("'+AGE-'"), ascii16k, eucText}), ENC_UTF7},
        {"a plus that is no UTF-7 is looked past", join({hex("'1+1=2'"), ascii16k, eucText}), ENC_EUCJP},
        {"neither EUC-JP nor UTF-8", hex("81 40 82 A0 83 41 0A 84 42"), ENC_SJIS},
        {"invalid everywhere", hex("41 42 43 80 FF 80 FF"), ENC_SJIS},
        {"UTF-8 cut off at the end", hex("E3 81 82 E3 81"), ENC_UTF8},
        {"the only UTF-8 sequence cut by the end of the sample", join({repeat(hex("'a'"), 16383), hex("E3 81 82 0A")}),
         ENC_UTF8},
        // Whole multi-byte UTF-8 sequences outweigh the short-file rule and EUC-JP.
        {"short UTF-8 with CR LF, also valid Shift-JIS", hex("E3 81 93 E3 82 93 E3 81 AB E3 81 A1 E3 81 AF 0D 0A"),
         ENC_UTF8},
        {"Latin UTF-8 that is also valid EUC-JP", hex("'caf' C3 A9 0A"), ENC_UTF8},
        {"the same with CR LF", hex("'na' C3 AF 've' 0D 0A"), ENC_UTF8},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(detect(c.input), c.expected) << c.name;
    }
}

TEST_F(DetectionTest, BeginReadDetectsAndStartsAtTheFirstByte) {
    ReadResult r = readAll(hex("FF FE 41 00 42 00"), ENC_DETECT);
    EXPECT_EQ(r.encoding, ENC_UTF16LE);
    EXPECT_EQ(r.bytes, hex("'AB'"));
    r = readAll(hex("1B 24 42 24 22 1B 28 42 41"), ENC_DETECT);
    EXPECT_EQ(r.encoding, ENC_JIS);
    EXPECT_EQ(r.bytes, hex("82 A0 41"));
    // Detection that read past an ASCII sample still starts at the first byte.
    const Bytes ascii = repeat(hex("'a'"), 20000);
    r = readAll(join({ascii, hex("E3 81 82 0A")}), ENC_DETECT);
    EXPECT_EQ(r.encoding, ENC_UTF8);
    EXPECT_EQ(r.bytes, join({ascii, hex("82 A0 0A")}));
}

TEST_F(DetectionTest, ReadFailurePastTheSampleDecidesOnWhatWasRead) {
    // The fill of open succeeds (the two rewinds keep it); the next, still before the EUC-JP, fails.
    putFile(join({repeat(hex("'a'"), 2 * FileBuffer::BUFFER_SIZE), hex("C6 FC CB DC B8 EC")}));
    TextFile f;
    textfile::setReadFailure(1, 1);
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    Encoding e = f.detectEncoding();
    textfile::setReadFailure(0, 0);
    EXPECT_EQ(e, ENC_SJIS);
    EXPECT_TRUE(f.readFailed());
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    EXPECT_EQ(f.detectEncoding(), ENC_EUCJP);
}

TEST_F(DetectionTest, FailedSampleAllocationGivesShiftJis) {
    putFile(hex("C6 FC CB DC B8 EC"));
    TextFile f;
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    textfile::setAllocFailure(0, 1);
    Encoding e = f.detectEncoding();
    textfile::setAllocFailure(0, 0);
    EXPECT_EQ(e, ENC_SJIS);
    EXPECT_EQ(f.detectEncoding(), ENC_EUCJP);
}

}  // namespace
