// Output of the writers read back by other programs (Python's codecs, glibc's iconv), and their
// output read by the readers; skipped where the program is missing.
#include <cstdlib>

#include "TextFileTesting.h"

namespace {

class InteropTest : public TempDirTest {
protected:
    // Runs `command` with `input` on its standard input; false when it fails.
    bool run(const std::string& command, const Bytes& input, Bytes* output) {
        putFile(input, "in.bin");
        std::string line = command + " < '" + path("in.bin") + "' > '" + path("out.bin") + "' 2>/dev/null";
        if (std::system(line.c_str()) != 0) return false;
        *output = getFile("out.bin");
        return true;
    }
    static bool have(const char* program) {
        return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
    }
    Bytes write(Encoding e, const std::u16string& text) {
        TextFile f;
        EXPECT_TRUE(f.open(widePath("written.txt").c_str(), 0, 1));
        f.beginWrite(e, false);
        f.writeUnits(text.data(), static_cast<int32_t>(text.size()));
        f.endWrite();
        f.close();
        return getFile("written.txt");
    }
};

Bytes utf16le(const std::u16string& text) {
    Bytes b;
    for (char16_t u : text) {
        b.push_back(static_cast<uint8_t>(u));
        b.push_back(static_cast<uint8_t>(u >> 8));
    }
    return b;
}

// Every character outside RFC 2152's direct set goes into a base64 run, so that strict readers take it.
TEST_F(InteropTest, Utf7ReadByPythonAndIconv) {
    if (!have("python3")) GTEST_SKIP() << "no python3";
    std::u16string all;
    for (char16_t u = 0; u < 0x80; ++u) all += u;
    const std::u16string cases[] = {
        all,
        u"a\\b~c",
        u"tab\there\r\nnext line~",
        u"日本語 and ASCII, 1+1=2 - done.",
        u"\x7F\x01\x1B[31m",
        u"😀 -- 😀-x",
        u"+-+",
    };
    const bool iconv = have("iconv");
    for (const std::u16string& text : cases) {
        Bytes utf7 = write(ENC_UTF7, text), back;
        ASSERT_TRUE(run("python3 -c \"import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode('utf-7', "
                        "'strict').encode('utf-16-le'))\"",
                        utf7, &back));
        EXPECT_EQ(toHex(back), toHex(utf16le(text))) << toHex(utf7);
        for (uint8_t b : utf7) {
            EXPECT_TRUE(b != '\\' && b != '~' && (b >= 0x20 || b == '\t' || b == '\r' || b == '\n') && b < 0x7F)
                << toHex(utf7);
        }
        if (iconv) {
            ASSERT_TRUE(run("iconv -f UTF-7 -t UTF-16LE", utf7, &back)) << toHex(utf7);
            EXPECT_EQ(toHex(back), toHex(utf16le(text))) << toHex(utf7);
        }
    }
}

// The IBM extension area of eucJP-ms, 8F F3F3-8F F4FE, cell by cell as glibc's EUC-JP-MS reads and
// writes it: each read as iconv reads it, and written as iconv writes the character read (13 of
// them, whose characters JIS X 0208's NEC row 13 holds, are written there and read as not coming
// back exactly).
TEST_F(InteropTest, EucJpMsIbmAreaAgainstIconv) {
    if (!have("iconv")) GTEST_SKIP() << "no iconv";
    int cells = 0, elsewhere = 0;
    for (unsigned row = 0xF3; row <= 0xF4; ++row) {
        for (unsigned cell = row == 0xF3 ? 0xF3 : 0xA1; cell <= 0xFE; ++cell) {
            const Bytes euc = {0x8F, static_cast<uint8_t>(row), static_cast<uint8_t>(cell)};
            Bytes want;
            ASSERT_TRUE(run("iconv -f EUC-JP-MS -t UTF-16LE", euc, &want)) << toHex(euc);
            TextFile f;
            std::u16string got;
            ASSERT_NO_FATAL_FAILURE(readUnitsOf(f, euc, ENC_EUCJP, got)) << toHex(euc);
            EXPECT_EQ(toHex(utf16le(got)), toHex(want)) << toHex(euc);
            EXPECT_EQ(f.invalidInput.count, 0) << toHex(euc);
            Bytes written = write(ENC_EUCJP, got), iconvWritten;
            ASSERT_TRUE(run("iconv -f UTF-16LE -t EUC-JP-MS", want, &iconvWritten)) << toHex(euc);
            EXPECT_EQ(toHex(written), toHex(iconvWritten)) << toHex(euc);
            EXPECT_EQ(f.exactRoundTrip, written == euc) << toHex(euc);
            elsewhere += written != euc;
            ++cells;
        }
    }
    EXPECT_EQ(cells, 106);
    EXPECT_EQ(elsewhere, 13);
}

}  // namespace
