// A UTF-8 file decoded in blocks on worker threads reads exactly as one sequential pass does: the
// text, the line ends, the invalid bytes, the signature and the exactness.
#include <atomic>
#include <random>

#include "tests/storage/DocumentTesting.h"

namespace {

// Reads the same bytes twice, on one thread and on four, into separate Documents and compares what
// comes out. The block size is set very small first, so that short test files are cut in many
// places. The last test works on the fixture's own document instead: a load cancelled from its
// progress callback must leave the old text, and the same loader must then load the whole file.
class BlockDecodingTest : public DocumentFileTest {
protected:
    void TearDown() override {
        // The block size is static to DocumentLoader and outlives the test, so it is put back here
        // before the base class cleans up.
        DocumentLoader::setBlockBytesForTesting(0);
        DocumentFileTest::TearDown();
    }
    struct Read {
        LoadResult result;
        std::u16string text;
        int64_t lines = 0;
    };
    Read readWith(const std::string& path, unsigned threads, Encoding e = ENC_DETECT) {
        Document d;
        DocumentLoader loader(path, e);
        loader.setThreads(threads);
        Read r;
        r.result = loader.read(d);
        // The Document holds line ends as plain LF, so the text alone would not show a wrong line
        // end kind; the fields of the result are compared for that.
        r.text = d.text(TextPosition{}, d.end());
        r.lines = d.lineCount();
        return r;
    }
};

// Pieces a file is made of, in every kind of place relative to the cuts.
std::string randomUtf8(size_t bytes, unsigned seed) {
    // Among them are a three-byte character cut short, a lead byte before "(", and an encoded
    // surrogate. Neighbours can also join: "\r" followed by "\n" makes a CR LF.
    const char* pieces[] = {"abc", "日本語", "😀", "\n", "\r\n", "\r", "\xff", "\xe6\x97", "\xef\xbb\xbf",
                            "\n\xef\xbb\xbf", "x\n\n", "\xc3(", "\xed\xa0\x80", "  \t", "ｶﾀｶﾅ"};
    // A fixed seed gives the same bytes on each run, so a failing case can be repeated. The last
    // piece may take the size a few bytes past the one asked for.
    std::mt19937 random(seed);
    std::string s;
    while (s.size() < bytes) s += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    return s;
}

TEST_F(BlockDecodingTest, BlocksReadAsOnePassDoes) {
    // At 64 bytes, even the 412-byte ASCII case is longer than six blocks. In the case with 63
    // letters first, offset 64 falls between \xe6 and \x97.
    DocumentLoader::setBlockBytesForTesting(64);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lines of ASCII", std::string(100, 'a') + "\n" + std::string(300, 'b') + "\n" + std::string(10, 'c')},
        {"a signature first", "\xef\xbb\xbf" + std::string(200, 'x') + "\nabc\n"},
        {"U+FEFF at the start of lines after a cut", std::string(70, 'a') + "\n\xef\xbb\xbf" "b\n\xef\xbb\xbf" +
                                                          std::string(70, 'c') + "\n\xef\xbb\xbf" "d"},
        {"a line longer than any block", std::string(1000, 'z') + "\n" + std::string(5, 'y')},
        {"CR LF and lone CRs around the cuts", randomUtf8(2000, 1)},
        {"invalid bytes at line ends", std::string(63, 'a') + "\xe6\x97\n" + std::string(63, 'b') + "\xff\n\xe6"},
        {"empty lines only", std::string(500, '\n')},
        {"a file shorter than a block", "short"},
        {"mixed, long", randomUtf8(200000, 2)},
        {"mixed, another", randomUtf8(50000, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("doc.txt"), c.bytes);
        // The encoding is given, so detection plays no part and the reads differ in their thread
        // count alone.
        Read one = readWith(file("doc.txt"), 1, ENC_UTF8);
        Read blocks = readWith(file("doc.txt"), 4, ENC_UTF8);
        ASSERT_TRUE(one.result.ok());
        ASSERT_TRUE(blocks.result.ok());
        // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of up to 200000
        // bytes.
        EXPECT_TRUE(blocks.text == one.text);
        EXPECT_EQ(blocks.lines, one.lines);
        EXPECT_EQ(blocks.result.newline, one.result.newline);
        EXPECT_EQ(blocks.result.file.lineEndsMixed, one.result.file.lineEndsMixed);
        EXPECT_EQ(blocks.result.invalidCount, one.result.invalidCount);
        EXPECT_EQ(blocks.result.exact, one.result.exact);
        EXPECT_EQ(blocks.result.file.signature, one.result.file.signature);
        EXPECT_EQ(blocks.result.file.encoding, ENC_UTF8);
    }
}

TEST_F(BlockDecodingTest, ABlockReadCanBeCancelledAndLeavesTheDocument) {
    DocumentLoader::setBlockBytesForTesting(4096);
    // 1 MiB is about 256 blocks of 4096 bytes, which leaves plenty to read after the third
    // progress call sets the flag.
    writeFile(file("big.txt"), randomUtf8(1 << 20, 5));
    doc.insert(TextPosition{}, u"keep");
    std::atomic<bool> cancel{false};
    int calls = 0;
    DocumentLoader loader(file("big.txt"), ENC_UTF8);
    loader.setThreads(4);
    loader.setCancelFlag(&cancel);
    loader.setProgress([&](double f) {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
        if (++calls == 3) cancel = true;
    });
    LoadResult r = loader.load(doc);
    EXPECT_EQ(r.failure.error, FAILURE_CANCELLED);
    EXPECT_EQ(text(), u"keep");
    // And reads whole when not cancelled, the progress reaching the end.
    cancel = false;
    calls = 0;
    double last = 0;
    loader.setProgress([&](double f) {
        EXPECT_GE(f, last);
        last = f;
        ++calls;
    });
    // The loader still points at the cancel flag, so the flag had to be cleared before this second
    // load.
    ASSERT_TRUE(loader.load(doc).ok());
    EXPECT_EQ(last, 1.0);
    EXPECT_GT(calls, 10);
}

}  // namespace
