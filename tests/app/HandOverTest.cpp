// Files that reach the running copy from outside: handed over by a second start, or dropped on the window.
#include <algorithm>
#include <climits>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/AppFixture.h"

#include "app/MainWindow.h"
#include "platform/ui/internal/message_queue.h"
#include "app/RecentFiles.h"
#include "app/StateFile.h"
#include "textfile/NativePath.h"
#include "res/resource.h"

extern char** environ;

namespace {

class HandOverTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        log = file("children.log");
        ::setenv("PENNARO_TEST_CHILD_LOG", log.c_str(), 1);
        // A runtime folder of the test's own, so that its copies meet no other test's.
        char pattern[] = "/tmp/pennaro-run-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        runDir = pattern;
        ::setenv("XDG_RUNTIME_DIR", runDir.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    void TearDown() override {
        ::unsetenv("PENNARO_TEST_CHILD_LOG");
        AppFixture::TearDown();
        std::system(("rm -rf '" + runDir + "'").c_str());
    }
    // Starts the program with `args` in the scratch folder, in process group `group` (0: a new one).
    pid_t startProgram(const std::vector<std::string>& args, pid_t group = 0) {
        std::vector<char*> argv;
        std::string exe = PENNARO_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, group);
        char folder[PATH_MAX];
        std::string here = ::getcwd(folder, sizeof folder) ? folder : "/";
        EXPECT_EQ(::chdir(dir.c_str()), 0);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, &attr, argv.data(), environ), 0);
        EXPECT_EQ(::chdir(here.c_str()), 0);
        posix_spawnattr_destroy(&attr);
        return pid;
    }
    // The lines the handed-on copies (this test program again) wrote, once `count` are there.
    std::string children(size_t count) {
        std::string text;
        for (int i = 0; i < 1000; ++i) {
            text = exists(log) ? readFile(log) : "";
            size_t lines = 0;
            for (char c : text) lines += c == '\n';
            if (lines >= count) break;
            ::usleep(10000);
        }
        return text;
    }
    // Waits (bounded) for the process to end while this copy answers it; its wait status.
    int serveUntilEnded(pid_t pid) {
        int status = -1;
        for (int i = 0; i < 2000 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
            uilayer::pumpMessages();
            ::usleep(5000);
        }
        drive();
        return status;
    }
    std::string log, runDir;
};

TEST_F(HandOverTest, ASecondStartHandsItsFilesToTheRunningCopy) {
    HWND other = nullptr;
    ASSERT_TRUE(claimInstance(PENNARO_MAIN_CLASS, &other));
    start();
    writeFile(file("first.txt"), "first");
    writeFile(file("second.txt"), "second");
    // Relative names, from the second start's folder; the first goes into the untitled window, the
    // second to a copy of its own.
    int status = serveUntilEnded(startProgram({"first.txt", "second.txt"}));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(title(), u"[first.txt] - Pennaro");
    EXPECT_EQ(documentText(), u"first");
    EXPECT_EQ(children(1), "marked|taken|" + file("second.txt") + "\n");

    // A start without files only brings the window to the front; with a file while the document is
    // modified, the file goes to a copy of its own.
    type(u"x");
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"first.txt"}}) {
        status = serveUntilEnded(startProgram(args));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(title(), u"[first.txt *] - Pennaro");
    EXPECT_EQ(children(2), "marked|taken|" + file("second.txt") + "\nmarked|taken|" + file("first.txt") + "\n");
}

TEST_F(HandOverTest, StartsAtTheSameMomentMakeOneCopyThatOpensEveryFile) {
    const int starts = 4;
    std::vector<pid_t> pids;
    for (int i = 0; i < starts; ++i) writeFile(file("s" + std::to_string(i) + ".txt"), "text");
    for (int i = 0; i < starts; ++i) pids.push_back(startProgram({"s" + std::to_string(i) + ".txt"}, i ? pids[0] : 0));
    const pid_t group = pids[0];  // with the copies the one left starts
    // All but one hand over and end; the one left runs on.
    int ended = 0;
    for (int round = 0; round < 2000 && ended < starts - 1; ++round) {
        for (pid_t& pid : pids) {
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = -1;
                ++ended;
            }
        }
        ::usleep(10000);
    }
    ::usleep(300000);
    int running = 0;
    for (pid_t pid : pids) running += pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
    EXPECT_EQ(ended, starts - 1);
    EXPECT_EQ(running, 1);
    // Every file was opened (each open goes to the recent files).
    std::vector<std::u16string> recent;
    for (int round = 0; round < 1000 && recent.size() < static_cast<size_t>(starts); ++round) {
        ::usleep(20000);
        recent = recentFiles();
    }
    std::sort(recent.begin(), recent.end());
    std::vector<std::u16string> expected;
    for (int i = 0; i < starts; ++i) expected.push_back(wide(file("s" + std::to_string(i) + ".txt")));
    EXPECT_EQ(recent, expected);
    ::killpg(group, SIGKILL);
    for (pid_t pid : pids)
        if (pid > 0) ::waitpid(pid, nullptr, 0);
}

TEST_F(HandOverTest, DroppedFilesOpenAfterTheSavePrompt) {
    writeFile(file("one.txt"), "one");
    writeFile(file("two.txt"), "two");
    const std::string both = file("one.txt") + '\0' + file("two.txt") + '\0';
    const struct {
        bool modified;
        int answer;
        const char* title;
        size_t handedOn;
    } cases[] = {
        {false, 0, "[one.txt] - Pennaro", 1},
        {true, IDNO, "[one.txt] - Pennaro", 1},
        {true, IDCANCEL, "[無題 *] - Pennaro", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        start();
        if (c.modified) type(u"x");
        if (c.answer) boxAnswers.push_back(c.answer);
        ASSERT_TRUE(simulateFileDropForTesting(app->view.hwnd, both.c_str(), 10, 10));
        drive();
        EXPECT_EQ(boxes.size(), c.modified ? 1u : 0u);
        EXPECT_EQ(title(), wide(c.title));
        EXPECT_EQ(children(c.handedOn), "marked|taken|" + file("two.txt") + "\n");
        finish();
        ::unlink(log.c_str());
        boxes.clear();
    }
    // A name that is not UTF-8 (Shift-JIS bytes) comes through exactly.
    const std::string sjis = file("\x93\xfa\x96\x7b.txt");
    writeFile(sjis, "sjis");
    start();
    ASSERT_TRUE(simulateFileDropForTesting(app->hwndMain, (sjis + '\0').c_str(), 10, 10));
    drive();
    EXPECT_EQ(documentText(), u"sjis");
    EXPECT_EQ(std::u16string(app->path), pathFromNative(sjis));
    finish();
    // A window that takes no files refuses the drop.
    start();
    DragAcceptFiles(app->hwndMain, FALSE);
    EXPECT_FALSE(simulateFileDropForTesting(app->hwndMain, both.c_str(), 10, 10));
}

}  // namespace
