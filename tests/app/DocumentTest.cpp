// Loading files into the view and saving them back.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/app/AppFixture.h"

#include "app/FileReplacement.h"
#include "platform/core/utf.h"
#include "res/resource.h"

namespace {

class DocumentTest : public AppFixture {
protected:
    // Opens `bytes` as a file through the Open command.
    void openBytes(const std::string& bytes, const std::string& name = "doc.txt") {
        writeFile(file(name), bytes);
        dialogAnswers.push_back(wide(file(name)));
        command(IDM_OPEN);
    }
};

TEST_F(DocumentTest, OpenedAndSavedUnchangedGivesBackTheBytes) {
    const struct {
        const char* what;
        std::string bytes;
        std::u16string newline;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", u"\r\n"},
        {"LF", "one\ntwo\n", u"\n"},
        {"CR", "one\rtwo", u"\r"},
        {"empty file", "", u"\r\n"},
        {"no line end at the end", "abc", u"\r\n"},
        {"empty lines only", "\r\n\r\n", u"\r\n"},
        {"Shift-JIS with half-width katakana and tabs", "\x93\xfa\x96\x7b\t\xb1\xb2\r\nx\ty\r\n", u"\r\n"},
        {"UTF-8 with a signature",
         "\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9"
         "\xe3\x83\x88\n\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\n",
         u"\n"},
        {"bytes without a character", std::string("\x80\xa0\xfd\xfe\xff\x85\x40\x81\x7f", 9), u"\r\n"},
        {"lead byte before a line end", "\x81\nnext\n", u"\n"},
        {"lead byte before a zero byte", std::string("a\x81\0b", 4), u"\r\n"},
        {"lone lead byte at the end", "abc\x81", u"\r\n"},
        {"zero bytes", std::string("\0\0a\0", 4), u"\r\n"},
    };
    start();
    for (const auto& c : cases) {
        openBytes(c.bytes);
        EXPECT_EQ(title(), u"[doc.txt] - Pennaro") << c.what;
        EXPECT_EQ(std::u16string(app->newline), c.newline) << c.what;
        command(IDM_SAVE);
        EXPECT_TRUE(boxes.empty()) << c.what;
        EXPECT_EQ(readFile(file("doc.txt")), c.bytes) << c.what;
    }
}

TEST_F(DocumentTest, MixedLineEndsSaveAsTheMostFrequentOne) {
    start();
    openBytes("a\r\nb\nc\nd\r");
    EXPECT_EQ(std::u16string(app->newline), u"\n");
    boxAnswers.push_back(IDYES);  // the question before a save that changes the line ends
    command(IDM_SAVE);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(readFile(file("doc.txt")), "a\nb\nc\nd\n");
}

TEST_F(DocumentTest, ANewDocumentAfterAFileSavesWithCrLf) {
    const struct {
        const char* what;
        std::string opened;
    } cases[] = {{"after LF", "a\nb\n"}, {"after CR", "a\rb"}, {"after CR LF", "a\r\nb"}};
    start();
    int n = 0;
    for (const auto& c : cases) {
        openBytes(c.opened);
        command(IDM_NEW);
        EXPECT_EQ(std::u16string(app->newline), u"\r\n") << c.what;
        type(u"x\ry");
        std::string name = "new" + std::to_string(n++) + ".txt";
        dialogAnswers.push_back(wide(file(name)));
        command(IDM_SAVEAS);
        EXPECT_EQ(readFile(file(name)), "x\r\ny") << c.what;
    }
}

TEST_F(DocumentTest, LoadBuildsLinesWithTheirWidths) {
    start();
    openBytes("a\tb\r\n\x93\xfa\x96\x7b\xb1\r\n");
    ASSERT_EQ(app->view.lineCount, 3);
    TextLine* first = app->view.firstLine;
    EXPECT_EQ(first->width, 5);  // a, a tab to column 4, b
    EXPECT_EQ(first->next->width, 5);  // two double-width characters and one half-width katakana
    EXPECT_EQ(first->next->next->length, 0);
    EXPECT_EQ(documentText(), u"a\tb\n日本ｱ\n");
    EXPECT_EQ(app->encoding, 0);
    EXPECT_EQ(statusText(), u"1,1");
    EXPECT_FALSE(app->modified);
    // Nothing to undo after a load.
    command(IDM_UNDO);
    EXPECT_EQ(documentText(), u"a\tb\n日本ｱ\n");
    EXPECT_FALSE(app->modified);
}

TEST_F(DocumentTest, NewDocumentsSaveWithCrLf) {
    const struct {
        const char* what;
        std::u16string typed;
        std::string bytes;
    } cases[] = {
        {"one empty line", u"", ""},
        {"two lines", u"ab\rc", "ab\r\nc"},
        {"Japanese and a tab", u"日本\t語", "\x93\xfa\x96\x7b\t\x8c\xea"},
    };
    start();
    int n = 0;
    for (const auto& c : cases) {
        command(IDM_NEW);
        type(c.typed);
        std::string name = "new" + std::to_string(n++) + ".txt";
        dialogAnswers.push_back(wide(file(name)));
        command(IDM_SAVEAS);
        EXPECT_EQ(readFile(file(name)), c.bytes) << c.what;
    }
}

TEST_F(DocumentTest, SaveKeepsPermissionsAndWritesThroughLinks) {
    start();
    writeFile(file("real.txt"), "old\r\n");
    ASSERT_EQ(::chmod(file("real.txt").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.txt", file("link.txt").c_str()), 0);
    dialogAnswers.push_back(wide(file("link.txt")));
    command(IDM_OPEN);
    type(u"new ");
    command(IDM_SAVE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(readFile(file("real.txt")), "new old\r\n");
    struct stat st;
    ASSERT_EQ(::lstat(file("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(file("real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left behind.
    std::string listing;
    FILE* ls = ::popen(("ls -A '" + dir + "'").c_str(), "r");
    char buf[256];
    while (ls && std::fgets(buf, sizeof buf, ls)) listing += buf;
    if (ls) ::pclose(ls);
    EXPECT_EQ(listing, "link.txt\nreal.txt\n");
}

}  // namespace

namespace {

TEST_F(DocumentTest, RunningOutOfMemoryWhileOpeningLeavesAWholeDocument) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += "line " + std::to_string(i) + " \x93\xfa\x96\x7b\r\n";
    writeFile(file("doc.txt"), bytes);
    start();
    int refused = 0;
    for (int skip = 0; skip < 60; skip += 3) {
        dialogAnswers.push_back(wide(file("doc.txt")));
        setAllocFailure(skip, 1);
        command(IDM_OPEN);
        setAllocFailure(0, 0);
        // Either the whole file or the empty untitled document, never a part of the file.
        std::u16string t = title();
        if (t == u"[doc.txt] - Pennaro") {
            EXPECT_EQ(app->view.lineCount, 41) << skip;
        } else {
            EXPECT_EQ(t, u"[無題] - Pennaro") << skip;
            ++refused;
            EXPECT_EQ(app->path[0], 0) << skip;
        }
        EXPECT_FALSE(app->modified) << skip;
        command(IDM_NEW);
    }
    EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

TEST(FileReplacementTest, TheNewTextWaitsUnderTheWritersPermissionsOnly) {
    char pattern[] = "/tmp/pennaro-replace-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const struct {
        const char* name;
        mode_t mode;        // of the existing file; 0: none exists
        mode_t waiting;     // of the file for the new text before it takes the old one's place
        mode_t afterwards;  // of the file once replaced
    } cases[] = {
        {"private.txt", 0600, 0600, 0600},
        {"shared.txt", 0644, 0600, 0644},
        {"odd.txt", 0604, 0600, 0604},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary) << "old";
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        FileReplacement replacement;
        ASSERT_TRUE(replacement.prepare(utf8ToUtf16(path).c_str())) << c.name;
        struct stat st;
        const std::string temp = utf16ToUtf8(replacement.temporaryPath());
        ASSERT_EQ(::stat(temp.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.waiting) << c.name;
        ASSERT_TRUE(replacement.commit()) << c.name;
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.afterwards) << c.name;
        EXPECT_NE(::stat(temp.c_str(), &st), 0) << c.name;
    }
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace

namespace {

// A user who may write the file through its group, but owns neither it nor that group.
TEST(FileReplacementTest, AWriterThroughTheGroupKeepsTheFilesGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as two users";
    char pattern[] = "/tmp/pennaro-group-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string path = dir + "/shared.txt";
    const gid_t group = 100;
    const uid_t writer = 65534;
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    std::ofstream(path, std::ios::binary) << "old";
    ASSERT_EQ(::chown(path.c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const gid_t groups[] = {group};
        if (::setgroups(1, groups) != 0 || ::setgid(writer) != 0 || ::setuid(writer) != 0) ::_exit(2);
        FileReplacement replacement;
        if (!replacement.prepare(utf8ToUtf16(path).c_str())) ::_exit(3);
        if (!replacement.commit()) ::_exit(4);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, writer);  // only the superuser can give a file away
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
