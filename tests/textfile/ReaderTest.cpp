/*
 * Reads short encoded texts through TextFile::readChar and checks the system-code-page bytes, the
 * results of the calls and the three newline counters. The table cases go through readAll, which
 * puts the input in a file, calls beginRead and reads until 0. A second table sets its inputs
 * behind a long run of 'a', so that characters and line ends meet a refill of the read buffer. The
 * remaining tests set the counters by hand for dominantNewline, and call beginRead twice on one
 * open file.
 */
#include "TextFileTesting.h"

namespace {

// A line end comes out as one 0A, and the counters tell which kind it was. A CR LF pair adds to
// crlf alone: 0D 0D 0A gives 0A 0A with cr 1, lf 0 and crlf 1.
struct ReadCase {
    const char* name;
    Encoding encoding;
    Bytes input;
    Bytes output;                  // all characters' bytes in turn
    std::vector<int32_t> results;  // readChar's results; empty: not checked
    int32_t cr, lf, crlf;
};

using ReaderTest = TempDirTest;

void check(const TempDirTest::ReadResult& r, const ReadCase& c) {
    EXPECT_EQ(toHex(r.bytes), toHex(c.output)) << c.name;
    // The cases without output leave the list empty too; comparing the bytes is enough there, as a
    // result above 0 would have added bytes.
    if (!c.results.empty()) {
            EXPECT_EQ(r.results, c.results) << c.name;
        }
    EXPECT_EQ(r.crCount, c.cr) << c.name;
    EXPECT_EQ(r.lfCount, c.lf) << c.name;
    EXPECT_EQ(r.crlfCount, c.crlf) << c.name;
}

TEST_F(ReaderTest, NewlinesAndShiftJis) {
    // In Shift-JIS the second byte decides what becomes of a lead byte. 82 FD and 82 FF have no
    // character but are still one result of 2 each, while 82 40 gives 1 and 1, so that the ASCII
    // byte is not swallowed. Either way the bytes come out unchanged. A JIS escape sequence gives
    // no result of its own, so 0D 1B 28 42 0A still counts as one CR LF.
    const ReadCase cases[] = {
        {"CR LF", ENC_SJIS, hex("'a' 0D 0A 'b'"), hex("'a' 0A 'b'"), {1, 1, 1}, 0, 0, 1},
        {"lone CR", ENC_SJIS, hex("'a' 0D 'b'"), hex("'a' 0A 'b'"), {1, 1, 1}, 1, 0, 0},
        {"CR at the end", ENC_SJIS, hex("'a' 0D"), hex("'a' 0A"), {1, 1}, 1, 0, 0},
        {"CR alone", ENC_SJIS, hex("0D"), hex("0A"), {1}, 1, 0, 0},
        {"CR CR LF", ENC_SJIS, hex("0D 0D 0A"), hex("0A 0A"), {1, 1}, 1, 0, 1},
        {"LF CR", ENC_SJIS, hex("0A 0D"), hex("0A 0A"), {1, 1}, 1, 1, 0},
        {"CR CR CR", ENC_SJIS, hex("0D 0D 0D"), hex("0A 0A 0A"), {1, 1, 1}, 3, 0, 0},
        {"LF LF", ENC_SJIS, hex("0A 0A"), hex("0A 0A"), {1, 1}, 0, 2, 0},
        {"CR then a double-byte character", ENC_SJIS, hex("0D 82 A0"), hex("0A 82 A0"), {1, 2}, 1, 0, 0},
        {"double-byte characters", ENC_SJIS, hex("82 A0 88 9F 'x' FC FC"), hex("82 A0 88 9F 'x' FC FC"),
         {2, 2, 1, 2}, 0, 0, 0},
        {"lead byte at the end", ENC_SJIS, hex("'a' 82"), hex("'a' 82"), {1, 1}, 0, 0, 0},
        {"single-byte characters", ENC_SJIS, hex("80 A0 FD FE FF A1 DF 00 7F"), hex("80 A0 FD FE FF A1 DF 00 7F"),
         {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, 0},
        // An ASCII byte that makes no character with the lead byte is read again as itself.
        {"trail bytes 40, 7F, FD-FF", ENC_SJIS, hex("82 40 82 7F 82 FD 82 FF"), hex("82 40 82 7F 82 FD 82 FF"),
         {1, 1, 1, 1, 2, 2}, 0, 0, 0},
        {"invalid leads before ASCII", ENC_SJIS, hex("FA 7F FC 4C 81 7F FC 4B"), hex("FA 7F FC 4C 81 7F FC 4B"),
         {1, 1, 1, 1, 1, 1, 2}, 0, 0, 0},
        {"lead then lead", ENC_SJIS, hex("81 81 40"), hex("81 81 40"), {2, 1}, 0, 0, 0},
        // A lead byte never takes a byte below 0x40 as its trail.
        {"lead byte before LF", ENC_SJIS, hex("82 0A 'b'"), hex("82 0A 'b'"), {1, 1, 1}, 0, 1, 0},
        {"lead byte before CR LF", ENC_SJIS, hex("82 0D 0A 'b'"), hex("82 0A 'b'"), {1, 1, 1}, 0, 0, 1},
        {"CR, lead byte, LF", ENC_SJIS, hex("0D 82 0A"), hex("0A 82 0A"), {1, 1, 1}, 1, 1, 0},
        {"CR, lead byte, CR LF", ENC_SJIS, hex("0D E0 0D 0A"), hex("0A E0 0A"), {1, 1, 1}, 1, 0, 1},
        {"lead byte before 3F", ENC_SJIS, hex("9F 3F"), hex("9F 3F"), {1, 1}, 0, 0, 0},
        {"lead byte before NUL", ENC_SJIS, hex("82 00 41"), hex("82 00 41"), {1, 1, 1}, 0, 0, 0},
        {"UTF-16LE CR LF", ENC_UTF16LE, hex("0D 00 0A 00"), hex("0A"), {1}, 0, 0, 1},
        {"UTF-16BE CR, CR", ENC_UTF16BE, hex("00 0D 00 0D"), hex("0A 0A"), {1, 1}, 2, 0, 0},
        {"UTF-16LE CR then a kana", ENC_UTF16LE, hex("0D 00 42 30"), hex("0A 82 A0"), {1, 2}, 1, 0, 0},
        {"EBCDIC CR, LF", ENC_EBCDIC, hex("0D 25"), hex("0A"), {1}, 0, 0, 1},
        {"EBCDIC 0A and 25 are both LF", ENC_EBCDIC, hex("0A 25"), hex("0A 0A"), {1, 1}, 0, 2, 0},
        {"EBCDIC letters", ENC_EBCDIC, hex("81 62 C1 F0 40 15 6E 3E"), hex("B1 'aA0 ' 85 3E 3E"), {}, 0, 0, 0},
        {"UTF-7 CR inside a run ends it", ENC_UTF7, hex("'+AGE' 0D 0A 'b'"), hex("'a' 0A 'b'"), {}, 0, 0, 1},
        {"JIS designation between CR and LF", ENC_JIS, hex("0D 1B 28 42 0A"), hex("0A"), {1}, 0, 0, 1},
        {"EUC-JP CR then kana", ENC_EUCJP, hex("0D A4 A2"), hex("0A 82 A0"), {1, 2}, 1, 0, 0},
        {"empty", ENC_SJIS, {}, {}, {}, 0, 0, 0},
        {"encoding 10 reads nothing", 10, hex("'abc'"), {}, {}, 0, 0, 0},
        {"encoding -2 reads nothing", -2, hex("'abc'"), {}, {}, 0, 0, 0},
    };
    // Each case overwrites the same file and readAll opens it with a new TextFile, so no counter
    // carries over. readAll also calls readChar once more after the end and expects 0 again.
    for (const ReadCase& c : cases) check(readAll(c.input, c.encoding), c);
}

// The cases take the buffer to end after 65535 bytes: behind a prefix of 65534 one byte of the
// tail still fits, behind 65533 two. So 65534 parts 82 from A0, and 65533 parts 1B 24 from 42.
struct BoundaryCase {
    const char* name;
    Encoding encoding;
    size_t prefix;  // bytes of 'a' before the tail
    Bytes tail;
    Bytes output;  // output for the tail
    int32_t cr, lf, crlf;
};

TEST_F(ReaderTest, CharactersAcrossTheBufferBoundary) {
    const BoundaryCase cases[] = {
        {"pair split by a refill", ENC_SJIS, 65534, hex("82 A0 'z'"), hex("82 A0 'z'"), 0, 0, 0},
        {"pair at the end of the buffer", ENC_SJIS, 65533, hex("82 A0 'z'"), hex("82 A0 'z'"), 0, 0, 0},
        {"lead byte, then LF after a refill", ENC_SJIS, 65534, hex("82 0A 'z'"), hex("82 0A 'z'"), 0, 1, 0},
        {"CR LF split by a refill", ENC_SJIS, 65534, hex("0D 0A 'z'"), hex("0A 'z'"), 0, 0, 1},
        {"CR at the end of the buffer, file ends", ENC_SJIS, 65534, hex("0D"), hex("0A"), 1, 0, 0},
        {"lead byte last in a full buffer", ENC_SJIS, 65534, hex("82"), hex("82"), 0, 0, 0},
        {"EUC-JP pair split by a refill", ENC_EUCJP, 65534, hex("A4 A2 'z'"), hex("82 A0 'z'"), 0, 0, 0},
        {"EUC-JP pair before LF across a refill", ENC_EUCJP, 65534, hex("A4 0A"), hex("'?' 0A"), 0, 1, 0},
        {"EUC-JP pair at the end of the buffer", ENC_EUCJP, 65533, hex("A4 A2 'z'"), hex("82 A0 'z'"), 0, 0, 0},
        {"EUC-JP single shift split by a refill", ENC_EUCJP, 65534, hex("8E B1"), hex("B1"), 0, 0, 0},
        {"JIS escape split by a refill", ENC_JIS, 65533, hex("1B 24 42 24 22"), hex("82 A0"), 0, 0, 0},
        {"UTF-8 sequence split by a refill", ENC_UTF8, 65534, hex("E3 81 82 0D 0A"), hex("82 A0 0A"), 0, 0, 1},
        {"EBCDIC CR LF split by a refill", ENC_EBCDIC, 65534, hex("0D 25"), hex("0A"), 0, 0, 1},
    };
    for (const BoundaryCase& c : cases) {
        // 'a' is 0x81 in EBCDIC, read as 0xB1.
        Bytes input(c.prefix, c.encoding == ENC_EBCDIC ? 0x81 : 'a');
        input.insert(input.end(), c.tail.begin(), c.tail.end());
        Bytes expected(c.prefix, c.encoding == ENC_EBCDIC ? 0xB1 : 'a');
        expected.insert(expected.end(), c.output.begin(), c.output.end());
        ReadResult r = readAll(input, c.encoding);
        // The size is compared on its own because EXPECT_TRUE on the contents keeps 64 KB of bytes
        // out of a failure message, but says nothing about what differs.
        EXPECT_EQ(r.bytes.size(), expected.size()) << c.name;
        EXPECT_TRUE(r.bytes == expected) << c.name;
        EXPECT_EQ(r.crCount, c.cr) << c.name;
        EXPECT_EQ(r.lfCount, c.lf) << c.name;
        EXPECT_EQ(r.crlfCount, c.crlf) << c.name;
    }
}

// The kind with the highest count wins. On a tie CR LF goes before LF and LF before CR, so 3, 3, 0
// gives LF and 3, 1, 3 gives CR LF; a text without line ends has all three at 0 and gives CR LF
// too. The counters are plain fields, so no file needs to be opened.
TEST(DominantNewline, Rule) {
    struct Case {
        int32_t cr, lf, crlf;
        NewlineKind expected;
    };
    const Case cases[] = {
        {0, 0, 0, NEWLINE_CRLF}, {3, 3, 0, NEWLINE_LF},   {3, 0, 3, NEWLINE_CRLF}, {4, 3, 3, NEWLINE_CR},
        {1, 0, 0, NEWLINE_CR},   {0, 1, 0, NEWLINE_LF},   {0, 0, 1, NEWLINE_CRLF}, {2, 2, 2, NEWLINE_CRLF},
        {0, 5, 5, NEWLINE_CRLF}, {5, 0, 4, NEWLINE_CR},   {1, 2, 1, NEWLINE_LF},   {3, 1, 3, NEWLINE_CRLF},
    };
    for (const Case& c : cases) {
        TextFile f;
        f.crCount = c.cr;
        f.lfCount = c.lf;
        f.crlfCount = c.crlf;
        EXPECT_EQ(f.dominantNewline(), c.expected) << c.cr << " " << c.lf << " " << c.crlf;
    }
}

TEST_F(ReaderTest, BeginReadStartsOver) {
    putFile(hex("'a' 0D 0A 'b' 0D"));
    TextFile f;
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    f.beginRead(ENC_SJIS);
    uint8_t out[2];
    // These two calls take 'a' and then CR LF, which leaves 'b' and the last CR unread.
    ASSERT_EQ(f.readChar(out), 1);
    ASSERT_EQ(f.readChar(out), 1);
    EXPECT_EQ(f.crlfCount, 1);
    // In the middle of the file, beginRead has to go back to the first byte and clear the
    // counters. Without the first, only 'b' 0A would follow; without the second, crlfCount would
    // end at 2.
    f.beginRead(ENC_SJIS);
    EXPECT_EQ(f.crlfCount, 0);
    Bytes got;
    while (f.readChar(out) > 0) got.push_back(out[0]);
    EXPECT_EQ(got, hex("'a' 0A 'b' 0A"));
    EXPECT_EQ(f.crCount, 1);
    EXPECT_EQ(f.crlfCount, 1);
    EXPECT_EQ(f.dominantNewline(), NEWLINE_CRLF);
}

}  // namespace
