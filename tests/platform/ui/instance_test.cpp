/*
 * Tests how copies of a program that share a window class find, raise and answer each other over a
 * Unix socket whose path comes from the class name. The fixture points XDG_RUNTIME_DIR at a
 * scratch folder and starts the helper as the other copy, then follows it through its output file,
 * its exit code and the socket. When this process is the one being asked, its answer comes from
 * its Qt event loop, so waits that depend on an answer must pump events. The last test needs no
 * helper and checks which folder the socket path is placed in.
 */
#include "platform/ui/instance.h"

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "textfile/Utf8.h"
#include "platform/ui/internal/window_object.h"
#include "shell_test_support.h"
#include "shell_window_support.h"

namespace {

// Pumps Qt events, then sleeps 20 ms. Inside this namespace the name hides the POSIX pause(),
// which would block until a signal came and serve nothing.
void pause() {
    QCoreApplication::processEvents();
    timespec ts{0, 20 * 1000 * 1000};
    ::nanosleep(&ts, nullptr);
}

// Unlike the helper's procedure, this one posts no quit message on WM_DESTROY, so destroying a
// test window leaves no WM_QUIT in this process's queue.
LRESULT CALLBACK plainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Another copy of a program: the helper in its window mode, with a runtime folder of the test's own.
class Copies : public ::testing::Test {
protected:
    void SetUp() override {
        uilayer::ensureApplication();
        // The class is not unregistered after a test, so each test needs a name of its own: with
        // pid 812 the first two end in "812-1" and "812-2". The pid keeps test runs going on side
        // by side apart.
        static int serial = 0;
        className = u"Pennaro Copy Test " + utf8ToUtf16(std::to_string(::getpid()) + "-" + std::to_string(++serial));
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        ::setenv("PENNARO_HELPER_MODE", "window", 1);
        ::setenv("PENNARO_HELPER_CLASS", utf16ToUtf8(className.c_str()).c_str(), 1);
        out = runtime.path() + "/helper.out";
        ::setenv("PENNARO_HELPER_OUT", out.c_str(), 1);
        // The helper registers the class in its own process; this registration lets the tests
        // create windows of the same class here.
        WNDCLASSW wc = {};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = className.c_str();
        RegisterClassW(&wc);
    }
    void TearDown() override {
        // A helper showing a window runs until that window is destroyed, so it has to be killed
        // here. Tests that have already waited for its end reset the structure, which skips this
        // step.
        if (helper.hProcess) {
            TerminateProcess(helper.hProcess, 9);
            WaitForSingleObject(helper.hProcess, INFINITE);
        }
        ::unsetenv("PENNARO_HELPER_MODE");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // Starts the helper and waits (serving this process's own socket meanwhile) until its output
    // contains `mark` or it has ended.
    bool start(const char* mark) {
        std::u16string program = utf8ToUtf16(shelltest::helperProgram());
        // The output file is not cleared, so a second start within one test must wait for a mark
        // that the earlier run did not write.
        helper = {};
        if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &helper)) return false;
        return waitFor(mark);
    }
    bool waitFor(const char* mark) {
        // 1500 rounds of 20 ms bound the wait at roughly 30 seconds.
        for (int i = 0; i < 1500; ++i) {
            if (shelltest::readFile(out).find(mark) != std::string::npos) return true;
            DWORD code = 0;
            GetExitCodeProcess(helper.hProcess, &code);
            // The helper may write its mark and exit between the read above and this check, so the
            // file is read once more before giving up.
            if (code != STILL_ACTIVE) return shelltest::readFile(out).find(mark) != std::string::npos;
            pause();
        }
        return false;
    }
    shelltest::ScratchFolder runtime;
    std::u16string className;
    std::string out;
    PROCESS_INFORMATION helper = {};
};

TEST_F(Copies, WindowsOfThisProcessByClassAndTitle) {
    HWND top = CreateWindowExW(0, className.c_str(), u"title", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, className.c_str(), u"child", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    std::u16string lower = className;
    // Lowers ASCII letters only: u'P' is 15 after u'A', and u'a' + 15 is u'p'. Digits, blanks and
    // the hyphen stay.
    for (auto& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    EXPECT_EQ(FindWindowW(className.c_str(), nullptr), top);
    EXPECT_EQ(FindWindowW(lower.c_str(), nullptr), top) << "class names ignore case";
    EXPECT_EQ(FindWindowW(className.c_str(), u"title"), top);
    EXPECT_EQ(FindWindowW(className.c_str(), u"child"), nullptr) << "child windows are not looked at";
    EXPECT_EQ(FindWindowW(u"No Such Class", nullptr), nullptr);
    // A window titled "title" does exist, so this shows that a title without a class matches
    // nothing.
    EXPECT_EQ(FindWindowW(nullptr, u"title"), nullptr);
    DestroyWindow(top);
    EXPECT_EQ(FindWindowW(className.c_str(), nullptr), nullptr);
}

TEST_F(Copies, AnotherCopysWindowIsFoundAndBroughtToTheFront) {
    ASSERT_TRUE(start("ready"));
    HWND other = FindWindowW(className.c_str(), nullptr);
    ASSERT_NE(other, nullptr);
    // The handle stands for a window in another process: it can be raised and shown, yet IsWindow,
    // which knows this process's windows, denies it.
    EXPECT_FALSE(IsWindow(other));
    EXPECT_TRUE(isRemoteWindow(other));
    EXPECT_NE(FindWindowW(className.c_str(), u"helper"), nullptr);
    EXPECT_EQ(FindWindowW(className.c_str(), u"another title"), nullptr);

    EXPECT_TRUE(SetForegroundWindow(other));
    // The helper's hook appends the command it is given, and a plain raise arrives as -1.
    // SW_RESTORE below has the value 9, hence "raised 9".
    EXPECT_TRUE(waitFor("raised -1"));
    ShowWindow(other, SW_RESTORE);
    EXPECT_TRUE(waitFor("raised 9"));

    // Only the user can reach the socket.
    std::string path;
    ASSERT_TRUE(instanceSocketPath(className.c_str(), &path));
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // path starts with this folder.
    EXPECT_EQ(path.rfind(runtime.path() + "/pennaro/", 0), 0u);
    struct stat socketStat, folderStat;
    ASSERT_EQ(::lstat(path.c_str(), &socketStat), 0);
    ASSERT_EQ(::lstat((runtime.path() + "/pennaro").c_str(), &folderStat), 0);
    EXPECT_TRUE(S_ISSOCK(socketStat.st_mode));
    EXPECT_EQ(socketStat.st_mode & 0777, 0600u);
    EXPECT_TRUE(S_ISDIR(folderStat.st_mode));
    EXPECT_EQ(folderStat.st_mode & 0777, 0700u);
    EXPECT_EQ(socketStat.st_uid, ::geteuid());
}

TEST_F(Copies, SocketOfACrashedCopyIsTakenOverAndThisCopyAnswersTheNext) {
    ASSERT_TRUE(start("ready"));
    std::string path;
    ASSERT_TRUE(instanceSocketPath(className.c_str(), &path));
    TerminateProcess(helper.hProcess, 9);
    // The process must be gone before the lookup below, or its socket might still have a listener
    // and not count as stale.
    WaitForSingleObject(helper.hProcess, INFINITE);
    helper = {};
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << "a killed copy leaves its socket";

    EXPECT_EQ(FindWindowW(className.c_str(), nullptr), nullptr);
    EXPECT_NE(::lstat(path.c_str(), &st), 0) << "the stale socket is removed";

    // This process becomes the running copy once its window is shown ...
    HWND mine = CreateWindowExW(0, className.c_str(), u"mine", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(mine, SW_SHOW);
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // ... and a copy started now finds it and ends.
    ASSERT_TRUE(start("found"));
    // This wait pumps no events, but it cannot block the helper: "found" is written after the
    // helper's last request, so only its exit remains.
    ASSERT_EQ(WaitForSingleObject(helper.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(helper.hProcess, &code);
    EXPECT_EQ(code, 3u);
    helper = {};
    DestroyWindow(mine);
}

// In a child process, optionally as another user: asks the socket whether a window of the class is
// there, byte by byte as a copy would. Exit code 1 for yes, 0 for no answer or no.
int askAs(const std::string& path, const std::u16string& className, bool otherUser) {
    // Changing the user id cannot be undone for a whole process, so it happens in a forked child
    // that reports by exit code. The child leaves through _exit, which skips the exit handlers and
    // destructors copied from the test program.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to change first, because after setuid the child no longer has the right to
        // change it.
        if (otherUser && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // Failures before the question is sent have codes of their own (2 user change, 3 connect,
        // 4 write), so an expected 0 cannot be a failed setup.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
        // Bytes 0 to 4 are "PNROQ", 5 to 9 are zero, 10 and 11 hold the class name's length in
        // UTF-16 units, and 12 and 13 a second count, here zero. For "Pennaro Copy Test 812-1" the
        // first count is 23, and 46 bytes of name follow the header.
        char header[14] = {'P', 'N', 'R', 'O', 'Q', 0, 0, 0, 0, 0};
        uint16_t units = static_cast<uint16_t>(className.size()), none = 0;
        std::memcpy(header + 10, &units, 2);
        std::memcpy(header + 12, &none, 2);
        if (::write(fd, header, sizeof header) != static_cast<ssize_t>(sizeof header)) ::_exit(4);
        if (::write(fd, className.data(), units * 2u) != static_cast<ssize_t>(units * 2u)) ::_exit(4);
        pollfd p = {fd, POLLIN, 0};
        char reply = 0;
        // A timeout after 5 seconds, a closed connection or any byte other than '1' falls through
        // to exit code 0.
        if (::poll(&p, 1, 5000) == 1 && ::read(fd, &reply, 1) == 1 && reply == '1') ::_exit(1);
        ::_exit(0);
    }
    // The loop polls with WNOHANG because a blocking wait would stop the event loop, leaving the
    // child without a reply until its own poll ran out.
    int status = 0;
    // The answering end is this process's event loop.
    while (::waitpid(pid, &status, WNOHANG) == 0) pause();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Copies, AnotherUserGetsNoAnswerEvenThroughAnOpenedSocket) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to become another user";
    EXPECT_EQ(FindWindowW(className.c_str(), nullptr), nullptr);
    HWND mine = CreateWindowExW(0, className.c_str(), u"mine", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(mine, SW_SHOW);
    std::string path;
    ASSERT_TRUE(instanceSocketPath(className.c_str(), &path));
    // This control case proves that the hand-built request is well formed, so the 0 expected below
    // is down to the user and not to the format.
    EXPECT_EQ(askAs(path, className, false), 1) << "the user's own request is answered";
    // Open the folder and the socket to everybody: the peer check still turns the other user away.
    ::chmod((runtime.path() + "/pennaro").c_str(), 0755);
    ::chmod(runtime.path().c_str(), 0755);
    ::chmod(path.c_str(), 0666);
    // The expected code is 0 and not 3: the other user does connect, but gets no '1'.
    EXPECT_EQ(askAs(path, className, true), 0);
    ::chmod(runtime.path().c_str(), 0700);
    DestroyWindow(mine);
}

TEST(InstanceFolder, OnlyAFolderOfTheUsersOwnIsUsed) {
    shelltest::ScratchFolder temp;
    ::unsetenv("XDG_RUNTIME_DIR");
    setInstanceTempFolderForTesting(temp.path().c_str());
    // For user id 1000 this is "pennaro-1000" inside the temporary folder, the fallback when no
    // runtime folder is set.
    const std::string own = temp.path() + "/pennaro-" + std::to_string(::geteuid());
    std::string path;

    // Asking for the path also creates the folder, as the lstat below relies on.
    ASSERT_TRUE(instanceSocketPath(u"Class", &path));
    EXPECT_EQ(path.rfind(own + "/", 0), 0u);
    struct stat st;
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::chmod(own.c_str(), 0777);
    ASSERT_TRUE(instanceSocketPath(u"Class", &path)) << "an own folder open to others is closed again";
    ::lstat(own.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link put there in advance (by someone else, say) is never followed.
    ::rmdir(own.c_str());
    ASSERT_EQ(::mkdir((temp.path() + "/elsewhere").c_str(), 0700), 0);
    // The link's target is a real folder of the user's own with mode 0700, so the link itself is
    // the only ground for refusal.
    ASSERT_EQ(::symlink((temp.path() + "/elsewhere").c_str(), own.c_str()), 0);
    EXPECT_FALSE(instanceSocketPath(u"Class", &path));
    EXPECT_EQ(FindWindowW(u"Class Nobody Has", nullptr), nullptr);
    ::unlink(own.c_str());

    if (::geteuid() == 0) {
        // A folder of another user.
        ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
        // The mode is already 0700, which leaves the foreign owner as the only ground for refusal.
        ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(instanceSocketPath(u"Class", &path));
        ::rmdir(own.c_str());
    }

    // A runtime folder that others can enter is passed over for the user's own folder.
    ASSERT_EQ(::mkdir((temp.path() + "/open").c_str(), 0755), 0);
    ::chmod((temp.path() + "/open").c_str(), 0755);
    ::setenv("XDG_RUNTIME_DIR", (temp.path() + "/open").c_str(), 1);
    ASSERT_TRUE(instanceSocketPath(u"Class", &path));
    EXPECT_EQ(path.rfind(own + "/", 0), 0u);
    // Nothing may be created in the folder that was passed over.
    EXPECT_NE(::access((temp.path() + "/open/pennaro").c_str(), F_OK), 0);
    ::unsetenv("XDG_RUNTIME_DIR");
    setInstanceTempFolderForTesting(nullptr);
}

}  // namespace
