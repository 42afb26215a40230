// One running copy: later starts hand their files over (the test process is the running copy, the
// real program the later start), starts at the same moment, and the socket folder's checks.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"
#include "shell/SocketFolder.h"
#include "tests/shell/ShellFixture.h"

extern char** environ;

namespace {

// A start of the program with its standard error in a file.
struct Start {
    pid_t pid = -1;
    std::string errors;
};

class HandOverTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        runDir = file("run");
        ::mkdir(runDir.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runDir.c_str(), 1);
    }
    void TearDown() override {
        for (pid_t p : running) {
            ::kill(p, SIGTERM);
            ::waitpid(p, nullptr, 0);
        }
        ShellFixture::TearDown();
    }
    Start spawn(const std::vector<std::string>& args, const std::string& name) {
        Start s;
        s.errors = file(name + ".err");
        std::vector<std::string> all = {PENNARO_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, s.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(posix_spawn(&s.pid, PENNARO_EXE, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return s;
    }
    // Runs this process's events until the start ends; its exit code, or -1 after the time allowed.
    int finish(const Start& s, int ms = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            int status = 0;
            if (::waitpid(s.pid, &status, WNOHANG) == s.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            drive(5);
        }
        running.push_back(s.pid);
        return -1;
    }
    std::string runDir;
    std::vector<pid_t> running;
};

TEST_F(HandOverTest, HandedOverFilesOpenAsTabsOfTheWindowLastActiveWithoutALimit) {
    SingleInstance instance;
    ASSERT_EQ(instance.claim({}), SingleInstance::Claim::Serving);
    Application app(&instance);
    app.start({});
    // Two hundred files from twenty starts (a fixed number of child processes once stopped at 64).
    int n = 0;
    for (int start = 0; start < 20; ++start) {
        std::vector<std::string> files;
        for (int i = 0; i < 10; ++i) {
            std::string name = "f";  // built by append: GCC 12's -Wrestrict misreads "literal" + string
            name.append(std::to_string(n++)).append(".txt");
            writeFile(file(name), name + "\n");
            files.push_back(name);
        }
        // Relative names are taken from the later start's folder.
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        const Start s = spawn(files, "start" + std::to_string(start));
        EXPECT_EQ(finish(s), 0) << readFile(s.errors);
    }
    ASSERT_EQ(app.windows().size(), 1);
    MainWindow* first = app.windows()[0];
    // The blank first tab took the first file.
    ASSERT_EQ(first->tabCount(), 200);
    EXPECT_EQ(tabNames(first).front(), "f0.txt");
    EXPECT_EQ(tabNames(first).back(), "f199.txt");
    EXPECT_EQ(first->windowTitle(), "[f199.txt] - Pennaro");

    // Another window in front takes the next file; a file open already anywhere comes to the front
    // there, whatever path names it; --new-window opens a window of its own.
    MainWindow* second = app.newWindow();
    second->activateWindow();
    drive();
    writeFile(file("g.txt"), "g\n");
    writeFile(file("h.txt"), "h\n");
    ASSERT_EQ(::symlink(file("f5.txt").c_str(), file("link5.txt").c_str()), 0);
    for (const auto& args : {std::vector<std::string>{"g.txt"}, std::vector<std::string>{"./link5.txt"},
                             std::vector<std::string>{"--new-window", "h.txt"}}) {
        const Start s = spawn(args, "more");
        EXPECT_EQ(finish(s), 0) << readFile(s.errors);
    }
    ASSERT_EQ(app.windows().size(), 3);
    EXPECT_EQ(tabNames(second), QStringList{"g.txt"});
    EXPECT_EQ(first->tabCount(), 200);
    EXPECT_EQ(first->windowTitle(), "[f5.txt] - Pennaro");
    EXPECT_EQ(tabNames(app.windows()[2]), QStringList{"h.txt"});
    for (MainWindow* w : app.windows()) delete w;
}

TEST_F(HandOverTest, AFileThatCannotBeOpenedMakesTheLaterStartSayWhyAndFail) {
    SingleInstance instance;
    ASSERT_EQ(instance.claim({}), SingleInstance::Claim::Serving);
    Application app(&instance);
    app.start({});
    ::mkdir(file("folder").c_str(), 0700);
    writeFile(file("good.txt"), "good\n");
    const Start s = spawn({file("folder"), file("good.txt")}, "bad");
    EXPECT_EQ(finish(s), 1);
    const std::string errors = readFile(s.errors);
    EXPECT_NE(errors.find(file("folder") + " を開けませんでした: フォルダーです。"), std::string::npos) << errors;
    // The running copy says so too, once the later start has its answer.
    drive(50);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].text.startsWith("ファイルを開けませんでした。\nフォルダーです。"));
    // The other file opened all the same, in the blank window.
    ASSERT_EQ(app.windows().size(), 1);
    EXPECT_EQ(app.windows()[0]->windowTitle(), "[good.txt] - Pennaro");
    for (MainWindow* w : app.windows()) delete w;
}

TEST_F(HandOverTest, NewWindowOpensOneWithTheLaunchersTokenAndUnknownOptionsAreRefused) {
    SingleInstance instance;
    ASSERT_EQ(instance.claim({}), SingleInstance::Claim::Serving);
    Application app(&instance);
    app.start({});
    ::unsetenv("XDG_ACTIVATION_TOKEN");
    // The launcher's startup id goes to the running copy, which activates its new window with it
    // (off X11 through XDG_ACTIVATION_TOKEN, which Qt's Wayland client takes).
    ::setenv("DESKTOP_STARTUP_ID", "launcher-1-host-pennaro-0_TIME1234", 1);
    const Start s = spawn({"--new-window"}, "new");
    ::unsetenv("DESKTOP_STARTUP_ID");
    EXPECT_EQ(finish(s), 0) << readFile(s.errors);
    ASSERT_EQ(app.windows().size(), 2);
    EXPECT_TRUE(app.windows()[1]->isBlank());
    EXPECT_TRUE(app.windows()[1]->isVisible());
    EXPECT_STREQ(std::getenv("XDG_ACTIVATION_TOKEN"), "launcher-1-host-pennaro-0_TIME1234");
    ::unsetenv("XDG_ACTIVATION_TOKEN");
    // Options it does not know: a message, exit 2, nothing handed over.
    writeFile(file("a.txt"), "a\n");
    const struct {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{"--bogus", file("a.txt")}, 2},
        {{"-x"}, 2},
        {{"--version"}, 0},
        {{"--help"}, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const Start refused = spawn(c.args, "option" + std::to_string(++n));
        EXPECT_EQ(finish(refused), c.exit) << c.args[0];
        if (c.exit == 2) {
            EXPECT_NE(readFile(refused.errors).find("unknown option " + c.args[0]), std::string::npos);
        }
    }
    EXPECT_EQ(app.windows().size(), 2);
    // After "--" a name starting with '-' is a file.
    writeFile(file("-dash.txt"), "dash\n");
    const Start dash = spawn({"--", file("-dash.txt")}, "dash");
    EXPECT_EQ(finish(dash), 0) << readFile(dash.errors);
    ASSERT_EQ(app.windows().size(), 2);
    EXPECT_EQ(app.windows()[1]->windowTitle(), "[-dash.txt] - Pennaro");
    for (MainWindow* w : app.windows()) delete w;
}

TEST_F(HandOverTest, StartsAtTheSameMomentMakeOneRunningCopy) {
    writeFile(file("a.txt"), "a\n");
    writeFile(file("b.txt"), "b\n");
    const Start first = spawn({file("a.txt")}, "first");
    const Start second = spawn({file("b.txt")}, "second");
    // One of them hands its file to the other and ends; the other runs on.
    const int a = finish(first, 3000), b = finish(second, 3000);
    EXPECT_TRUE((a == -1 && b == 0) || (a == 0 && b == -1)) << a << " " << b << readFile(first.errors)
                                                             << readFile(second.errors);
}

TEST_F(HandOverTest, TheFallbackSocketFolderMustBeTheUsersOwnAndClosed) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string tmp = file("tmp");
    ::mkdir(tmp.c_str(), 0777);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const std::string folder = tmp + "/pennaro-" + std::to_string(::geteuid());
    const std::string elsewhere = file("elsewhere");
    ::mkdir(elsewhere.c_str(), 0700);
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* why;  // null: the folder is used
    } cases[] = {
        {"missing: made with mode 0700", [] {}, nullptr},
        {"a link to a folder", [&] { ::symlink(elsewhere.c_str(), folder.c_str()); }, "is not a folder"},
        {"open to others", [&] { ::mkdir(folder.c_str(), 0755); ::chmod(folder.c_str(), 0755); }, "is open to other users"},
        {"a file", [&] { writeFile(folder, ""); }, "not a folder"},
        {"another user's", [&] {
             ::mkdir(folder.c_str(), 0700);
             if (::chown(folder.c_str(), 65534, 65534) != 0) GTEST_SKIP();
         }, "belongs to another user"},
    };
    for (const auto& c : cases) {
        if (c.why && std::string(c.why) == "belongs to another user" && ::geteuid() != 0) continue;
        std::system(("rm -rf '" + folder + "'").c_str());
        c.plant();
        std::string why;
        const std::string got = socketFolder(&why);
        if (!c.why) {
            EXPECT_EQ(got, folder) << why;
            struct stat st;
            ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            continue;
        }
        EXPECT_EQ(got, "") << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    // The program says so and does not start without its single instance.
    const Start s = spawn({}, "planted");
    EXPECT_EQ(finish(s), 1);
    EXPECT_NE(readFile(s.errors).find("no folder for the program's socket"), std::string::npos) << readFile(s.errors);
    ::unsetenv("TMPDIR");
}

}  // namespace
