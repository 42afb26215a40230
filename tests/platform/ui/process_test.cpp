/*
 * Checks how a process reports its command line and executable path, and how it starts, watches
 * and ends child processes. The child tests pick the helper's behaviour through
 * PENNARO_HELPER_MODE before calling CreateProcessW, because the child inherits this environment,
 * and then judge it by its exit code and output file. The command line tests replace the stored
 * line of this process, so each sets it before reading it.
 */
#include "platform/core/process.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "textfile/Utf8.h"
#include "shell_test_support.h"

namespace {

std::string exePath() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(n));
}

struct CommandLineCase {
    std::vector<const char*> args;  // after the program
    const char16_t* expected;
};

// A single argument is passed on untouched even with blanks in it. From two upwards, an argument
// that is empty or contains a blank gets quotes, so that "a b" and "c" can be told apart again and
// an empty one keeps its place.
TEST(CommandLine, JoinsArgumentsQuotingOnlyWhenThereAreSeveral) {
    const CommandLineCase cases[] = {
        {{}, u""},
        {{"memo.txt"}, u"memo.txt"},
        {{"/home/a b/memo 1.txt"}, u"/home/a b/memo 1.txt"},  // one argument stands as it is
        {{"a b", "c"}, u"\"a b\" c"},
        {{"-x", "/y", "p q"}, u"-x /y \"p q\""},
        {{"x", "", "y"}, u"x \"\" y"},
        {{""}, u""},
        {{"tab\there", "z"}, u"tab\there z"},  // only blanks separate, so a tab needs no quotes
        {{"日本語.txt"}, u"日本語.txt"},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("pennaro"));
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        // The list ends with a null that the count leaves out: for two arguments the vector has
        // four entries and the count is 3.
        argv.push_back(nullptr);
        initCommandLine(static_cast<int>(argv.size() - 1), argv.data());
        EXPECT_EQ(std::u16string(GetCommandLineW()), std::u16string(c.expected)) << c.args.size() << " arguments";
    }
}

TEST(CommandLine, StopsAtTheNullThatEndsAShortenedList) {
    // What is left after the toolkit took "-platform offscreen" out: the old count, a shorter list.
    char program[] = "pennaro", file[] = "memo.txt";
    // The count says 4, but the null at index 2 must end the list, leaving only the entry at index
    // 1.
    char* argv[] = {program, file, nullptr, nullptr};
    initCommandLine(4, argv);
    EXPECT_EQ(std::u16string(GetCommandLineW()), u"memo.txt");
}

TEST(ModuleFileName, GivesTheExecutableAndCutsToTheBuffer) {
    std::u16string full = utf8ToUtf16(exePath());
    WCHAR buffer[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, MAX_PATH * 4);
    EXPECT_EQ(n, full.size());
    EXPECT_EQ(std::u16string(buffer), full);
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4), full.size());

    struct Case {
        DWORD size;
        DWORD result;
        size_t kept;
    };
    const DWORD len = static_cast<DWORD>(full.size());
    // For a path of 30 units: size 1 returns 1 and leaves only the terminator, size 30 returns 30
    // but keeps 29 units, and size 31 is the first that holds everything, returning 30. A result
    // equal to the size therefore means the path was cut.
    const Case cases[] = {{1, 1, 0}, {len, len, len - 1}, {len + 1, len, len}};
    for (const Case& c : cases) {
        // The 8 spare units keep out[c.size] inside the string even for size len + 1, and the '#'
        // filling reveals a write beyond the given size.
        std::u16string out(len + 8, u'#');
        EXPECT_EQ(GetModuleFileNameW(nullptr, out.data(), c.size), c.result) << c.size;
        EXPECT_EQ(out[c.kept], u'\0') << c.size;
        EXPECT_EQ(out.substr(0, c.kept), full.substr(0, c.kept));
        EXPECT_EQ(out[c.size], u'#') << "written past the buffer";
    }
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 0), 0u);
}

TEST(ModuleHandle, ProgramHandleForNoNameOnly) {
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(nullptr));
    EXPECT_EQ(GetModuleHandleW(u"other.dll"), nullptr);
}

class ChildProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        out = scratch.path() + "/out.txt";
        ::setenv("PENNARO_HELPER_OUT", out.c_str(), 1);
        program = utf8ToUtf16(shelltest::helperProgram());
    }
    void TearDown() override { ::unsetenv("PENNARO_HELPER_MODE"); }
    shelltest::ScratchFolder scratch;
    std::string out;
    std::u16string program;
};

TEST_F(ChildProcess, SeesTheWholeCommandLineAsGivenAndInheritsNoDescriptors) {
    ::setenv("PENNARO_HELPER_MODE", "report", 1);
    // A descriptor this process holds without close-on-exec must not reach the child.
    int leaked = ::open("/dev/null", O_RDONLY);
    // The helper counts descriptors above 2 only, so a lower one here would make the check below
    // meaningless.
    ASSERT_GE(leaked, 3);
    const char16_t* lines[] = {u"/tmp/a folder/memo 1.txt", u"\"quoted\" -x /y", u"日本語 ファイル.txt"};
    for (const char16_t* line : lines) {
        // CreateProcessW takes a writable command line, hence the copy of the constant text.
        std::u16string commandLine = line;
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   nullptr, &pi));
        EXPECT_NE(pi.dwProcessId, 0u);
        ASSERT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        EXPECT_EQ(code, 5u);
        // The helper writes the line it received, then its count of extra descriptors, which must
        // be 0 although this process holds one open. Waiting for its exit first guarantees that
        // the file is complete.
        EXPECT_EQ(shelltest::readFile(out), utf16ToUtf8(line) + "\n0\n");
        EXPECT_TRUE(CloseHandle(pi.hThread));
        EXPECT_TRUE(CloseHandle(pi.hProcess));
    }
    ::close(leaked);
}

TEST_F(ChildProcess, WithoutApplicationNameTheFirstWordIsTheProgram) {
    ::setenv("PENNARO_HELPER_MODE", "report", 1);
    // The quotes keep the program's path together should it contain blanks. They and the path are
    // gone from what the child sees: only "rest of it" arrives.
    std::u16string commandLine = u"\"" + program + u"\" rest of it";
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(shelltest::readFile(out), "rest of it\n0\n");
}

TEST_F(ChildProcess, MissingProgramFails) {
    std::u16string missing = utf8ToUtf16(scratch.path() + "/no-such-program");
    std::u16string commandLine = u"x";
    PROCESS_INFORMATION pi = {};
    EXPECT_FALSE(CreateProcessW(missing.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, &pi));
    // With neither a program nor a command line there is nothing to start.
    EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
}

TEST_F(ChildProcess, TerminateEndsAnotherProcessWithTheGivenCode) {
    ::setenv("PENNARO_HELPER_MODE", "sleep", 1);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    // The helper in sleep mode does not end by itself, so this cannot race with its exit.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(TerminateProcess(pi.hProcess, 7));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(TerminateProcess(pi.hProcess, 7)) << "already ended";
    EXPECT_FALSE(TerminateProcess(nullptr, 1));
    // The process and its thread are two handles; once both are closed the handle is no process.
    EXPECT_TRUE(CloseHandle(pi.hThread));
    // Closing the thread's handle leaves the process's handle usable, and it still gives the exit
    // code.
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    EXPECT_FALSE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_FALSE(CloseHandle(pi.hProcess));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Whether `pid` is still a process of this one's: running, or ended and not collected (a zombie).
bool stillOurs(pid_t pid) {
    // A missing stat file means the process has ended and been collected; a zombie still has one.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The line reads "pid (name) state parent ...", and the name may itself hold blanks or
    // parentheses. Cutting after the last ')' turns "812 (a) b) S 700" into " S 700", giving state
    // S and parent 700.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    // Comparing the parent also rules out an unrelated process that has since been given the same
    // pid.
    return parent == ::getpid();
}

TEST_F(ChildProcess, AnEndedChildIsCollectedAtOnceAndItsHandleStillAnswers) {
    ::setenv("PENNARO_HELPER_MODE", "report", 1);
    // Collecting must work both when no handle is left to ask through and when one is still open.
    for (bool keepHandle : {false, true}) {
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
        if (!keepHandle) {
            EXPECT_TRUE(CloseHandle(pi.hThread));
            EXPECT_TRUE(CloseHandle(pi.hProcess));
        }
        // Nothing asks about it, and still it does not stay a zombie (bounded: it ends at once).
        const pid_t pid = static_cast<pid_t>(pi.dwProcessId);
        // Up to 1000 naps of 10 ms, about 10 seconds, before the check below fails.
        for (int i = 0; i < 1000 && stillOurs(pid); ++i) ::usleep(10 * 1000);
        EXPECT_FALSE(stillOurs(pid)) << (keepHandle ? "handle kept" : "handles closed");
        if (!keepHandle) continue;
        DWORD code = 0;
        // The system has already dropped the process here, so the answer has to come from what was
        // stored when the child was collected.
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        EXPECT_EQ(code, 5u);
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0);
        EXPECT_FALSE(TerminateProcess(pi.hProcess, 1)) << "already ended";
        EXPECT_TRUE(CloseHandle(pi.hThread));
        EXPECT_TRUE(CloseHandle(pi.hProcess));
    }
    // A wait with a time limit on one that runs on.
    ::setenv("PENNARO_HELPER_MODE", "sleep", 1);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    // Running out of time does not affect the child: it is still there to be terminated on the
    // next line.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(TerminateProcess(pi.hProcess, 9));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
}

TEST(TerminateProcessDeathTest, CurrentProcessExitsAtOnceWithTheCode) {
    // In this style the death test runs the test program afresh for its child instead of
    // continuing in a plain fork, which matters once threads exist. The exit happens in that
    // child, so the test run itself goes on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TerminateProcess(GetCurrentProcess(), 3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
