// A temporary folder for a test (from TMPDIR), with the state and config homes pointed into it.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class StorageFolder : public ::testing::Test {
public:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && tmp[0] ? tmp : "/tmp";
        dir = base + "/pennaro-storage-XXXXXX";
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        char here[4096];
        cwd = ::getcwd(here, sizeof here) ? here : "/";
        ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    }
    void TearDown() override {
        if (::chdir(cwd.c_str()) != 0) (void)::chdir("/");
        std::string command = "chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
        (void)std::system(command.c_str());
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool exists(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0;
    }
    // Runs `body` in a child process as the user `uid` with group `uid` and the `groups` (the superuser
    // only: anyone else runs it as himself) and gives its exit status; 100 + the signal when killed.
    static int asUser(uid_t uid, const std::vector<gid_t>& groups, const std::function<int()>& body);
    static bool superuser() { return ::geteuid() == 0; }
    // Opens the test folder to every user and tells whether `uid` reaches it (the folders above it,
    // from TMPDIR, may be closed to him).
    bool reachableBy(uid_t uid) {
        ::chmod(dir.c_str(), 0777);
        return asUser(uid, {}, [this] { return ::access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : 1; }) == 0;
    }
    // Writes and flushes `bytes` to the file a prepared replacement offers; 0 or the errno value.
    static int writeTemporary(const std::string& temporaryPath, const std::string& bytes);
    // The names in a folder, "." and ".." left out, sorted.
    static std::vector<std::string> names(const std::string& folder);

    std::string dir;
    std::string cwd;  // the current folder before the test
};
