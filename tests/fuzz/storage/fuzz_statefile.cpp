// Arbitrary bytes as a state file: parsing never misbehaves (the sanitizers watch), a file taken as
// valid writes back to one that parses to the same entries, every value read as a number is within
// the range asked for, and the file on disk reads as the parser says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>

#include "storage/StateFile.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

const int64_t ranges[][2] = {{INT64_MIN, INT64_MAX}, {0, 1}, {8, 72}, {-32767, 32767}, {1, INT32_MAX}};

// A state file of its own for the process: the parser's answer must be the file's.
const std::string& scratchPath() {
    static std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/pennaro-fuzz-state-XXXXXX";
        if (!::mkdtemp(folder.data())) std::abort();
        return folder + "/state";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 80 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> entries;
    const bool valid = StateFile::parse(text, &entries);
    check(valid || entries.empty());
    for (const auto& [key, value] : entries) {
        check(StateFile::validKey(key));
        for (const auto& range : ranges) {
            int64_t n = 0;
            if (StateFile::parseInt(value, range[0], range[1], &n)) check(n >= range[0] && n <= range[1]);
        }
    }
    if (valid) {
        std::map<std::string, std::string> again;
        const std::string written = StateFile::format(entries);
        check(written.size() > 64 * 1024 || (StateFile::parse(written, &again) && again == entries));
    }
    // Through the file: the same entries, and getInt within range or the fallback.
    int fd = ::open(scratchPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    bool wrote = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (!wrote) std::abort();
    StateFile state(scratchPath());
    check(state.entries() == entries);
    for (const auto& [key, value] : entries)
        for (const auto& range : ranges) {
            int64_t n = state.getInt(key, -7, range[0], range[1]);
            check(n == -7 || (n >= range[0] && n <= range[1]));
        }
    return 0;
}
