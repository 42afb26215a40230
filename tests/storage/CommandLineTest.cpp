// The files the command line names, and a command line split into its arguments.
#include <sys/stat.h>

#include "storage/ArgList.h"
#include "storage/CommandLine.h"
#include "tests/storage/StorageTesting.h"

namespace {

// Checks three steps from a command line to file names: splitting a line into arguments, picking
// the files out of an argument list, and doing both for a line that may itself be one path with
// blanks. The splitting is pure text work, while the last step looks at the disk, so its test
// creates real files and a folder first. A quote opens a quoted argument only at the start of one,
// and options are dropped by their leading "-", never by a "/".
TEST(SplitCommandLine, Table) {
    const struct {
        const char* what;
        std::u16string line;
        std::vector<std::u16string> args;
    } cases[] = {
        {"empty", u"", {}},
        {"blanks only", u"   ", {}},
        {"one word", u"memo.txt", {u"memo.txt"}},
        {"blanks around and between", u"  a  b ", {u"a", u"b"}},
        {"quoted path, options, plain path",
         u"\"/My Documents/a b.txt\" -x /y c.txt",
         {u"/My Documents/a b.txt", u"-x", u"/y", u"c.txt"}},
        {"empty quotes", u"\"\"", {u""}},
        {"empty quotes between words", u"a \"\" b", {u"a", u"", u"b"}},
        {"quote inside an unquoted argument", u"ab\"c d", {u"ab\"c", u"d"}},
        {"letter right after a closing quote", u"\"a b\"c", {u"a b", u"c"}},
        {"unclosed quote takes the rest", u"x \"a b c", {u"x", u"a b c"}},
        {"lone quote at the end", u"a \"", {u"a", u""}},
        {"tab is no separator", u"a\tb", {u"a\tb"}},
        {"Japanese names", u"メモ.txt \"新しい 文書.txt\"", {u"メモ.txt", u"新しい 文書.txt"}},
    };
    // A closing quote ends the argument even with no blank after it: "a b"c gives a b and then c.
    // Only quotes can give an empty argument.
    for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.args) << c.what;
}

using CommandLineTest = StorageFolder;

TEST_F(CommandLineTest, TheArgumentsNameTheFilesOptionsAside) {
    const struct {
        const char* what;
        std::vector<const char*> args;
        std::vector<std::string> files;
    } cases[] = {
        {"nothing", {}, {}},
        {"one file", {"one.txt"}, {"one.txt"}},
        {"a name with blanks is one argument", {"new words.txt"}, {"new words.txt"}},
        {"options and an absolute path", {"-x", "/y", "d e"}, {"/y", "d e"}},
        {"empty arguments", {"", "a"}, {"a"}},
        {"a name that is not UTF-8 keeps its bytes", {"\x93\xfa\x96\x7b.txt"}, {"\x93\xfa\x96\x7b.txt"}},
    };
    for (const auto& c : cases) {
        // The list holds no program name: its first entry is already a candidate file. The null
        // goes on the end as in a real argv and is not counted.
        std::vector<const char*> argv = c.args;
        argv.push_back(nullptr);
        EXPECT_EQ(argumentFiles(static_cast<int>(c.args.size()), argv.data()), c.files) << c.what;
    }
    // The toolkit may end the list early with a null.
    const char* shortened[] = {"a", nullptr, "b"};
    // The count says 3, but reading stops at the null in second place, so "b" is not taken.
    EXPECT_EQ(argumentFiles(3, shortened), std::vector<std::string>{"a"});
    // Relative names are resolved against the working directory, which this changes for the whole
    // process. Neither of the two files has to exist.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    EXPECT_EQ(absoluteFiles({"a.txt", "/b.txt"}), (std::vector<std::string>{file("a.txt"), "/b.txt"}));
}

TEST_F(CommandLineTest, ALineIsOneFileWhenItNamesOneElseItsArguments) {
    writeFile(file("a b.txt"), "with blanks");
    writeFile(file("plain.txt"), "plain");
    ASSERT_EQ(::mkdir(file("sp ace").c_str(), 0755), 0);
    // Widens the path byte by byte, which is right only while the folder's path is ASCII.
    const std::u16string d(dir.begin(), dir.end());
    const struct {
        const char* what;
        std::u16string line;
        std::vector<std::u16string> files;
    } cases[] = {
        {"nothing", u"", {}},
        {"a path with blanks, unquoted", d + u"/a b.txt", {d + u"/a b.txt"}},
        {"a quoted path, options and a plain path",
         u"\"" + d + u"/a b.txt\" -x /y " + d + u"/plain.txt",
         {d + u"/a b.txt", u"/y", d + u"/plain.txt"}},
        {"a folder's path is split at its blanks", d + u"/sp ace", {d + u"/sp", u"ace"}},
    };
    // Only the whole line is tested for being a file; once it is split, "/y" is kept although
    // nothing here creates it. The folder "sp ace" exists but is no file, so its path falls apart
    // at the blank.
    for (const auto& c : cases) EXPECT_EQ(commandLineFiles(c.line), c.files) << c.what;
    EXPECT_TRUE(fileExists(file("plain.txt")));
    EXPECT_FALSE(fileExists(file("sp ace")));
    EXPECT_FALSE(fileExists(file("none")));
}

}  // namespace
