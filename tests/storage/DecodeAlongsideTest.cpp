// A file decoded on a worker thread while the Document takes the text reads exactly as a load on one
// thread does: the text, the line ends, the invalid bytes, the signature and the exactness; and it
// can be cancelled like any load.
#include <atomic>
#include <random>

#include "tests/storage/DocumentTesting.h"

namespace {

// Loads the same bytes on one thread and on two, and expects the same text, line count and result
// from both. The cases run under UTF-8, Shift-JIS and detection, since the way the bytes are
// decoded depends on the encoding. A second part cancels a large load at its first progress
// report, checks that the fixture's document kept its text, and then lets the same loader finish.
class DecodeAlongsideTest : public DocumentFileTest {
protected:
    void TearDown() override {
        // This setting is static to the loader class, so without the reset it would carry over
        // into later tests.
        DocumentLoader::setAlongsideBytesForTesting(0);
        DocumentFileTest::TearDown();
    }
    struct Read {
        LoadResult result;
        std::u16string text;
        int64_t lines = 0;
    };
    // Uses a new Document and a new loader for each read, so nothing from the first read can hide
    // a difference in the second.
    Read readWith(const std::string& path, unsigned threads, Encoding e = ENC_DETECT) {
        Document d;
        DocumentLoader loader(path, e);
        loader.setThreads(threads);
        Read r;
        r.result = loader.read(d);
        r.text = d.text(TextPosition{}, d.end());
        r.lines = d.lineCount();
        return r;
    }
};

// Pieces a file is made of, in every kind of place relative to the cuts.
std::string randomUtf8(size_t bytes, unsigned seed) {
    // Valid text in one to four byte characters, the three line ends, signatures away from the
    // start of the file, and byte sequences that are not valid UTF-8.
    const char* pieces[] = {
        "abc",          "日本語",         "😀",     "\n",    "\r\n",         "\r",   "\xff", "\xe6\x97",
        "\xef\xbb\xbf", "\n\xef\xbb\xbf", "x\n\n", "\xc3(", "\xed\xa0\x80", "  \t", "ｶﾀｶﾅ"};
    // The generator's sequence is fixed by the standard, so a seed names the same file on any
    // machine.
    std::mt19937 random(seed);
    std::string s;
    while (s.size() < bytes) s += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    return s;
}

TEST_F(DecodeAlongsideTest, ReadsAsALoadOnOneThreadDoes) {
    // Set before any loader is made and in force for both reads of a case, so the thread count is
    // the only difference between them.
    DocumentLoader::setAlongsideBytesForTesting(1);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lines of ASCII", std::string(100, 'a') + "\n" + std::string(300, 'b') + "\n" + std::string(10, 'c')},
        {"a signature first", "\xef\xbb\xbf" + std::string(200, 'x') + "\nabc\n"},
        {"U+FEFF at the start of lines", std::string(70, 'a') +
                                             "\n\xef\xbb\xbf"
                                             "b\n\xef\xbb\xbf" +
                                             std::string(70, 'c') +
                                             "\n\xef\xbb\xbf"
                                             "d"},
        {"a line longer than a piece", std::string(600000, 'w') + "\n"},
        {"a short line after a long one", std::string(1000, 'z') + "\n" + std::string(5, 'y')},
        {"CR LF and lone CRs", randomUtf8(2000, 1)},
        {"invalid bytes at line ends", std::string(63, 'a') + "\xe6\x97\n" + std::string(63, 'b') + "\xff\n\xe6"},
        {"empty lines only", std::string(500, '\n')},
        {"a short file", "short"},
        {"an empty file", ""},
        {"mixed, long", randomUtf8(200000, 2)},
        {"mixed, another", randomUtf8(50000, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("doc.txt"), c.bytes);
        // The same bytes are also read as Shift-JIS, where the UTF-8 pieces turn into other
        // characters and other invalid bytes. With detection, both reads must also settle on the
        // same encoding.
        for (Encoding e : {ENC_UTF8, ENC_SJIS, ENC_DETECT}) {
            Read one = readWith(file("doc.txt"), 1, e);
            Read alongside = readWith(file("doc.txt"), 2, e);
            // Holds for the empty file too: no bytes at all is a successful load, not a failure.
            ASSERT_TRUE(one.result.ok());
            ASSERT_TRUE(alongside.result.ok());
            // EXPECT_TRUE keeps a failure from printing both texts, which reach 600000 characters.
            EXPECT_TRUE(alongside.text == one.text);
            EXPECT_EQ(alongside.lines, one.lines);
            EXPECT_EQ(alongside.result.newline, one.result.newline);
            EXPECT_EQ(alongside.result.file.lineEndsMixed, one.result.file.lineEndsMixed);
            EXPECT_EQ(alongside.result.invalidCount, one.result.invalidCount);
            EXPECT_EQ(alongside.result.exact, one.result.exact);
            EXPECT_EQ(alongside.result.file.signature, one.result.file.signature);
            // Compared with the other read and not with e, because e may be ENC_DETECT.
            EXPECT_EQ(alongside.result.file.encoding, one.result.file.encoding);
        }
    }
}

TEST_F(DecodeAlongsideTest, CanBeCancelledAndLeavesTheDocument) {
    DocumentLoader::setAlongsideBytesForTesting(1);
    // 6 MiB, so that much of the file is still to come when the first report sets the flag.
    writeFile(file("big.txt"), randomUtf8(6 << 20, 5));
    doc.insert(TextPosition{}, u"keep");
    std::atomic<bool> cancel{false};
    int calls = 0;
    DocumentLoader loader(file("big.txt"), ENC_UTF8);
    loader.setThreads(2);
    loader.setCancelFlag(&cancel);
    loader.setProgress([&](double f) {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
        // Only the first call sets the flag; later calls, if there are any, just have their range
        // checked.
        if (++calls == 1) cancel = true;
    });
    LoadResult r = loader.load(doc);
    EXPECT_EQ(r.failure.error, FAILURE_CANCELLED);
    EXPECT_TRUE(text() == u"keep");
    // And reads whole when not cancelled, the progress reaching the end.
    cancel = false;
    calls = 0;
    double last = 0;
    loader.setProgress([&](double f) {
        EXPECT_GE(f, last);
        last = f;
        ++calls;
    });
    // The same loader is used again. Its flag was cleared and its callback replaced, so nothing of
    // the cancelled load stops this one.
    ASSERT_TRUE(loader.load(doc).ok());
    EXPECT_EQ(last, 1.0);
    // More than ten reports show that the progress moves in steps and does not just jump to 1.0.
    EXPECT_GT(calls, 10);
}

}  // namespace
