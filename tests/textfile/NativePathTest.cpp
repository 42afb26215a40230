/*
 * Checks how path bytes on disk map to the UTF-16 form and back. Bytes that are not valid UTF-8
 * travel as escape units, 0xDC00 plus the byte, so a name can return to exactly what the system
 * gave. The last test looks up real files by names whose bytes were already lost to U+FFFD.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/NativePath.h"

namespace {

// ED B2 80 has to be escaped byte by byte: decoded, it would give U+DC80, the escape for the
// single byte 0x80, and come back as one byte instead of three.
TEST(NativePath, NamesOnDiskComeBackToTheirOwnBytes) {
    const struct {
        const char* what;
        std::string native;
        std::u16string path;
    } cases[] = {
        {"UTF-8", "/tmp/\xe6\x97\xa5\xe6\x9c\xac.txt", u"/tmp/日本.txt"},
        {"beyond the BMP", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"Shift-JIS", "\x93\xfa\x96\x7b.txt", u"\xDC93\xDCFA\xDC96\x7B.txt"},
        {"a Shift-JIS trail byte that is a backslash", "\x95\x5c", u"\xDC95\\"},
        {"a cut-off sequence", "a\xe6\x97", u"a\xDCE6\xDC97"},
        {"an encoded surrogate", "\xed\xb2\x80", u"\xDCED\xDCB2\xDC80"},
        {"an overlong form", "\xc0\xaf", u"\xDCC0\xDCAF"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathFromNative(c.native), c.path) << c.what;
        std::string back;
        ASSERT_TRUE(nativeFromPath(c.path.data(), c.path.size(), back)) << c.what;
        EXPECT_EQ(back, c.native) << c.what;
    }
}

// Escapes cover bytes 0x80 to 0xFF only. The explicit length 3 keeps the embedded zero, which
// would cut the name short in a C string.
TEST(NativePath, UnitsThatNameNoBytesAreRefused) {
    const std::u16string refused[] = {
        u"a\xD800",              // a lone high surrogate
        u"\xDC7F",               // a low surrogate below the escapes
        u"\xDD00",               // and above them
        std::u16string(u"a\0b", 3),
    };
    for (const std::u16string& s : refused) {
        std::string out;
        EXPECT_FALSE(nativeFromPath(s.data(), s.size(), out));
    }
    std::string out;
    EXPECT_FALSE(nativeFromPath(nullptr, out));
}

TEST(NativePath, ANameReadWithReplacementCharactersFindsItsFile) {
    char pattern[] = "/tmp/pennaro-names-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::u16string wideDir = pathFromNative(dir);
    ASSERT_EQ(::mkdir((dir + "/\x93\xfa").c_str(), 0755), 0);
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // lookup.
    std::ofstream(dir + "/\x93\xfa/\x96\x7b.txt") << "x";
    std::ofstream(dir + "/a\xff.txt") << "x";
    std::ofstream(dir + "/a\xfe.txt") << "x";
    // One U+FFFD may stand for several bytes, as for 93 FA. The names with FF and FE read alike,
    // so neither is chosen and the path comes back unchanged.
    const struct {
        const char* what;
        std::u16string shown;
        std::u16string found;
    } cases[] = {
        {"a folder and a file", wideDir + u"/\uFFFD\uFFFD/\uFFFD{.txt", wideDir + u"/\xDC93\xDCFA/\xDC96{.txt"},
        {"fewer replacement characters than bytes", wideDir + u"/\uFFFD/\uFFFD{.txt", wideDir + u"/\xDC93\xDCFA/\xDC96{.txt"},
        {"a new file in such a folder", wideDir + u"/\uFFFD\uFFFD/new.txt", wideDir + u"/\xDC93\xDCFA/new.txt"},
        {"two names that read the same", wideDir + u"/a\uFFFD.txt", wideDir + u"/a\uFFFD.txt"},
        {"a name without replacement characters", wideDir + u"/none.txt", wideDir + u"/none.txt"},
        {"a name that reads as no file", wideDir + u"/\uFFFDzz.txt", wideDir + u"/\uFFFDzz.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(pathOnDisk(c.shown), c.found) << c.what;
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
