// The files named on the command line, and the copies of the program that get the files handed on.
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/AppFixture.h"

#include "app/CommandLine.h"
#include "app/FileCommands.h"
#include "res/resource.h"

namespace {

class CommandLineTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        log = file("children.log");
        ::setenv("PENNARO_TEST_CHILD_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("PENNARO_TEST_CHILD_LOG");
        AppFixture::TearDown();
    }
    // The lines the handed-on copies wrote, once `count` of them have ended (bounded wait), sorted:
    // the copies run side by side.
    std::string children(size_t count) {
        std::string text;
        for (int i = 0; i < 500; ++i) {
            text = exists(log) ? readFile(log) : "";
            size_t lines = 0;
            for (char c : text) lines += c == '\n';
            if (lines >= count) break;
            ::usleep(10000);
        }
        std::vector<std::string> sorted;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            sorted.push_back(text.substr(at, end - at + 1));
        std::sort(sorted.begin(), sorted.end());
        std::string joined;
        for (const std::string& line : sorted) joined += line;
        return joined;
    }
    std::string log;
};

TEST_F(CommandLineTest, OpensWhatTheLineNames) {
    writeFile(file("a b.txt"), "with blanks");
    writeFile(file("plain.txt"), "plain");
    ASSERT_EQ(::mkdir(file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(file("sp ace").c_str(), 0755), 0);
    writeFile(file("sp"), "piece");
    // A backslash is an ordinary character of a file name here.
    writeFile(file("back\\slash.txt"), "backslash");
    writeFile(file("slash.txt"), "decoy");
    const std::string longName(300, 'x');
    const struct {
        const char* what;
        std::u16string line;
        std::u16string title;
        std::u16string text;
        std::string handedOn;
    } cases[] = {
        {"nothing", u"", u"[無題] - Pennaro", u"", ""},
        {"a path with blanks, unquoted", wide(file("a b.txt")), u"[a b.txt] - Pennaro", u"with blanks", ""},
        {"a quoted path, options and a plain path",
         std::u16string(u"\"").append(wide(file("a b.txt"))) + u"\" -x /y " + wide(file("plain.txt")),
         u"[a b.txt] - Pennaro",
         u"with blanks", "marked|taken|" + file("plain.txt") + "\nmarked|taken|/y\n"},
        {"an absolute path is a file, not an option", wide(file("plain.txt")) + u" -v", u"[plain.txt] - Pennaro",
         u"plain", ""},
        {"empty quotes open nothing", u"\"\"", u"[無題] - Pennaro", u"", ""},
        {"a folder opens nothing", wide(file("folder")), u"[無題] - Pennaro", u"", ""},
        // "ace" names no file: it goes to a copy of its own as a new document under that name.
        {"a folder's path is split at its blanks", wide(file("sp ace")), u"[sp] - Pennaro", u"piece",
         "marked|taken|ace\n"},
        {"a path too long for the document", wide(dir + "/" + longName), u"[無題] - Pennaro", u"", ""},
        {"a name with a backslash", wide(file("back\\slash.txt")), u"[slash.txt] - Pennaro", u"backslash", ""},
        {"a missing file, then one that exists", u"/no/such/file " + wide(file("plain.txt")),
         u"[plain.txt] - Pennaro", u"plain", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(log.c_str());
        start(c.line);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(documentText(), c.text);
        EXPECT_FALSE(app->modified);
        size_t expected = 0;
        for (char ch : c.handedOn) expected += ch == '\n';
        EXPECT_EQ(children(expected), c.handedOn);
        finish();
    }
}

TEST_F(CommandLineTest, ArgumentsMakeALineThatNamesTheSameFiles) {
    writeFile(file("old words.txt"), "");
    const struct {
        std::vector<std::string> args;
        std::vector<std::u16string> files;
    } cases[] = {
        {{"one.txt"}, {u"one.txt"}},
        {{"new words.txt"}, {u"new words.txt"}},
        {{file("old words.txt")}, {wide(file("old words.txt"))}},
        {{"a b", "c"}, {u"a b", u"c"}},
        {{"-x", "d e"}, {u"d e"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("pennaro")};
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        initProgramCommandLine(static_cast<int>(argv.size() - 1), argv.data());
        EXPECT_EQ(commandLineFiles(GetCommandLineW()), c.files) << c.args.size() << " arguments";
    }
}

TEST_F(CommandLineTest, FileExistsLooksAtTheAttributes) {
    writeFile(file("f"), "");
    ASSERT_EQ(::mkdir(file("d").c_str(), 0755), 0);
    EXPECT_TRUE(fileExists(wide(file("f")).c_str()));
    EXPECT_FALSE(fileExists(wide(file("d")).c_str()));
    EXPECT_FALSE(fileExists(wide(file("none")).c_str()));
}

TEST_F(CommandLineTest, AModifiedDocumentHandsTheFileToANewCopy) {
    writeFile(file("one.txt"), "one");
    writeFile(file("two words.txt"), "two");
    start(wide(file("one.txt")));
    type(u"x");
    // Open with replace false, as the command line does: the file goes to a new process.
    EXPECT_TRUE(app->openDocument(wide(file("two words.txt")).c_str(), false, 0));
    EXPECT_EQ(children(1), "marked|taken|" + file("two words.txt") + "\n");
    EXPECT_EQ(title(), u"[one.txt *] - Pennaro");
    EXPECT_EQ(documentText(), u"xone");
    // The mark is not left in this process.
    EXPECT_EQ(std::getenv(PENNARO_HANDED_ON_VARIABLE), nullptr);
    // A name with blanks that names no file yet reaches its copy as one new document.
    ::unlink(log.c_str());
    EXPECT_TRUE(app->openDocument(wide(file("new words.txt")).c_str(), false, 0));
    EXPECT_EQ(children(1), "marked|taken|" + file("new words.txt") + "\n");
}

}  // namespace
