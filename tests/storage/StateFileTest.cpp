// The state file: parsing, writing through, damaged files and copies writing at the same moment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/StateFile.h"
#include "storage/StateMigration.h"
#include "storage/ViewState.h"
#include "tests/storage/StorageTesting.h"

namespace {

// The path lies in folders that SetUp does not make, so a test that saves without calling write
// first needs StateFile to make them. write and read go round StateFile, to plant and inspect raw
// bytes.
class StateFileTest : public StorageFolder {
protected:
    // The base has to run first: dir is empty until it has made the temporary folder.
    void SetUp() override {
        StorageFolder::SetUp();
        path = dir + "/sub/pennaro/state";
    }
    void write(const std::string& bytes) {
        std::system(("mkdir -p '" + dir + "/sub/pennaro'").c_str());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string read() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path;
};

// Each row is parsed into a map of its own. A refused text must leave it empty even when a good
// line came first: "a=1\nnot a line\n" may not leave a behind. In valid rows the value is compared
// after its escapes are undone.
TEST_F(StateFileTest, ParsesValidFilesAndRefusesDamagedOnesWhole) {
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
    // The line is well formed apart from its length, 71682 bytes with the key, so only a size
    // limit can refuse it.
    std::map<std::string, std::string> entries;
    EXPECT_FALSE(StateFile::parse("k=" + std::string(70 * 1024, 'x'), &entries));
}

// The bounds are inclusive: 0 passes in the range 0 to 0. The long rows sit at the edges of 64
// bits: 18446744073709551616 is 2 to the 64th, which would wrap to 0 in unsigned arithmetic and
// look valid.
TEST_F(StateFileTest, NumbersOutOfRangeOrMalformedReadAsMissing) {
    const struct {
        const char* value;
        int64_t min, max;
        int64_t expected;  // 7: the fallback
    } cases[] = {
        {"42", 0, 100, 42},
        {"-42", -100, 100, -42},
        {"0", 0, 0, 0},
        {"-0", 0, 0, 0},
        {"101", 0, 100, 7},
        {"9223372036854775807", INT64_MIN, INT64_MAX, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
        {"9223372036854775808", INT64_MIN, INT64_MAX, 7},
        {"-9223372036854775809", INT64_MIN, INT64_MAX, 7},
        {"9999999999999999999", INT64_MIN, INT64_MAX, 7},
        {"18446744073709551616", INT64_MIN, INT64_MAX, 7},
        {"00000000000000000042", 0, 100, 7},  // more than 19 digits
        {"", 0, 100, 7},
        {"-", -100, 100, 7},
        {"+5", 0, 100, 7},
        {" 5", 0, 100, 7},
        {"5 ", 0, 100, 7},
        {"0x10", 0, 100, 7},
        {"--5", -100, 100, 7},
    };
    for (const auto& c : cases) {
        StateFile s("");
        s.set("n", c.value);
        EXPECT_EQ(s.getInt("n", 7, c.min, c.max), c.expected) << c.value;
    }
    // The view's options read from a file holding such values keep their defaults.
    write("view.fontHeight=9999999999999999999\nview.wrap=-9223372036854775809\nview.wrapColumn=120\n");
    // The first two numbers lie outside 64 bits. wrapColumn, from the same file, still reads as
    // 120, so a bad value costs only its own option.
    StateFile s(path);
    ViewState v = readViewState(s);
    EXPECT_EQ(v.fontHeight, ViewState::defaultFontHeight);
    EXPECT_EQ(v.wrap, ViewState::none);
    EXPECT_EQ(v.wrapColumn, 120);
}

// lineEndMarks is left alone, so the true expected below is its default.
TEST_F(StateFileTest, TheViewsOptionsSurviveARestart) {
    ViewState v;
    v.fontHeight = 20;
    v.tabMarks = false;
    v.eofMark = false;
    v.wrap = ViewState::column;
    v.wrapColumn = 72;
    v.lineNumbers = true;
    {
        StateFile s(path);
        writeViewState(s, v);
    }
    StateFile again(path);
    ViewState r = readViewState(again);
    EXPECT_EQ(r.fontHeight, 20);
    EXPECT_FALSE(r.tabMarks);
    EXPECT_TRUE(r.lineEndMarks);
    EXPECT_FALSE(r.eofMark);
    EXPECT_EQ(r.wrap, ViewState::column);
    EXPECT_EQ(r.wrapColumn, 72);
    EXPECT_TRUE(r.lineNumbers);
}

TEST_F(StateFileTest, ValuesSurviveARestartWhateverTheirBytes) {
    // Holds what a line format could trip over: a backslash, line ends, '=' and bytes that are not
    // UTF-8. The zero byte is added as a char because a literal turned into a string ends at its
    // first zero.
    const std::string odd = std::string("a\\b\nc\rd") + '\0' + "e=\xff\xfe 日本";
    {
        StateFile s(path);
        s.set("odd", odd);
        s.setInt("n", -42);
        // This key must not reach the file: parse refuses a whole file for one line with a space
        // in its key.
        s.set("bad key", "ignored");
    }
    StateFile again(path);
    EXPECT_EQ(again.get("odd"), odd);
    EXPECT_EQ(again.getInt("n", 0, -100, 100), -42);
    EXPECT_EQ(again.getInt("n", 7, 0, 100), 7);  // out of range
    EXPECT_FALSE(again.has("bad key"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Group and others may have no rights at all: 0600 passes, while 0644 leaves 044 under the
    // mask.
    EXPECT_EQ(st.st_mode & 077, 0u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir + "/sub/pennaro' | wc -l) -eq 2").c_str()), 0);
}

// The first sample starts with a good line, yet 640 is expected and not 800, because a damaged
// file is refused whole. The next set then leaves a file that a second object can read.
TEST_F(StateFileTest, DamagedOrUnreadableFilesGiveDefaultsAndAreReplacedOnTheNextWrite) {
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
    StateFile folder(path);
    folder.set("k", "v");
    EXPECT_EQ(folder.get("k"), "v");
    // Folders cannot be made under /proc even by the superuser, so this fails whoever runs the
    // tests.
    StateFile nowhere("/proc/self/no/such/state");
    nowhere.set("k", "v");
    EXPECT_EQ(nowhere.get("k"), "v");
}

// Four processes save 25 keys each into one file. A copy that wrote back just what it knew at its
// own start would wipe out the others' keys.
TEST_F(StateFileTest, CopiesWritingAtOnceKeepEachOthersKeys) {
    const int copies = 4, keys = 25;
    for (int c = 0; c < copies; ++c) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // _exit ends the child without running the destructor of s or the test runner's exit work,
        // so each value has to reach the file within setInt.
        if (pid == 0) {
            StateFile s(path);
            for (int k = 0; k < keys; ++k) s.setInt("c" + std::to_string(c) + "." + std::to_string(k), k);
            ::_exit(0);
        }
    }
    // All children must be done before the file is read; a crash gives a status other than 0.
    for (int c = 0; c < copies; ++c) {
        int status = 0;
        ::wait(&status);
        EXPECT_EQ(status, 0);
    }
    StateFile s(path);
    for (int c = 0; c < copies; ++c)
        for (int k = 0; k < keys; ++k) {
            std::string key = "c";  // built by append: GCC 12's -Wrestrict misreads "literal" + string
            key.append(std::to_string(c)).append(".").append(std::to_string(k));
            // -1 is never written, so it can only mean a lost key.
            EXPECT_EQ(s.getInt(key, -1, 0, 99), k);
        }
}

// An empty or relative XDG variable counts as not set, so the paths fall back to folders under
// HOME; with HOME gone too they are empty.
TEST_F(StateFileTest, TheDefaultPlacesFollowTheEnvironment) {
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "HOME"};
    std::string saved[3];
    bool had[3];
    // The values are copied because setenv may invalidate what getenv returned. had tells an unset
    // variable from an empty one. HOME must be put back by this test, since TearDown does not
    // touch it.
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
    }
    const struct {
        const char* config;
        const char* state;
        const char* home;
        const char* history;
        const char* settings;
        const char* old;
    } cases[] = {
        {"/x/config", "/x/state", "/home/u", "/x/state/pennaro/state", "/x/config/pennaro/settings",
         "/x/config/pennaro/state"},
        {"", "", "/home/u", "/home/u/.local/state/pennaro/state", "/home/u/.config/pennaro/settings",
         "/home/u/.config/pennaro/state"},
        {"relative", "relative", "/home/u", "/home/u/.local/state/pennaro/state", "/home/u/.config/pennaro/settings",
         "/home/u/.config/pennaro/state"},
        {nullptr, nullptr, nullptr, "", "", ""},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.config, c.state, c.home};
        for (int i = 0; i < 3; ++i) {
            // A null means unset, while an empty string is set as such.
            if (values[i]) {
                ::setenv(names[i], values[i], 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        EXPECT_EQ(StateFile::defaultPath(), c.history);
        EXPECT_EQ(StateFile::settingsPath(), c.settings);
        EXPECT_EQ(StateFile::oldPath(), c.old);
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i]) {
            ::setenv(names[i], saved[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

TEST_F(StateFileTest, TheOldFileIsSplitIntoHistoryAndSettingsOnce) {
    write("window.width=900\nrecent.0=/tmp/a.txt\nview.wrap=1\nnew.format=0\n");
    const std::string state = dir + "/state/pennaro/state", settings = dir + "/config/pennaro/settings";
    ASSERT_TRUE(migrateOldState(path, state, settings));
    const StateFile history(state), chosen(settings);
    // Whole maps are compared, so a key that was lost or landed in both files fails.
    EXPECT_EQ(history.entries(),
              (std::map<std::string, std::string>{{"recent.0", "/tmp/a.txt"}, {"window.width", "900"}}));
    EXPECT_EQ(chosen.entries(), (std::map<std::string, std::string>{{"new.format", "0"}, {"view.wrap", "1"}}));
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    // Once: an old file that turns up again beside the new state stays where it is, untouched.
    write("window.width=100\n");
    // The new state exists by now, so the planted 100 may not replace its 900.
    EXPECT_FALSE(migrateOldState(path, state, settings));
    EXPECT_EQ(StateFile(state).get("window.width"), "900");
    EXPECT_EQ(read(), "window.width=100\n");
    // No old file: nothing to do.
    EXPECT_FALSE(migrateOldState(dir + "/none", dir + "/state2/state", settings));
    EXPECT_NE(::access((dir + "/state2/state").c_str(), F_OK), 0);
}

TEST_F(StateFileTest, ANewStateThatCannotBeWrittenKeepsTheOldFile) {
    write("window.width=900\n");
    // The state's folder would have to be made under a file.
    const std::string blocker = dir + "/blocker";
    std::ofstream(blocker) << "x";
    // A regular file in the way stops even the superuser, which permissions would not. The
    // settings path could be written, so the refusal comes from the state alone.
    EXPECT_FALSE(migrateOldState(path, blocker + "/pennaro/state", dir + "/config/pennaro/settings"));
    EXPECT_EQ(read(), "window.width=900\n");
}

}  // namespace
