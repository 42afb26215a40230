// Loading files into the view and saving them back.
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>

#include "tests/app/AppFixture.h"

#include "app/FileReplacement.h"
#include "textfile/NativePath.h"
#include "textfile/Utf8.h"
#include "res/resource.h"
#include "textfile/FailureHooks.h"

namespace {

// The names in `folder`, one a line.
std::string listingOf(const std::string& folder) {
    std::string names;
    FILE* ls = ::popen(("ls -A '" + folder + "'").c_str(), "r");
    char buf[256];
    while (ls && std::fgets(buf, sizeof buf, ls)) names += buf;
    if (ls) ::pclose(ls);
    return names;
}

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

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
        {"UTF-8 with a signature, read as Shift-JIS",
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
        command(IDM_REOPEN_FIRST + ENC_SJIS);  // the file as Shift-JIS, whatever it looks like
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
        textfile::setAllocFailure(skip, 1);
        command(IDM_OPEN);
        setAllocFailure(0, 0);
        textfile::setAllocFailure(0, 0);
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

namespace {

// A file with other hard links keeps them: it is rewritten in place, and so is a file the user may
// write in a folder where he may make no file, once he agreed to it.
TEST_F(DocumentTest, FilesThatCannotBeReplacedAreRewrittenInPlace) {
    // The superuser may write every folder: he acts as another user here.
    const bool superuser = ::geteuid() == 0;
    const uid_t user = superuser ? 65534 : ::geteuid();
    const struct {
        const char* what;
        bool link;    // the file has a second hard link
        bool locked;  // the folder is not writable for the user
        int answer;   // to the question before a rewrite in place; 0: none asked
        std::string after;
    } cases[] = {
        {"a hard link", true, false, 0, "new old"},
        {"a locked folder, agreed", false, true, IDYES, "new old"},
        {"a locked folder, refused", false, true, IDNO, "old"},
        {"a hard link in a locked folder", true, true, IDYES, "new old"},
    };
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    start();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.locked && !superuser) continue;
        const std::string folder = file("folder" + std::to_string(n++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.locked ? 0755 : 0777), 0);
        const std::string doc = folder + "/doc.txt", other = folder + "/other.txt";
        writeFile(doc, "old");
        if (superuser) {
            ASSERT_EQ(::chown(doc.c_str(), user, user), 0);
        }
        if (c.link) {
            ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);
        }
        const ino_t inode = inodeOf(doc);
        // Real and effective ids both, so that access checks see the user too; the saved id brings the
        // superuser back.
        if (superuser) {
            ASSERT_EQ(::setresuid(user, user, 0), 0);
        }
        if (app->modified) boxAnswers.push_back(IDNO);
        dialogAnswers.push_back(wide(doc));
        command(IDM_OPEN);
        boxes.clear();
        type(u"new ");
        if (c.answer) boxAnswers.push_back(c.answer);
        command(IDM_SAVE);
        if (superuser) {
            ASSERT_EQ(::setresuid(0, 0, 0), 0);
        }
        ASSERT_EQ(boxes.size(), c.answer ? 1u : 0u) << (boxes.empty() ? "" : utf16ToUtf8(boxes[0].text.c_str()));
        if (c.answer) {
            EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
            EXPECT_NE(boxes[0].text.find(wide(doc)), std::u16string::npos);
        }
        EXPECT_EQ(readFile(doc), c.after);
        EXPECT_EQ(inodeOf(doc), inode);
        if (c.link) {
            EXPECT_EQ(readFile(other), c.after);
        }
        EXPECT_EQ(listingOf(folder), c.link ? "doc.txt\nother.txt\n" : "doc.txt\n");
        EXPECT_EQ(app->modified, c.after == "old");
        // Agreed once, the rewrite in place is not asked about again for the file.
        if (superuser) {
            ASSERT_EQ(::setresuid(user, user, 0), 0);
        }
        type(u"+");
        if (c.answer == IDNO) boxAnswers.push_back(IDNO);
        command(IDM_SAVE);
        if (superuser) {
            ASSERT_EQ(::setresuid(0, 0, 0), 0);
        }
        EXPECT_EQ(boxes.size(), c.answer == IDNO ? 2u : c.answer ? 1u : 0u);
        boxAnswers.clear();
        EXPECT_EQ(readFile(doc), c.answer == IDNO ? "old" : "new +old");
    }
}

// A full disk stops the save before the old file is touched, a replacement and a rewrite in place
// alike, and leaves nothing behind.
TEST_F(DocumentTest, AFullDiskKeepsTheOldFile) {
    const std::string disk = file("disk");
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small file system";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    std::string big;
    while (big.size() < 200000) big += "a line of text\r\n";
    writeFile(file("big.txt"), big);
    const struct {
        const char* what;
        bool link;
    } cases[] = {{"replaced", false}, {"rewritten in place", true}};
    start();
    dialogAnswers.push_back(wide(file("big.txt")));
    command(IDM_OPEN);
    type(u"x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = disk + "/doc.txt", other = disk + "/other.txt";
        writeFile(doc, "old");
        if (c.link) {
            ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);
        }
        boxes.clear();
        dialogAnswers.push_back(wide(doc));
        command(IDM_SAVEAS);
        ASSERT_EQ(boxes.size(), 1u) << utf16ToUtf8(boxes.back().text.c_str());
        EXPECT_EQ(boxes[0].text, u"保存に失敗しました。\n空き容量が不足しています。\n" + wide(doc));
        EXPECT_EQ(readFile(doc), "old");
        EXPECT_EQ(listingOf(disk), c.link ? "doc.txt\nother.txt\n" : "doc.txt\n");
        ::unlink(other.c_str());
    }
    finish();
}

// A save ended part way by a kill leaves the old file as it was and no temporary file for long:
// an unnamed one vanishes with the process, a named one goes at the next save of the file.
TEST(FileReplacementTest, ASaveKilledPartWayLeavesTheOldFile) {
    char pattern[] = "/tmp/pennaro-killed-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern, path = dir + "/doc.txt";
    const struct {
        const char* what;
        bool unnamed;
        size_t leftBehind;
    } cases[] = {{"an unnamed temporary file", true, 0}, {"a named temporary file", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary) << "old";
        FileReplacement::useUnnamedFiles(c.unnamed);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileReplacement replacement;
            if (!replacement.prepare(utf8ToUtf16(path).c_str())) ::_exit(3);
            int fd = ::open(utf16ToUtf8(replacement.temporaryPath()).c_str(), O_WRONLY | O_TRUNC);
            std::string part(100000, 'n');
            if (fd < 0 || ::write(fd, part.data(), part.size()) != static_cast<ssize_t>(part.size())) ::_exit(4);
            ::kill(::getpid(), SIGKILL);
            ::_exit(5);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        std::string listing = listingOf(dir);
        EXPECT_EQ(static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n')), 1 + c.leftBehind) << listing;
        // The next save.
        FileReplacement replacement;
        ASSERT_TRUE(replacement.prepare(utf8ToUtf16(path).c_str()));
        int fd = ::open(utf16ToUtf8(replacement.temporaryPath()).c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "new", 3), 3);
        ::close(fd);
        ASSERT_TRUE(replacement.commit());
        EXPECT_EQ(listingOf(dir), "doc.txt\n");
    }
    FileReplacement::useUnnamedFiles(true);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace

namespace {

// Names as they are on disk: not UTF-8, or long, they open and save under their own bytes, and the
// title shows them readably.
TEST_F(DocumentTest, NamesOfEveryKindOpenAndSaveUnderTheirOwnBytes) {
    std::string deep = dir;
    while (deep.size() < 1000) deep += "/" + std::string(100, 'd');
    ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
    const struct {
        const char* what;
        std::string native;  // in the scratch folder
        std::u16string title;
    } cases[] = {
        {"Shift-JIS", "\x93\xfa\x96\x7b.txt", u"[日本.txt] - Pennaro"},
        {"Shift-JIS with a backslash byte", "\x95\x5c.txt", u"[表.txt] - Pennaro"},
        {"neither UTF-8 nor Shift-JIS", "\xff\xfe.txt", u"[\uFFFD\uFFFD.txt] - Pennaro"},
        {"a path of a thousand bytes", deep.substr(dir.size() + 1) + "/long-name.txt", u"[long-name.txt] - Pennaro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file(c.native);
        writeFile(path, "old");
        start(pathFromNative(path));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(documentText(), u"old");
        // The file is found where it is: coming back to the window finds it unchanged.
        SendMessageW(app->hwndMain, WM_ACTIVATE, WA_INACTIVE, 0);
        SendMessageW(app->hwndMain, WM_ACTIVATE, WA_ACTIVE, 0);
        drive();
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(app->modified);
        type(u"x");
        command(IDM_SAVE);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(readFile(path), "xold");
        // Save As shows the name readably; taken as shown, it is the same file.
        dialogAnswers.push_back(u"");
        command(IDM_SAVEAS);
        ASSERT_EQ(dialogs.size(), 1u);
        const std::u16string shown = dialogs[0].initialFile;
        EXPECT_EQ(shown.substr(shown.size() - (c.title.size() - 12)), c.title.substr(1, c.title.size() - 12));
        type(u"y");
        dialogAnswers.push_back(shown);
        command(IDM_SAVEAS);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(readFile(path), "xyold");
        EXPECT_EQ(title(), c.title);
        // A change by another program is noticed.
        writeFile(path, "changed elsewhere");
        boxAnswers.push_back(IDNO);
        SendMessageW(app->hwndMain, WM_ACTIVATE, WA_INACTIVE, 0);
        SendMessageW(app->hwndMain, WM_ACTIVATE, WA_ACTIVE, 0);
        drive();
        EXPECT_EQ(boxes.size(), 1u);
        boxes.clear();
        finish();
        ::unlink(path.c_str());
        dialogs.clear();
    }
}

}  // namespace
