// Small things the shell tests share: where the helper programs are, a scratch folder, file reading.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace shelltest {

// The folder of the running test executable.
inline std::string testFolder() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

inline std::string helperFolder() { return testFolder() + "/helpers"; }
inline std::string helperProgram() { return helperFolder() + "/pennaro_shell_helper"; }

// A fresh folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pennaro-test-XXXXXX";
        char* made = ::mkdtemp(pattern.data());
        if (made) path_ = made;
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::string command = "rm -rf '" + path_ + "'";
            if (std::system(command.c_str()) != 0) {
            }
        }
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace shelltest
