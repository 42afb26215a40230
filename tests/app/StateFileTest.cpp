// The state file: parsing, writing through, damaged files and copies writing at the same moment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/StateFile.h"

namespace {

// The state file's path lies two folders below the scratch folder, and neither exists at first. A
// test that does not call write() therefore also checks that StateFile makes them.
class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pennaro-state-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        dir = pattern;
        path = dir + "/sub/pennaro/state";
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    // Puts the bytes in place without going through StateFile, so a test can store what StateFile
    // itself would not write.
    void write(const std::string& bytes) {
        std::system(("mkdir -p '" + dir + "/sub/pennaro'").c_str());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string.
    std::string read() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir, path;
};

TEST_F(StateFileTest, ParsesValidFilesAndRefusesDamagedOnesWhole) {
    // One bad line spoils the whole text: "a=1" followed by "not a line" must leave no entries,
    // not even a. A value starts after the first '=', so "k=x=y" gives "x=y".
    const struct {
        const char* text;
        bool valid;
        const char* key;
        const char* value;
    } cases[] = {
        {"a=1\n", true, "a", "1"},
        {"# comment\n\nwindow.width=800\n", true, "window.width", "800"},
        {"k=x=y", true, "k", "x=y"},                     // no final line feed; '=' inside the value
        {"k=\\\\ \\n \\r", true, "k", "\\ \n \r"},
        {"k=", true, "k", ""},
        {"a=1\nnot a line\n", false, "a", ""},
        {"bad key=1\n", false, "bad key", ""},
        {"=1\n", false, "", ""},
        {"k=\\q\n", false, "k", ""},
        {"k=a\\", false, "k", ""},
        {"k=a\r\n", false, "k", ""},
        {"\x7f" "ELF\x01\x02", false, "", ""},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> entries;
        EXPECT_EQ(StateFile::parse(c.text, &entries), c.valid) << c.text;
        if (c.valid)
            EXPECT_EQ(entries[c.key], std::string(c.value)) << c.text;
        else
            EXPECT_TRUE(entries.empty()) << c.text;
    }
    std::map<std::string, std::string> entries;
    // The line is well formed, so its size of 70 KiB and more is the only ground for refusing it.
    EXPECT_FALSE(StateFile::parse("k=" + std::string(70 * 1024, 'x'), &entries));
}

TEST_F(StateFileTest, ValuesSurviveARestartWhateverTheirBytes) {
    // The zero byte is added as a char because a string literal passed as a pointer would end at
    // it. The other bytes are those the format must escape or could trip over: backslash, both
    // line ends, '=' and invalid UTF-8.
    const std::string odd = std::string("a\\b\nc\rd") + '\0' + "e=\xff\xfe 日本";
    {
        // This object is gone before the next one reads, so the values can only come through the
        // file.
        StateFile s(path);
        s.set("odd", odd);
        s.setInt("n", -42);
        // parse() refuses a key with a space along with its whole file, so storing this one would
        // lose the other values too.
        s.set("bad key", "ignored");
    }
    StateFile again(path);
    EXPECT_EQ(again.get("odd"), odd);
    EXPECT_EQ(again.getInt("n", 0, -100, 100), -42);
    EXPECT_EQ(again.getInt("n", 7, 0, 100), 7);  // out of range
    EXPECT_FALSE(again.has("bad key"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // No permission bit may be set for the group or for others.
    EXPECT_EQ(st.st_mode & 077, 0u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir + "/sub/pennaro' | wc -l) -eq 2").c_str()), 0);
}

TEST_F(StateFileTest, DamagedOrUnreadableFilesGiveDefaultsAndAreReplacedOnTheNextWrite) {
    // The first text begins with a valid width of 800, yet 640 is expected below: nothing is
    // salvaged from a damaged file.
    const std::string damaged[] = {"window.width=800\n\x01\x02garbage", std::string(100 * 1024, 'x')};
    for (const std::string& bytes : damaged) {
        write(bytes);
        StateFile s(path);
        EXPECT_EQ(s.getInt("window.width", 640, 1, 10000), 640);
        s.setInt("window.width", 900);
        EXPECT_EQ(read().find("garbage"), std::string::npos);
        EXPECT_EQ(StateFile(path).getInt("window.width", 0, 1, 10000), 900);
    }
    // A folder where the file should be, or no way to make the folder: nothing read, nothing thrown.
    std::system(("rm -rf '" + dir + "/sub' && mkdir -p '" + path + "'").c_str());
    // The path is now a folder, so the value cannot be stored, but the object still keeps it in
    // memory for get().
    StateFile folder(path);
    folder.set("k", "v");
    EXPECT_EQ(folder.get("k"), "v");
    StateFile nowhere("/proc/self/no/such/state");
    nowhere.set("k", "v");
    EXPECT_EQ(nowhere.get("k"), "v");
}

TEST_F(StateFileTest, CopiesWritingAtOnceKeepEachOthersKeys) {
    const int copies = 4, keys = 25;
    auto key = [](int c, int k) { return std::string("c").append(std::to_string(c)).append(".").append(std::to_string(k)); };
    // Each child holds its own StateFile while the others add keys it has not read. Writing back
    // only what it knows would erase theirs, so all 4 * 25 = 100 keys must be there at the end.
    for (int c = 0; c < copies; ++c) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, so it neither runs on into the remaining tests nor runs
        // the exit handlers inherited from the parent.
        if (pid == 0) {
            StateFile s(path);
            for (int k = 0; k < keys; ++k) s.setInt(key(c, k), k);
            ::_exit(0);
        }
    }
    for (int c = 0; c < copies; ++c) {
        int status = 0;
        ::wait(&status);
        EXPECT_EQ(status, 0);
    }
    // The fallback -1 is not a value any child wrote, so a lost key cannot pass for a stored one.
    StateFile s(path);
    for (int c = 0; c < copies; ++c)
        for (int k = 0; k < keys; ++k) EXPECT_EQ(s.getInt(key(c, k), -1, 0, 99), k);
}

TEST_F(StateFileTest, TheDefaultPlaceFollowsTheEnvironment) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate the pointers from getenv.
    // Afterwards the pointers only tell whether a variable was set.
    std::string config = savedConfig ? savedConfig : "", home = savedHome ? savedHome : "";
    // An empty or relative XDG_CONFIG_HOME is passed over in favour of HOME. Null means unset, and
    // with both unset there is no path at all.
    const struct {
        const char* config;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/config", "/home/u", "/x/config/pennaro/state"},
        {"", "/home/u", "/home/u/.config/pennaro/state"},
        {"relative", "/home/u", "/home/u/.config/pennaro/state"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        if (c.config) ::setenv("XDG_CONFIG_HOME", c.config, 1); else ::unsetenv("XDG_CONFIG_HOME");
        if (c.home) ::setenv("HOME", c.home, 1); else ::unsetenv("HOME");
        EXPECT_EQ(StateFile::defaultPath(), c.expected);
    }
    // A variable that was unset before is unset again, not left empty.
    if (savedConfig) ::setenv("XDG_CONFIG_HOME", config.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    if (savedHome) ::setenv("HOME", home.c_str(), 1); else ::unsetenv("HOME");
}

}  // namespace
