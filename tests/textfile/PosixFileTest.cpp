/*
 * Exercises PosixFile on real files in a temporary folder: which names open, what writing keeps or
 * empties, and how reads end. Calls give 0 or an errno value as their result, while FileBuffer,
 * tested last, returns false and leaves the reason in errno. Failure hooks shared by the whole
 * process imitate a failing disk.
 */
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/FailureHooks.h"
#include "textfile/FileBuffer.h"
#include "textfile/PosixFile.h"
#include "TextFileTesting.h"

namespace {

class PosixFileTest : public TempDirTest {
protected:
    // The hooks outlive a test, so they are cleared here even after a failed assertion; otherwise
    // a pending failure would strike the next test's file access.
    void TearDown() override {
        textfile::setWriteFailure(0, 0);
        textfile::setReadFailure(0, 0);
        TempDirTest::TearDown();
    }
};

// What each kind of name gives to an open for reading and for writing without creating.
TEST_F(PosixFileTest, OnlyRegularFilesOpen) {
    putFile({'a'}, "plain");
    ASSERT_EQ(mkdir(path("folder").c_str(), 0777), 0);
    // A plain non-blocking open of a FIFO for reading succeeds even without a writer, yet ENXIO is
    // expected in both directions.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0666), 0);
    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"plain", 0},
        {"missing", ENOENT},
        {"folder", EISDIR},
        {"fifo", ENXIO},  // and no wait for a writer
        {"plain/below", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PosixFile f;
        EXPECT_EQ(f.openForReading(path(c.name).c_str()), c.error);
        EXPECT_EQ(f.isOpen(), c.error == 0);
        // With false nothing is created, so "missing" still gives ENOENT. For "plain" the object
        // is already open for reading and is opened again without a close.
        EXPECT_EQ(f.openForWriting(path(c.name).c_str(), false), c.error);
    }
    PosixFile f;
    EXPECT_EQ(f.openForReading(""), ENOENT);
    EXPECT_EQ(f.openForReading(nullptr), ENOENT);
    EXPECT_EQ(f.descriptor(), -1);
    EXPECT_EQ(f.size(), -1);
}

TEST_F(PosixFileTest, WritingCreatesEmptiesOrKeepsTheFile) {
    putFile({'1', '2', '3', '4'});
    PosixFile f;
    ASSERT_EQ(f.openForWriting(path().c_str(), false), 0);
    ASSERT_EQ(f.write("ab", 2), 0);
    // Two bytes written over the first two of four leave the size at 4.
    EXPECT_EQ(f.size(), 4);
    ASSERT_EQ(f.sync(), 0);
    ASSERT_EQ(f.close(), 0);
    EXPECT_EQ(getFile(), (Bytes{'a', 'b', '3', '4'})) << "written over from the first byte";

    ASSERT_EQ(f.openForWriting(path().c_str(), true), 0);
    // The file is emptied by the open itself, before any write.
    EXPECT_EQ(f.size(), 0);
    ASSERT_EQ(f.write("xyz", 3), 0);
    ASSERT_EQ(f.close(), 0);
    EXPECT_EQ(getFile(), (Bytes{'x', 'y', 'z'}));

    ASSERT_EQ(f.openForWriting(path("new").c_str(), true), 0);
    f.close();
    EXPECT_TRUE(getFile("new").empty());
    EXPECT_EQ(f.close(), 0) << "closing twice";
    EXPECT_EQ(f.write("a", 1), EBADF);
}

TEST_F(PosixFileTest, ReadsFillTheRequestAndRewind) {
    putFile({'a', 'b', 'c'});
    PosixFile f;
    ASSERT_EQ(f.openForReading(path().c_str()), 0);
    char buf[8];
    // The odd starting value shows that read sets the count itself.
    size_t got = 99;
    ASSERT_EQ(f.read(buf, 2, &got), 0);
    EXPECT_EQ(got, 2u);
    // A short count is no error: one byte is left of the eight asked for, and the end of the file
    // is a result of 0 with a count of 0.
    ASSERT_EQ(f.read(buf, 8, &got), 0);
    EXPECT_EQ(got, 1u);
    ASSERT_EQ(f.read(buf, 8, &got), 0);
    EXPECT_EQ(got, 0u) << "the end of the file";
    ASSERT_EQ(f.rewind(), 0);
    ASSERT_EQ(f.read(buf, 8, &got), 0);
    EXPECT_EQ(std::string(buf, got), "abc");
    EXPECT_EQ(f.write("x", 1), EBADF) << "a file open for reading takes no writes";
}

TEST_F(PosixFileTest, TheHooksFailAsAFullOrDamagedDisk) {
    putFile({'a'});
    PosixFile f;
    ASSERT_EQ(f.openForReading(path().c_str()), 0);
    char buf[4];
    size_t got = 0;
    // The first number is how many calls still succeed, the second how many then fail. Here one
    // read passes and the next gives EIO, where the one-byte file would otherwise just report its
    // end.
    textfile::setReadFailure(1, 1);
    EXPECT_EQ(f.read(buf, 1, &got), 0);
    EXPECT_EQ(f.read(buf, 1, &got), EIO);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(f.openForWriting(path().c_str(), true), 0);
    textfile::setWriteFailure(0, 1);
    EXPECT_EQ(f.write("a", 1), ENOSPC);
    // The single failure is used up, so the same open file takes writes again.
    EXPECT_EQ(f.write("b", 1), 0);
}

// FileBuffer takes the system's bytes as they are, or UTF-16 with escape units, and says why an
// open failed through errno.
TEST_F(PosixFileTest, FileBufferOpensBothKindsOfPath) {
    const std::string name = "\x82\xA0.txt";  // Shift-JIS あ: not UTF-8
    putFile({'q'}, name);
    FileBuffer f;
    ASSERT_TRUE(f.open(path(name), 1, 0));
    EXPECT_EQ(f.readByte(), 'q');
    // The bytes 82 A0 become U+DC82 U+DCA0, which the open turns back into the name on disk.
    std::u16string wide = utf8ToUtf16Escaped(path(name).data(), path(name).size());
    ASSERT_TRUE(f.open(wide.c_str(), 1, 0));
    EXPECT_EQ(f.size(), 1u);
    EXPECT_EQ(f.readByte(), 'q');

    const struct {
        const char* what;
        std::u16string path;
        int error;
    } failures[] = {
        {"a lone surrogate", utf8ToUtf16(dir) + u"/\xD800", EILSEQ},
        {"empty", u"", ENOENT},
        {"missing", widePath("missing"), ENOENT},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        // Cleared so that a value left by the previous case cannot pass for this one.
        errno = 0;
        EXPECT_FALSE(f.open(c.path.c_str(), 1, 0));
        EXPECT_EQ(errno, c.error);
        // The file opened successfully above must not stay open behind a failed open.
        EXPECT_FALSE(f.file.isOpen());
    }
}

}  // namespace
