// File names as the user reads them, and the bytes they stand for.
#include "storage/PathName.h"
#include "tests/storage/StorageTesting.h"

namespace {

// Checks path conversion in two directions: a one-way readable form for display, and a UTF-16 form
// that must turn back into exactly the same bytes. The display cases run from a table, and the
// last test covers finding the final slash in a UTF-16 path.
TEST(PathName, NamesReadAsTheUserKnowsThem) {
    const struct {
        const char* what;
        std::string native;
        // A C0 control shows as its picture at U+2400 plus its value, so 0x1B gives U+241B;
        // undecodable bytes are spelled out, as \xFF.
        std::u16string shown;
    } cases[] = {
        {"UTF-8", "/tmp/日本.txt", u"/tmp/日本.txt"},
        {"Shift-JIS", "/tmp/\x93\xfa\x96\x7b.txt", u"/tmp/日本.txt"},
        {"Shift-JIS with a backslash byte", "/\x95\x5c.txt", u"/表.txt"},
        {"neither UTF-8 nor Shift-JIS", "/\xff\xfe.txt", u"/\\xFF\\xFE.txt"},
        {"UTF-8 with a stray byte", "/\xe6\x97\xa5\xff", u"/\u65e5\\xFF"},
        {"each part on its own", "/\x93\xfa/日本", u"/日/日本"},
        {"a terminal's escape", "/a\x1b]0;title\x07.txt", u"/a\u241b]0;title\u2407.txt"},
        {"a line feed and a delete", "/a\nb\x7f", u"/a\u240ab\u2421"},
        {"a C1 control and a direction override",
         "/a\xc2\x9b"
         "b\xe2\x80\xae",
         u"/a\uFFFDb\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(readablePath(c.native), c.shown) << c.what;
    EXPECT_EQ(readableFileName("/tmp/\x93\xfa\x96\x7b.txt"), u"日本.txt");
    EXPECT_EQ(readableFileName("bare"), u"bare");
}

TEST(PathName, EveryNameComesBackToItsBytes) {
    for (const std::string native : {"/tmp/日本.txt", "/\x93\xfa\x96\x7b.txt", "/\xff\xfe\x80", "/a\x1b b"}) {
        std::u16string wide = pathFromNative(native);
        std::string back;
        // Stops here on failure, since `back` would then hold nothing worth comparing.
        ASSERT_TRUE(nativeFromPath(wide.data(), wide.size(), back));
        EXPECT_EQ(back, native);
    }
    std::string out;
    // The explicit length 3 keeps the NUL and the `b` after it; `lone` ends in a high surrogate
    // without its low half.
    const std::u16string withNul(u"a\0b", 3), lone(u"a\xD800");
    EXPECT_FALSE(nativeFromPath(withNul.data(), withNul.size(), out));
    EXPECT_FALSE(nativeFromPath(lone.data(), lone.size(), out));
}

TEST(PathName, TheLastSeparatorIsASlash) {
    const struct {
        std::u16string path;
        size_t index;
    } cases[] = {
        {u"", std::u16string::npos},
        {u"memo.txt", std::u16string::npos},
        {u"/tmp/memo.txt", 4},
        {u"back\\slash.txt", std::u16string::npos},
        {u"dir/", 3},
    };
    // The path's length, different in each case, tells which one failed.
    for (const auto& c : cases) EXPECT_EQ(lastSeparatorIndex(c.path), c.index) << c.path.size();
    EXPECT_EQ(absolutePath("/x"), "/x");
}

}  // namespace
