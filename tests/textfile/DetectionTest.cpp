/*
 * Checks which encoding is guessed from a file's bytes alone, and that reading afterwards starts
 * at the first byte. A case is put into a temporary file, opened for reading by a TextFile and
 * judged by detectEncoding, or by beginRead with ENC_DETECT where the text is read too. The inputs
 * are put together from hex literals with repeat and join, so that the deciding bytes can lie
 * inside the first sample of 16384 bytes, across its end or far behind it. Two tests switch on
 * failure hooks and have to switch them off again before the same file is judged a second time.
 * The last test takes a folder of short Japanese texts in place of hand-made bytes.
 */
#include <fstream>
#include <iterator>

#include "textfile/FailureHooks.h"
#include "TextFileTesting.h"

namespace {

struct DetectCase {
    const char* name;
    Bytes input;
    Encoding expected;
};

// Only whole copies are made, so the length is piece.size() * times: the six bytes A4 A2 A4 A4 0D
// 0A taken 400 times give 2400 bytes, still well inside one sample.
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
    // Each call overwrites the same temporary file and opens it with a new TextFile, so no state
    // passes from one case to the next. A failed open is only recorded: ASSERT_TRUE cannot be used
    // in a function that returns a value.
    Encoding detect(const Bytes& input) {
        putFile(input);
        TextFile f;
        EXPECT_TRUE(f.open(widePath().c_str(), 1, 0));
        return f.detectEncoding();
    }
};

// Where several encodings accept the input, the expected value shows which reading wins. FF FE,
// for example, begins two signatures: followed by 41 00 it means UTF-16LE, but followed by 00 00
// and a whole unit it means UTF-32LE, so the longer signature must take precedence.
TEST_F(DetectionTest, Cases) {
    const Bytes sjisText = hex("93 FA 96 7B 8C EA 82 CC 83 65 83 4C 83 58 83 67");      // 日本語のテキスト
    const Bytes eucText = hex("C6 FC CB DC B8 EC A4 CE A5 C6 A5 AD A5 B9 A5 C8");       // the same in EUC-JP
    const Bytes utf8Text = hex("E6 97 A5 E6 9C AC E8 AA 9E E3 81 AE E3 83 86 E3 82 AD");  // the same in UTF-8
    // Half-width katakana, one byte per character in Shift-JIS (A1 to DF). The same eight bytes
    // also pair up as four EUC-JP characters, C3DE BDB8 C4AF CCDF, so validity alone cannot decide
    // between the two.
    const Bytes katakanaWord = hex("C3 DE BD B8 C4 AF CC DF");
    // Exactly one sample of plain ASCII: whatever a case appends lies outside the sample and is
    // found only by looking further. One byte less, 16383, puts the E3 of E3 81 82 on the last
    // byte of the sample and its two trail bytes behind it.
    const Bytes ascii16k = repeat(hex("'a'"), 16384);
    const DetectCase cases[] = {
        {"empty", {}, ENC_UTF8},
        {"one byte", hex("41"), ENC_UTF8},
        {"one high byte", hex("A4"), ENC_SJIS},
        {"FF FE alone", hex("FF FE"), ENC_UTF16LE},
        {"FF FE text", hex("FF FE 41 00"), ENC_UTF16LE},
        {"FE FF", hex("FE FF 30 42"), ENC_UTF16BE},
        {"UTF-32LE signature", hex("FF FE 00 00 41 00 00 00"), ENC_UTF32LE},
        {"UTF-32BE signature", hex("00 00 FE FF 00 00 00 41"), ENC_UTF32BE},
        {"UTF-8 signature", hex("EF BB BF 61"), ENC_UTF8},
        {"UTF-8 signature alone", hex("EF BB BF"), ENC_UTF8},
        // Plain ASCII is UTF-8, however short.
        {"two ASCII bytes", hex("'ab'"), ENC_UTF8},
        {"three ASCII bytes", hex("'abc'"), ENC_UTF8},
        {"two ASCII bytes and CR LF", hex("'ab' 0D 0A"), ENC_UTF8},
        {"ASCII", hex("'hello world'"), ENC_UTF8},
        {"e acute alone", hex("C3 A9"), ENC_UTF8},
        {"ASCII with ESC", hex("'ab' 1B 24 42 24 22 1B 28 42"), ENC_JIS},
        {"UTF-7 run to '-'", hex("'Hi +AGE-!'"), ENC_UTF7},
        {"UTF-7 run to CR", hex("'a +MEI' 0D 0A"), ENC_UTF7},
        {"UTF-7 run to the end", hex("'a +MEI'"), ENC_UTF7},
        {"plus then a non-base64 byte", hex("'1+1=2'"), ENC_UTF8},
        // A UTF-7 run holds whole units; ASCII that only looks like one is UTF-8.
        {"plus and too few base64 characters", hex("'i+1' 0A"), ENC_UTF8},
        {"plus and base64 characters of no whole unit", hex("'x +abcd-'"), ENC_UTF8},
        {"plus, base64 and a space", hex("'a +MEI b'"), ENC_UTF8},
        {"plus minus alone", hex("'1 +- 2'"), ENC_UTF8},
        {"plus minus and a run", hex("'1 +- 2 +MEI-'"), ENC_UTF7},
        {"ESC wins over plus", hex("'a+b' 1B"), ENC_JIS},
        {"six zero bytes", hex("00 00 00 00 00 00"), ENC_UTF8},
        {"UTF-16LE without signature has NUL bytes", hex("41 00 42 00 43 00 44 00"), ENC_UTF8},
        {"UTF-32LE without signature", hex("41 00 00 00 42 00 00 00"), ENC_UTF32LE},
        {"UTF-32BE without signature", hex("00 00 00 41 00 00 30 42"), ENC_UTF32BE},
        {"Shift-JIS", sjisText, ENC_SJIS},
        {"EUC-JP", eucText, ENC_EUCJP},
        {"UTF-8", utf8Text, ENC_UTF8},
        // Valid as both Shift-JIS and EUC-JP: the reading that looks more Japanese (here hiragana,
        // not half-width punctuation) wins over the short-file rule.
        {"short EUC-JP with CR LF, valid Shift-JIS", hex("A4 A2 A4 A4 0D 0A A4 A8"), ENC_EUCJP},
        {"short Shift-JIS katakana with CR LF, valid EUC-JP", hex("B6 C0 B6 C5 0D 0A"), ENC_SJIS},
        {"the same without CR", hex("A4 A2 A4 A4 0A A4 A8"), ENC_EUCJP},
        {"long EUC-JP with CR LF", join({repeat(hex("A4 A2 A4 A4 0D 0A"), 400)}), ENC_EUCJP},
        {"katakana word", join({hex("'x'"), katakanaWord}), ENC_SJIS},
        {"katakana word too near the end, still katakana by its score",
         join({hex("'x'"), Bytes(katakanaWord.begin(), katakanaWord.end() - 1)}), ENC_SJIS},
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
        {"long ASCII", join({ascii16k, repeat(hex("'b'"), 30000)}), ENC_UTF8},
        {"ASCII of two whole blocks", join({ascii16k, ascii16k}), ENC_UTF8},
        {"ASCII of exactly one sample", ascii16k, ENC_UTF8},
        {"a UTF-7 sample is not looked past", join({hex("'+AGE-'"), ascii16k, eucText}), ENC_UTF7},
        {"a plus that is no UTF-7 is looked past", join({hex("'1+1=2'"), ascii16k, eucText}), ENC_EUCJP},
        {"a plus minus is looked past", join({hex("'1 +- 2'"), ascii16k, eucText}), ENC_EUCJP},
        {"neither EUC-JP nor UTF-8", hex("81 40 82 A0 83 41 0A 84 42"), ENC_SJIS},
        {"invalid everywhere", hex("41 42 43 80 FF 80 FF"), ENC_UTF8},
        {"UTF-8 cut off at the end", hex("E3 81 82 E3 81"), ENC_UTF8},
        {"the only UTF-8 sequence cut by the end of the sample", join({repeat(hex("'a'"), 16383), hex("E3 81 82 0A")}),
         ENC_UTF8},
        // Whole multi-byte UTF-8 sequences outweigh the short-file rule and EUC-JP.
        {"short UTF-8 with CR LF, also valid Shift-JIS", hex("E3 81 93 E3 82 93 E3 81 AB E3 81 A1 E3 81 AF 0D 0A"),
         ENC_UTF8},
        {"Latin UTF-8 that is also valid EUC-JP", hex("'caf' C3 A9 0A"), ENC_UTF8},
        {"the same with CR LF", hex("'na' C3 AF 've' 0D 0A"), ENC_UTF8},
        // Two-byte sequences of other scripts that EUC-JP kanji also make: the Japanese reading wins
        // when it reads well.
        {"EUC-JP 名前, also valid UTF-8", hex("CC BE C1 B0 0A"), ENC_EUCJP},
        {"EUC-JP 文法, also valid UTF-8", hex("CA B8 CB A1 0A"), ENC_EUCJP},
        {"UTF-8 Arabic", hex("D9 85 D8 B1 D8 AD D8 A8 D8 A7 0A"), ENC_UTF8},
        {"UTF-8 Greek", hex("CE B1 CE B2 CE B3 0A"), ENC_UTF8},
        {"an overlong form is no UTF-8", hex("C0 AF C1 BF 0A"), ENC_EUCJP},
        {"EUC-JP Greek with CR LF, valid Shift-JIS", hex("A6 A9 A6 AA A6 AB 0D 0A"), ENC_EUCJP},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch. The name is needed in the message
    // because every case fails on the same source line.
    for (const DetectCase& c : cases) {
        EXPECT_EQ(detect(c.input), c.expected) << c.name;
    }
}

// Binary files are UTF-8 with the binary flag, so that their escape units give every byte back;
// UTF-32 needs whole units of scalar values.
TEST_F(DetectionTest, BinaryAndUtf32) {
    // On its own this text is detected as EUC-JP; a single 00 between two copies of it must be
    // enough to make the file binary.
    const Bytes eucText = hex("C6 FC CB DC B8 EC A4 CE A5 C6 A5 AD A5 B9 A5 C8");
    Bytes elf = hex("7F 'ELF' 02 01 01 00 00 00 00 00 00 00 00 00 03 00 3E 00 01 00 00 00");
    // 37 is odd, so i * 37 + 11 modulo 256 takes each byte value once in the first 256 steps: 11,
    // 48, 85 and so on. The round trip at the end of the test therefore covers every byte value,
    // NUL, CR and LF among them.
    for (int i = 0; i < 300; ++i) elf.push_back(static_cast<uint8_t>(i * 37 + 11));
    Bytes noise;  // no NUL, and no text in any encoding
    // Gives 80 FF 82 FF 84 FF and so on, the even places staying within 80 to 8C. FF never occurs
    // in UTF-8 and is no trail byte in Shift-JIS or EUC-JP, so no pair decodes.
    for (int i = 0; i < 600; ++i) noise.push_back(static_cast<uint8_t>(i % 2 ? 0xFF : 0x80 + i % 13));
    Bytes brokenSjis = repeat(hex("93 FA 96 7B 8C EA 0D 0A"), 40);
    // Offset 17 is 2 * 8 + 1, the second byte of the third eight-byte line: 93 FA becomes 93 FF,
    // which is no Shift-JIS character. One bad byte in 320 must not turn the text into a binary
    // file.
    brokenSjis[17] = 0xFF;
    const struct {
        const char* name;
        Bytes input;
        Encoding expected;
        // Kept apart from the encoding because ENC_UTF8 is the answer both for a text such as
        // 'abc' and for a binary file.
        bool binary;
    } cases[] = {
        {"a NUL byte in ASCII", hex("'abc' 00 'def'"), ENC_UTF8, true},
        {"a NUL byte in EUC-JP", join({eucText, hex("00"), eucText}), ENC_UTF8, true},
        {"an executable", elf, ENC_UTF8, true},
        {"a mebibyte of NUL bytes", Bytes(1 << 20, 0), ENC_UTF8, true},
        {"NUL far after an ASCII sample", join({repeat(hex("'a'"), 20000), hex("00")}), ENC_UTF8, true},
        {"mostly invalid", noise, ENC_UTF8, true},
        {"Shift-JIS with one broken byte", brokenSjis, ENC_SJIS, false},
        {"ASCII", hex("'abc'"), ENC_UTF8, false},
        {"UTF-32LE", hex("41 00 00 00 42 30 00 00 00 F6 01 00"), ENC_UTF32LE, false},
        {"UTF-32BE", hex("00 00 00 41 00 00 30 42 00 01 F6 00"), ENC_UTF32BE, false},
        {"UTF-32LE cut in a unit", hex("41 00 00 00 42 30 00"), ENC_UTF8, true},
        {"UTF-32BE above U+10FFFF", hex("00 00 00 41 00 11 00 00"), ENC_UTF8, true},
        {"UTF-32LE surrogate", hex("41 00 00 00 00 D8 00 00"), ENC_UTF8, true},
        {"UTF-32 of U+0000", hex("00 00 00 00 00 00 00 41"), ENC_UTF8, true},
    };
    for (const auto& c : cases) {
        putFile(c.input);
        // The TextFile is held here, not inside detect, because the binary flag belongs to the
        // object and is read after detectEncoding has run.
        TextFile f;
        ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
        EXPECT_EQ(f.detectEncoding(), c.expected) << c.name;
        EXPECT_EQ(f.binary, c.binary) << c.name;
    }
    // A binary file comes back byte for byte, its CR bytes too: they are characters, not line ends.
    elf = join({elf, hex("0D 0A 'a' 0D 'b' 0A 0D")});
    putFile(elf);
    TextFile in;
    ASSERT_TRUE(in.open(widePath().c_str(), 1, 0));
    in.beginRead(ENC_DETECT);
    EXPECT_TRUE(in.binary);
    EXPECT_TRUE(in.exactRoundTrip);
    std::u16string units;
    char16_t u[2];
    // One character comes per call, as one unit or as the two of a surrogate pair, hence the room
    // for two; a result of 0 or less ends the text.
    for (int32_t n; (n = in.readUnits(u)) > 0;) units.append(u, static_cast<size_t>(n));
    TextFile out;
    ASSERT_TRUE(out.open(widePath("copy").c_str(), 0, 1));
    // The writer gets what the reader found out, the encoding and whether there was a signature,
    // since a signature added or dropped would already break the byte comparison.
    out.beginWrite(in.encoding, in.signatureRead);
    out.writeUnits(units.data(), static_cast<int32_t>(units.size()));
    out.endWrite();
    // The comparison reads the file from disk, so the bytes still held in the writer's buffer have
    // to be out first.
    out.close();
    EXPECT_EQ(toHex(getFile("copy")), toHex(elf));
    // The tail added above alone holds three CR bytes, one of them before an LF and one as the
    // very last byte; none may be counted as a line end.
    EXPECT_EQ(in.crCount + in.crlfCount, 0);
}

TEST_F(DetectionTest, BeginReadDetectsAndStartsAtTheFirstByte) {
    ReadResult r = readAll(hex("FF FE 41 00 42 00"), ENC_DETECT);
    EXPECT_EQ(r.encoding, ENC_UTF16LE);
    EXPECT_EQ(r.bytes, hex("'AB'"));
    // The text comes out in code page 932: 24 22 between the two escape sequences is one hiragana,
    // 82 A0 in Shift-JIS, and the sequences themselves yield nothing.
    r = readAll(hex("1B 24 42 24 22 1B 28 42 41"), ENC_DETECT);
    EXPECT_EQ(r.encoding, ENC_JIS);
    EXPECT_EQ(r.bytes, hex("82 A0 41"));
    // Detection that read past an ASCII sample still starts at the first byte.
    const Bytes ascii = repeat(hex("'a'"), 20000);
    // The first byte that is not ASCII lies at offset 20000, behind the 16384 of the sample. If
    // reading went on from where detection stopped, part of the leading run would be missing from
    // the result.
    r = readAll(join({ascii, hex("E3 81 82 0A")}), ENC_DETECT);
    EXPECT_EQ(r.encoding, ENC_UTF8);
    EXPECT_EQ(r.bytes, join({ascii, hex("82 A0 0A")}));
}

TEST_F(DetectionTest, ReadFailurePastTheSampleDecidesOnWhatWasRead) {
    // The fill of open succeeds (the two rewinds keep it); the next, still before the EUC-JP, fails.
    putFile(join({repeat(hex("'a'"), 2 * FileBuffer::BUFFER_SIZE), hex("C6 FC CB DC B8 EC")}));
    TextFile f;
    // The first argument is the number of fills that succeed before one fails. The first fill
    // brings BUFFER_SIZE bytes of 'a' and the second fails, so detection has seen nothing but
    // ASCII and answers UTF-8.
    textfile::setReadFailure(1, 1);
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    Encoding e = f.detectEncoding();
    textfile::setReadFailure(0, 0);
    EXPECT_EQ(e, ENC_UTF8);
    EXPECT_TRUE(f.readFailed());
    // Opening again drops the recorded failure, and with the hook off detection gets as far as the
    // EUC-JP bytes.
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    EXPECT_EQ(f.detectEncoding(), ENC_EUCJP);
}

TEST_F(DetectionTest, FailedSampleAllocationGivesShiftJis) {
    putFile(hex("C6 FC CB DC B8 EC"));
    TextFile f;
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    // Set only after open, which allocates a buffer of its own and would otherwise be the one to
    // fail.
    textfile::setAllocFailure(0, 1);
    Encoding e = f.detectEncoding();
    textfile::setAllocFailure(0, 0);
    EXPECT_EQ(e, ENC_SJIS);
    // The failed attempt leaves the open file usable: the same object, asked again without
    // reopening, now recognises the text.
    EXPECT_EQ(f.detectEncoding(), ENC_EUCJP);
}

// Short real-looking Japanese texts (notes, mails, code comments, CSV, logs, manual text; LF and CR
// LF; some with half-width katakana) as iconv wrote them in code page 932 and in EUC-JP-MS: see
// data/detection/make.sh. Each must come back as its own encoding.
TEST_F(DetectionTest, ShortJapaneseTexts) {
    // The macro has to be defined by the build as the path of the folder that holds sjis and
    // eucjp.
    const std::string root = PENNARO_DETECTION_CORPUS;
    int64_t files = 0;
    for (const auto& [folder, expected] : {std::pair<const char*, Encoding>{"sjis", ENC_SJIS}, {"eucjp", ENC_EUCJP}}) {
        for (const auto& entry : std::filesystem::directory_iterator(root + "/" + folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The stream buffer iterators skip no whitespace, so CR and LF arrive as they are. The
            // extra parentheses around the first iterator keep the line from being parsed as a
            // function declaration.
            Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(detect(bytes), expected) << folder << "/" << entry.path().filename().string();
            ++files;
        }
    }
    // With empty folders the loops would pass without checking anything; the count shows that the
    // corpus was there.
    EXPECT_GT(files, 400);
}

}  // namespace
