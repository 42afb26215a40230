/*
 * Writes text through TextFile and compares the whole file afterwards. writeText takes
 * system-code-page bytes and writeUnits takes UTF-16 units; both stand between beginWrite, which
 * puts out a signature or opening escape sequence, and endWrite, which closes a UTF-7 run or goes
 * back to ASCII in ISO-2022-JP. What has no form in the target encoding becomes a replacement and
 * is counted in unmappable. The failure tests make an allocation or a write fail through hooks,
 * and writeFailed has to report it.
 */
#include "textfile/FailureHooks.h"
#include "TextFileTesting.h"

namespace {

// Without any pieces, beginWrite and endWrite still run: ISO-2022-JP then gives 1B 28 42 and UTF-8
// its signature EF BB BF.
struct WriteCase {
    const char* name;
    Encoding encoding;
    std::vector<Bytes> pieces;  // one writeText call each
    Bytes output;               // the whole file after endWrite
};

class WriterTest : public TempDirTest {
protected:
    // The failure hooks do not belong to a TextFile, and an ASSERT can leave a test before it
    // turns them off. Clearing them here keeps the failure out of the next test; the base class
    // then removes the directory.
    void TearDown() override {
        textfile::setAllocFailure(0, 0);
        textfile::setWriteFailure(0, 0);
        TempDirTest::TearDown();
    }
};

TEST_F(WriterTest, Cases) {
    // The state of ISO-2022-JP and UTF-7 goes on from one call to the next: two kanji in two calls
    // share one 1B 24 42, and three units share one run. 82 A0 is 24 22 in JIS and A4 A2 in
    // EUC-JP, the same bytes plus 0x80. In UTF-7 the unit 3042 is 001100 000100 001000, which is
    // MEI. The run needs its '-' before 'x', which would be read as base64, and gets one at the
    // end of the text, but not before CR.
    const WriteCase cases[] = {
        {"Shift-JIS unchanged", ENC_SJIS, {hex("82 A0 0D 0A 80 FF 82")}, hex("82 A0 0D 0A 80 FF 82")},
        {"detect writes Shift-JIS", ENC_DETECT, {hex("82 A0")}, hex("82 A0")},
        {"nothing", ENC_SJIS, {}, {}},
        {"EUC-JP kana", ENC_EUCJP, {hex("82 A0")}, hex("A4 A2")},
        {"EUC-JP half-width katakana", ENC_EUCJP, {hex("B1 DF A1")}, hex("8E B1 8E DF 8E A1")},
        {"EUC-JP ASCII", ENC_EUCJP, {hex("41 0D 0A")}, hex("41 0D 0A")},
        {"EUC-JP IBM extension in the area of eucJP-ms", ENC_EUCJP, {hex("FA 40 FC 4B")}, hex("8F F3 F3 8F F4 FE")},
        {"ISO-2022-JP IBM extension without a JIS X 0208 form", ENC_JIS, {hex("FA 40")}, hex("1B 28 42 '?'")},
        {"EUC-JP IBM extension in JIS X 0212", ENC_EUCJP, {hex("FA 5C")}, hex("8F D4 E3")},
        {"EUC-JP IBM extension in row 2", ENC_EUCJP, {hex("FA 54")}, hex("A2 CC")},
        {"EUC-JP user-defined area", ENC_EUCJP, {hex("F0 40 F4 FC F5 40 F9 FC")}, hex("F5 A1 FE FE 8F F5 A1 8F FE FE")},
        {"EUC-JP lone lead byte", ENC_EUCJP, {hex("82")}, hex("'?'")},
        {"EUC-JP bytes A0 and 80 have no form", ENC_EUCJP, {hex("A0 40 80 A0")}, hex("'?@?\?'")},
        {"EUC-JP lead byte before LF keeps the LF", ENC_EUCJP, {hex("82 0A 41")}, hex("'?' 0A 41")},
        {"EUC-JP trail byte 7F", ENC_EUCJP, {hex("81 7F")}, hex("'?'")},
        {"JIS empty", ENC_JIS, {}, hex("1B 28 42")},
        {"JIS kana then ASCII", ENC_JIS, {hex("82 A0 41")}, hex("1B 28 42 1B 24 42 24 22 1B 28 42 41")},
        {"JIS ending in kanji", ENC_JIS, {hex("41 82 A0")}, hex("1B 28 42 41 1B 24 42 24 22 1B 28 42")},
        {"JIS half-width katakana", ENC_JIS, {hex("B1")}, hex("1B 28 42 1B 28 49 31 1B 28 42")},
        {"JIS two kanji in two calls", ENC_JIS, {hex("82 A0"), hex("82 A2")},
         hex("1B 28 42 1B 24 42 24 22 24 24 1B 28 42")},
        {"JIS line end returns to ASCII", ENC_JIS, {hex("82 A0 0D 0A")}, hex("1B 28 42 1B 24 42 24 22 1B 28 42 0D 0A")},
        {"JIS lead byte before CR", ENC_JIS, {hex("82 0D")}, hex("1B 28 42 '?' 0D")},
        {"JIS no form inside kanji", ENC_JIS, {hex("82 A0 F0 40 82 A0")}, hex("1B 28 42 1B 24 42 24 22 1B 28 42 '?' 1B 24 42 24 22 1B 28 42")},
        {"UTF-16LE", ENC_UTF16LE, {hex("82 A0")}, hex("FF FE 42 30")},
        {"UTF-16BE", ENC_UTF16BE, {hex("82 A0 41")}, hex("FE FF 30 42 00 41")},
        {"UTF-32LE", ENC_UTF32LE, {hex("82 A0")}, hex("FF FE 00 00 42 30 00 00")},
        {"UTF-32BE", ENC_UTF32BE, {hex("82 A0")}, hex("00 00 FE FF 00 00 30 42")},
        {"UTF-8", ENC_UTF8, {hex("82 A0 41 0D 0A")}, hex("EF BB BF E3 81 82 41 0D 0A")},
        {"UTF-8 two bytes", ENC_UTF8, {hex("83 BF")}, hex("EF BB BF CE B1")},
        {"UTF-8 signature alone", ENC_UTF8, {}, hex("EF BB BF")},
        {"UTF-7 one call", ENC_UTF7, {hex("'A' 82 A0 0D 0A 'B'")}, hex("'A+MEI' 0D 0A 'B'")},
        {"UTF-7 character by character", ENC_UTF7, {hex("'A'"), hex("82 A0"), hex("0D"), hex("0A"), hex("'B'")},
         hex("'A+MEI' 0D 0A 'B'")},
        {"UTF-7 three units", ENC_UTF7, {hex("93 FA 96 7B 8C EA")}, hex("'+ZeVnLIqe-'")},
        {"UTF-7 three units, one per call", ENC_UTF7, {hex("93 FA"), hex("96 7B"), hex("8C EA")},
         hex("'+ZeVnLIqe-'")},
        {"UTF-7 one unit", ENC_UTF7, {hex("82 A0")}, hex("'+MEI-'")},
        {"UTF-7 two units then ASCII", ENC_UTF7, {hex("93 FA 96 7B 'x'")}, hex("'+ZeVnLA-x'")},
        {"UTF-7 plus", ENC_UTF7, {hex("'+x'")}, hex("'+ACs-x'")},
        {"UTF-7 ASCII only", ENC_UTF7, {hex("'a-b'")}, hex("'a-b'")},
        {"EBCDIC", ENC_EBCDIC, {hex("0A 'a' B1 'A0'")}, hex("25 62 81 C1 F0")},
        {"encoding 10 writes nothing", 10, {hex("'abc'")}, {}},
    };
    for (const WriteCase& c : cases) EXPECT_EQ(toHex(writeAll(c.encoding, c.pieces)), toHex(c.output)) << c.name;
}

// Units, as writeUnits takes them, with what the writer counts as having no form.
TEST_F(WriterTest, Units) {
    struct Case {
        const char* name;
        Encoding encoding;
        bool signature;
        std::u16string units;
        Bytes output;
        int64_t unmappable, line, column;
    };
    // For encodings other than UTF-8, escape units in a row count by maximal subparts, not by
    // bytes. E3 81 is one, and after 'a' come E3 alone and E3 81 81, so there are three
    // replacements; E0 80 is two, as 80 cannot follow E0. UTF-8 writes the bytes themselves and
    // counts none. A lone surrogate that is no escape unit stays as it is in UTF-16, but becomes
    // U+FFFD in UTF-8 and UTF-32.
    const Case cases[] = {
        {"UTF-8 pair", ENC_UTF8, false, u"\U0001F600", hex("F0 9F 98 80"), 0, 0, 0},
        {"UTF-8 escape units are their bytes", ENC_UTF8, false, u"a\xDCC0\xDCAF", hex("'a' C0 AF"), 0, 0, 0},
        {"UTF-8 lone surrogate", ENC_UTF8, true, u"a\xD800" u"b", hex("EF BB BF 'a' EF BF BD 'b'"), 1, 1, 2},
        {"UTF-16BE pair and lone surrogate", ENC_UTF16BE, false, u"\U0001F600\xDE00", hex("D8 3D DE 00 DE 00"), 0, 0, 0},
        {"UTF-16LE escape unit", ENC_UTF16LE, false, u"\xDC80", hex("FD FF"), 1, 1, 1},
        {"UTF-16LE pair with a low unit in the escape range", ENC_UTF16LE, false, u"\xD800\xDC80", hex("00 D8 80 DC"), 0, 0, 0},
        {"UTF-32LE plane 16", ENC_UTF32LE, false, u"\U0010FFFF", hex("FF FF 10 00"), 0, 0, 0},
        {"UTF-32BE lone surrogate", ENC_UTF32BE, false, u"\xD800", hex("00 00 FF FD"), 1, 1, 1},
        {"UTF-7 pair", ENC_UTF7, false, u"\U0001F600", hex("'+2D3eAA-'"), 0, 0, 0},
        {"UTF-7 signature", ENC_UTF7, true, u"a", hex("'+/v8-a'"), 0, 0, 0},
        {"Shift-JIS best fits", ENC_SJIS, false, u"\u301C\u2016\u2212\u00A2\u00A3\u00AC\u2014",
         hex("81 60 81 61 81 7C 81 91 81 92 81 CA 81 5C"), 0, 0, 0},
        {"Shift-JIS no form, line and column", ENC_SJIS, false, u"ab\r\n\U0001F600\uAC00", hex("'ab' 0D 0A '?\?'"), 2, 2, 1},
        {"Shift-JIS escape unit", ENC_SJIS, false, u"\n\n\xDC82", hex("0A 0A '?'"), 1, 3, 1},
        {"EUC-JP best fit and JIS X 0212", ENC_EUCJP, false, u"\u301C\u4E02", hex("A1 C1 8F B0 A1"), 0, 0, 0},
        {"ISO-2022-JP has no JIS X 0212", ENC_JIS, true, u"\u4E02", hex("1B 28 42 '?'"), 1, 1, 1},
        {"ISO-2022-JP shifts are not characters", ENC_JIS, false, u"\x1B\x0E", hex("'?\?'"), 2, 1, 1},
        {"ISO-2022-JP without the opening ESC ( B", ENC_JIS, false, u"a\u3042", hex("'a' 1B 24 42 24 22 1B 28 42"), 0, 0, 0},
        {"ISO-2022-JP kept ESC of an unknown escape", ENC_JIS, false, u"\u3042\xEF10(Z",
         hex("1B 24 42 24 22 1B 28 42 1B '(Z'"), 0, 0, 0},
        // Invalid UTF-8 kept as escape units: one replacement for each maximal subpart, across calls.
        {"UTF-16LE maximal subparts", ENC_UTF16LE, false, u"\xDCE3\xDC81" u"a\xDCE3\xDCE3\xDC81\xDC81",
         hex("FD FF 'a' 00 FD FF FD FF"), 3, 1, 1},
        {"UTF-32LE four-byte subpart", ENC_UTF32LE, false, u"\xDCF0\xDC9F\xDC98", hex("FD FF 00 00"), 1, 1, 1},
        {"Shift-JIS sequence cut short", ENC_SJIS, false, u"a\xDCE3\xDC81", hex("'a?'"), 1, 1, 2},
        {"EUC-JP E0 80 is two subparts", ENC_EUCJP, false, u"\xDCE0\xDC80", hex("'?\?'"), 2, 1, 1},
        {"UTF-7 subpart", ENC_UTF7, false, u"\xDCED\xDC9F" u"b", hex("'+//0-b'"), 1, 1, 1},
        {"UTF-7 outside the direct set", ENC_UTF7, false, u"a\\~\x7F\x01" u"b", hex("'a+AFwAfgB/AAE-b'"), 0, 0, 0},
        {"EBCDIC kanji", ENC_EBCDIC, false, u"a\u3042", hex("62 6F"), 1, 1, 2},
    };
    for (const Case& c : cases) {
        TextFile f;
        ASSERT_TRUE(f.open(widePath("out.txt").c_str(), 0, 1));
        f.beginWrite(c.encoding, c.signature);
        // One unit at a time, pairs whole, so that the counts go across calls.
        for (size_t i = 0; i < c.units.size();) {
            // D83D and DE00 masked with FC00 give D800 and DC00, so these two go in one call. The
            // test of i + 1 comes first and keeps a high surrogate at the end from being compared
            // with a unit past the text.
            size_t n = i + 1 < c.units.size() && (c.units[i] & 0xFC00) == 0xD800 && (c.units[i + 1] & 0xFC00) == 0xDC00 ? 2 : 1;
            f.writeUnits(c.units.data() + i, static_cast<int32_t>(n));
            i += n;
        }
        // The '-' of an open UTF-7 run and the last 1B 28 42 are written only here, so the file is
        // compared after this and close. The counts are fields of f and can still be read then.
        f.endWrite();
        f.close();
        EXPECT_EQ(toHex(getFile("out.txt")), toHex(c.output)) << c.name;
        EXPECT_EQ(f.unmappable.count, c.unmappable) << c.name;
        EXPECT_EQ(f.unmappable.line, c.line) << c.name;
        EXPECT_EQ(f.unmappable.column, c.column) << c.name;
    }
}

TEST_F(WriterTest, LongCallsToTheUnicodeEncodings) {
    // More units than a call converts on the stack.
    Bytes text;
    Bytes utf16le = hex("FF FE");
    // The 5000 rounds make 10000 units and a file of 20002 bytes. A round is three bytes, so the
    // double-byte characters begin at even and odd offsets alike.
    for (int i = 0; i < 5000; ++i) {
        text.push_back(0x82);
        text.push_back(0xA0);
        text.push_back('a');
        utf16le.insert(utf16le.end(), {0x42, 0x30, 'a', 0x00});
    }
    EXPECT_TRUE(writeAll(ENC_UTF16LE, {text}) == utf16le);
}

TEST_F(WriterTest, FailedAllocationMarksTheFileAsNotWritten) {
    Bytes text;
    // The text must be long: a short one is converted on the stack, without the allocation that is
    // to fail.
    for (int i = 0; i < 5000; ++i) text.insert(text.end(), {0x82, 0xA0});
    {  // the units of the conversion
        TextFile f;
        ASSERT_TRUE(f.open(widePath().c_str(), 0, 1));
        f.beginWrite(ENC_UTF8);
        textfile::setAllocFailure(0, 1);
        f.writeText(text.data(), static_cast<int32_t>(text.size()));
        // The failure covers one call only. The next write succeeds, and it must not clear the
        // mark.
        textfile::setAllocFailure(0, 0);
        EXPECT_TRUE(f.writeFailed());
        f.writeText(hex("41").data(), 1);
        f.close();
        EXPECT_TRUE(f.writeFailed());
        // The failed call left out its text as a whole, so just the signature and the 41 are in
        // the file.
        EXPECT_EQ(getFile(), hex("EF BB BF 41"));
    }
}

TEST_F(WriterTest, FailedWriteIsReported) {
    TextFile f;
    ASSERT_TRUE(f.open(widePath().c_str(), 0, 1));
    f.beginWrite(ENC_EUCJP);
    Bytes text(100000, 'x');
    // The failure stays set until after close, because buffered bytes may reach the file in
    // writeText, endWrite or close.
    textfile::setWriteFailure(1, 1);
    f.writeText(text.data(), static_cast<int32_t>(text.size()));
    f.endWrite();
    f.close();
    textfile::setWriteFailure(0, 0);
    EXPECT_TRUE(f.writeFailed());
}

}  // namespace

namespace {

// ISO-2022-JP's kept ESC is written as that byte, but for a '?' where the units after it would turn
// it into an escape sequence that the reader knows.
TEST_F(WriterTest, KeptEscOfIso2022Jp) {
    // EF10 is the unit of a kept ESC. With $ ( after it no sequence is complete and the ESC stays,
    // while $ ( D turns it into '?'. The '?' counts as unmappable, the kept ESC does not. After a
    // kanji the writer first goes back to ASCII with 1B 28 42, then writes the 1B, and needs a new
    // 1B 24 42 for the next kanji.
    const struct {
        const char* name;
        std::u16string units;
        Bytes output;
        int64_t unmappable;
    } cases[] = {
        {"unknown sequence", u"\xEF10(Z", hex("1B '(Z'"), 0},
        {"at the end", u"a\xEF10", hex("'a' 1B"), 0},
        {"before ESC", u"\xEF10\xEF10" u"d", hex("1B 1B 'd'"), 0},
        {"before $ B", u"\xEF10$B", hex("'?$B'"), 1},
        {"before ( I", u"\xEF10(I", hex("'?(I'"), 1},
        {"before $ ( D", u"\xEF10$(D", hex("'?$(D'"), 1},
        {"before $ (", u"\xEF10$(", hex("1B '$('"), 0},
        {"before ~", u"\xEF10~", hex("'?~'"), 1},
        {"in kanji: ASCII first", u"\u3042\xEF10\u3044", hex("1B 24 42 24 22 1B 28 42 1B 1B 24 42 24 24 1B 28 42"), 0},
    };
    for (const auto& c : cases) {
        TextFile f;
        ASSERT_TRUE(f.open(widePath("out.txt").c_str(), 0, 1));
        f.beginWrite(ENC_JIS, false);
        f.writeUnits(c.units.data(), static_cast<int32_t>(c.units.size()));
        f.endWrite();
        f.close();
        EXPECT_EQ(toHex(getFile("out.txt")), toHex(c.output)) << c.name;
        EXPECT_EQ(f.unmappable.count, c.unmappable) << c.name;
    }
}

}  // namespace
