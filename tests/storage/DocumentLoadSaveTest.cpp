// Loading files into a Document and saving them back: the bytes, the line ends, what a failed,
// refused or cancelled load or save leaves, and the progress they report.
#include <algorithm>
#include <atomic>
#include <sys/stat.h>

#include "storage/DocumentSaver.h"
#include "tests/storage/DocumentTesting.h"
#include "textfile/FailureHooks.h"

namespace {

// Takes files through the loader into the fixture's document and back out through the saver, and
// compares the bytes on disk. Failures are brought about by real obstacles such as a folder or a
// FIFO, by hooks that make a chosen read, write or allocation fail, and by a cancel flag set from
// the progress callback. After a failed load the document must be untouched; after a failed save
// the old file must be. The document, its file information and the queue of answers to questions
// are shared by the steps of a test, so their order matters.
class DocumentLoadSaveTest : public DocumentFileTest {
protected:
    // The hooks are global, so one still set when a test ends would make the next test's reads,
    // writes or allocations fail.
    void TearDown() override {
        textfile::setReadFailure(0, 0);
        textfile::setWriteFailure(0, 0);
        textfile::setAllocFailure(0, 0);
        DocumentFileTest::TearDown();
    }
    // A document with text, an undo step and a clean state of its own, to be left alone.
    void keepSomething() {
        // The clean mark is set between the two inserts, so the document ends up changed and with
        // something to undo. A load that reset either would be caught even if the text came back.
        doc.clear();
        doc.insert(TextPosition{}, u"keep");
        doc.markClean();
        doc.insert(TextPosition{0, 4}, u"!");
    }
    void expectKept() {
        EXPECT_EQ(text(), u"keep!");
        EXPECT_TRUE(doc.canUndo());
        EXPECT_FALSE(doc.isClean());
    }
    // Each line carries its own offset, so no two lines are alike. The result passes the asked
    // size by less than one line.
    static std::string bigText(size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += "日本語のテキスト line " + std::to_string(s.size()) + "\n";
        return s;
    }
};

TEST_F(DocumentLoadSaveTest, OpenedAndSavedUnchangedGivesBackTheBytes) {
    const struct {
        const char* what;
        std::string bytes;
        LineEnd lineEnd;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", LineEnd::crlf},
        {"LF", "one\ntwo\n", LineEnd::lf},
        {"CR", "one\rtwo", LineEnd::cr},
        {"empty file", "", LineEnd::crlf},
        {"no line end at the end", "abc", LineEnd::crlf},
        {"empty lines only", "\r\n\r\n", LineEnd::crlf},
        {"Shift-JIS with half-width katakana and tabs", "\x93\xfa\x96\x7b\t\xb1\xb2\r\nx\ty\r\n", LineEnd::crlf},
        {"UTF-8 with a signature, read as Shift-JIS",
         "\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9"
         "\xe3\x83\x88\n\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\n",
         LineEnd::lf},
        {"bytes without a character", std::string("\x80\xa0\xfd\xfe\xff\x85\x40\x81\x7f", 9), LineEnd::crlf},
        {"lead byte before a line end", "\x81\nnext\n", LineEnd::lf},
        {"lead byte before a zero byte", std::string("a\x81\0b", 4), LineEnd::crlf},
        {"lone lead byte at the end", "abc\x81", LineEnd::crlf},
        {"zero bytes", std::string("\0\0a\0", 4), LineEnd::crlf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file as Shift-JIS, whatever it looks like.
        ASSERT_TRUE(openBytes(c.bytes, "doc.txt", ENC_SJIS).ok());
        // Files without a line end, the empty one included, report CR LF.
        EXPECT_EQ(info.lineEnd, c.lineEnd);
        EXPECT_EQ(info.encoding, ENC_SJIS);
        // Bytes with no character in Shift-JIS must come back too, and without a question: keeping
        // them in the text does not count as a loss.
        EXPECT_EQ(save(), SaveOutcome::done);
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_EQ(readFile(file("doc.txt")), c.bytes);
    }
}

TEST_F(DocumentLoadSaveTest, TheLoadGivesTheTextCleanAndWithoutHistory) {
    keepSomething();
    LoadResult r = openBytes("a\tb\r\n\x93\xfa\x96\x7b\xb1\r\n");
    ASSERT_TRUE(r.ok());
    // Two line ends make three lines, the last one empty.
    EXPECT_EQ(doc.lineCount(), 3);
    EXPECT_EQ(text(), u"a\tb\n日本ｱ\n");
    EXPECT_EQ(info.encoding, ENC_SJIS);
    EXPECT_EQ(info.path, file("doc.txt"));
    EXPECT_FALSE(info.lineEndsMixed);
    EXPECT_FALSE(info.notExact);
    EXPECT_TRUE(r.exact);
    // Counts bytes of the file, not characters: five in the first line and seven in the second,
    // with both CR LF pairs.
    EXPECT_EQ(r.bytes, 12);
    EXPECT_TRUE(doc.isClean());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(info.stamp.empty());
}

TEST_F(DocumentLoadSaveTest, BinaryFilesOpenAsUtf8AndSaveBackTheirBytes) {
    // Zero bytes first, then some that are not valid UTF-8, such as \xff\xfe and \x80\x81. They
    // have to survive in the text for the save to give them back.
    std::string bytes(4096, '\0');
    bytes += "\x7f" "ELF\x02\x01\x01\xff\xfe\n\x80\x81";
    ASSERT_TRUE(openBytes(bytes, "ls.bin").ok());
    EXPECT_TRUE(info.binary);
    EXPECT_EQ(info.encoding, ENC_UTF8);
    EXPECT_EQ(save(), SaveOutcome::done);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(readFile(file("ls.bin")) == bytes);
    // The binary mark belongs to the file just opened and must not stay from the one before.
    ASSERT_TRUE(openBytes("plain text\n").ok());
    EXPECT_FALSE(info.binary);
}

TEST_F(DocumentLoadSaveTest, MixedLineEndsSaveAsTheMostFrequentOneAfterAsking) {
    // One CR LF, two LF and one CR: LF wins with two.
    ASSERT_TRUE(openBytes("a\r\nb\nc\nd\r").ok());
    EXPECT_EQ(info.lineEnd, LineEnd::lf);
    EXPECT_TRUE(info.lineEndsMixed);
    questions.answers = {'y'};
    EXPECT_EQ(save(), SaveOutcome::done);
    EXPECT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(readFile(file("doc.txt")), "a\nb\nc\nd\n");
    // The file on disk now has one kind of line end, so the next save has no reason to ask.
    EXPECT_FALSE(info.lineEndsMixed);
}

TEST_F(DocumentLoadSaveTest, NewDocumentsSaveAsShiftJisWithCrLf) {
    const struct {
        const char* what;
        std::u16string typed;
        std::string bytes;
    } cases[] = {
        {"one empty line", u"", ""},
        {"two lines", u"ab\nc", "ab\r\nc"},
        {"Japanese and a tab", u"日本\t語", "\x93\xfa\x96\x7b\t\x8c\xea"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // After a file with other line ends.
        ASSERT_TRUE(openBytes("a\nb\n").ok());
        // The file opened before used LF; "ab\r\nc" in the second row shows that its line end is
        // not carried over to the new document.
        newDocument(c.typed);
        const std::string name = file("new" + std::to_string(n++) + ".txt");
        EXPECT_EQ(save(name), SaveOutcome::done);
        EXPECT_EQ(readFile(name), c.bytes);
        EXPECT_EQ(info.path, name);
    }
}

// A load that fails for any reason, or is cancelled, leaves the document shown as it was.
TEST_F(DocumentLoadSaveTest, AFailedOrCancelledLoadLeavesTheDocumentAsItWas) {
    writeFile(file("big.txt"), bigText(3 << 20));
    ASSERT_EQ(::mkdir(file("folder").c_str(), 0755), 0);
    // Opening a FIFO for reading normally waits for a writer, and there is none. The expected
    // ENXIO means the load gives up at once instead of hanging.
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0644), 0);
    const struct {
        const char* what;
        std::string path;
        int reads;   // the read that fails (a hook), -1 none
        int allocs;  // the allocation that is refused, -1 none
        bool cancel;
        int error;
    } cases[] = {
        {"a missing file", file("none.txt"), -1, -1, false, ENOENT},
        {"a folder", file("folder"), -1, -1, false, EISDIR},
        {"a FIFO", file("fifo"), -1, -1, false, ENXIO},
        {"a read error at the start", file("big.txt"), 0, -1, false, EIO},
        {"a read error part way", file("big.txt"), 20, -1, false, EIO},
        {"no memory for the buffer", file("big.txt"), -1, 0, false, ENOMEM},
        {"cancelled", file("big.txt"), -1, -1, true, FAILURE_CANCELLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keepSomething();
        // The revision is compared as well as the text, to catch a load that changes the document
        // and then puts it back.
        const uint64_t revision = doc.revision();
        if (c.reads >= 0) textfile::setReadFailure(c.reads, 1000);
        if (c.allocs >= 0) textfile::setAllocFailure(c.allocs, 1);
        std::atomic<bool> cancel{false};
        DocumentLoader loader(c.path);
        loader.setCancelFlag(&cancel);
        // The flag is set from within the load, at its first report, so the cancel comes while
        // work is under way and not before it.
        loader.setProgress([&](double) {
            if (c.cancel) cancel = true;
        });
        LoadResult r = loader.load(doc);
        // Taken off right after the load, so that the next row and the full read at the end meet
        // no failure from this one.
        textfile::setReadFailure(0, 0);
        textfile::setAllocFailure(0, 0);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failure.error, c.error);
        expectKept();
        EXPECT_EQ(doc.revision(), revision);
    }
    // The file that would not read reads whole now.
    ASSERT_TRUE(open(file("big.txt")).ok());
    EXPECT_EQ(info.encoding, ENC_UTF8);
    // Eight characters of one UTF-16 unit each, so column 8 is the end of the Japanese words.
    EXPECT_EQ(doc.text(TextPosition{}, TextPosition{0, 8}), u"日本語のテキスト");
}

TEST_F(DocumentLoadSaveTest, LongLoadsAndSavesTellTheirProgress) {
    writeFile(file("big.txt"), bigText(4 << 20));
    std::vector<double> seen;
    DocumentLoader loader(file("big.txt"));
    loader.setProgress([&](double f) { seen.push_back(f); });
    ASSERT_TRUE(loader.load(doc).ok());
    ASSERT_GE(seen.size(), 10u);
    // A ceiling on the number of reports, so that a large file does not flood the callback.
    EXPECT_LE(seen.size(), 102u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), 1.0);
    // The middle report must lie near the middle of the work: reports bunched at either end would
    // pass the order check but not this one.
    EXPECT_GT(seen[seen.size() / 2], 0.2);
    EXPECT_LT(seen[seen.size() / 2], 0.8);

    // The loader was called directly here, which fills the document but not info, so the encoding
    // for the save is set by hand.
    info = DocumentFile();
    info.encoding = ENC_UTF8;
    seen.clear();
    SaveOptions options;
    options.progress = [&](double f) { seen.push_back(f); };
    SaveResult r = DocumentSaver(doc, info).save(file("copy.txt"), options);
    ASSERT_TRUE(r.ok());
    EXPECT_GE(seen.size(), 10u);
    EXPECT_EQ(seen.back(), 1.0);
}

// A save that fails or is cancelled keeps the old file and leaves nothing behind.
TEST_F(DocumentLoadSaveTest, AFailedOrCancelledSaveKeepsTheOldFile) {
    const std::string old = "the old text\r\n";
    std::string big = bigText(2 << 20);
    const struct {
        const char* what;
        int writes;  // the write that fails (a hook), -1 none
        bool link;   // the file has a second hard link: rewritten in place
        bool cancel;
        int error;
    } cases[] = {
        {"a full disk at the first write", 0, false, false, ENOSPC}, {"a full disk part way", 10, false, false, ENOSPC},
        {"a full disk part way, in place", 10, true, false, ENOSPC}, {"cancelled", -1, false, true, FAILURE_CANCELLED},
        {"cancelled, in place", -1, true, true, FAILURE_CANCELLED},
    };
    doc.clear();
    // Each byte becomes one unit, so this is not the Japanese text. Only its length matters, as no
    // row expects the save to succeed.
    doc.insert(TextPosition{}, std::u16string(big.begin(), big.end()));
    info = DocumentFile();
    info.encoding = ENC_UTF8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second name from an earlier row has to go first. Otherwise doc.txt would still have
        // two links in a row meant to have one, and link() would fail because the name exists.
        const std::string path = file("doc.txt"), other = file("other.txt");
        ::unlink(other.c_str());
        writeFile(path, old);
        if (c.link) {
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
        }
        std::atomic<bool> cancel{false};
        SaveOptions options;
        options.cancel = &cancel;
        options.progress = [&](double) {
            if (c.cancel) cancel = true;
        };
        if (c.writes >= 0) textfile::setWriteFailure(c.writes, 1000);
        SaveResult r = DocumentSaver(doc, info).save(path, options);
        textfile::setWriteFailure(0, 0);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failure.error, c.error);
        // In the rows with a second link the file itself was being written over, so here the old
        // bytes must have been put back.
        EXPECT_EQ(readFile(path), old);
        std::vector<std::string> left = names(dir);
        // The state folder is kept out of the comparison; what the save leaves in its recovery
        // folder is checked separately below.
        left.erase(std::remove(left.begin(), left.end(), "state"), left.end());
        EXPECT_EQ(left,
                  (c.link ? std::vector<std::string>{"doc.txt", "other.txt"} : std::vector<std::string>{"doc.txt"}));
        EXPECT_TRUE(names(dir + "/state/pennaro/recovery").empty());
    }
}

// Characters the encoding cannot hold are counted with the first one's place, and refuseLoss keeps
// the old file.
TEST_F(DocumentLoadSaveTest, ARefusedSaveCountsWhatWouldBeLostAndKeepsTheOldFile) {
    writeFile(file("doc.txt"), "old");
    // A new document is saved as Shift-JIS, which has neither € nor 😀. The emoji is two units but
    // counts as one lost character.
    newDocument(u"a\nb€c😀\n");
    SaveOptions refuse;
    refuse.refuseLoss = true;
    SaveResult r = DocumentSaver(doc, info).save(file("doc.txt"), refuse);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.lost.count, 2);
    // Line and column count from 1: € is the second character of the second line.
    EXPECT_EQ(r.lost.line, 2);
    EXPECT_EQ(r.lost.column, 2);
    EXPECT_EQ(readFile(file("doc.txt")), "old");
    // No temporary file and no state folder either.
    EXPECT_EQ(names(dir), std::vector<std::string>{"doc.txt"});
}

}  // namespace
