#include "storage/RecentFiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <sys/stat.h>

#include "storage/FileSteps.h"
#include "storage/PathName.h"
#include "storage/StateFile.h"

namespace {

std::string keyOf(int i) { return "recent." + std::to_string(i); }

void store(std::map<std::string, std::string>& entries, const std::vector<std::string>& list) {
    for (int i = 0; i < recentFileCount; ++i) entries.erase(keyOf(i));
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(recentFileCount); ++i)
        entries[keyOf(static_cast<int>(i))] = list[i];
}

std::vector<std::string> load(const std::map<std::string, std::string>& entries) {
    std::vector<std::string> list;
    for (int i = 0; i < recentFileCount; ++i) {
        auto it = entries.find(keyOf(i));
        if (it != entries.end() && !it->second.empty() && std::find(list.begin(), list.end(), it->second) == list.end())
            list.push_back(it->second);
    }
    return list;
}

bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::vector<std::string> recentFiles(StateFile& state) {
    state.reload();
    return load(state.entries());
}

void noteRecentFile(StateFile& state, const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return;
    // The list outlives the current folder.
    std::string native = absolutePath(path);
    if (native.empty() || native[0] != '/') return;
    // One entry a file however it was reached: the folder as the system resolves it ("." and "..",
    // doubled slashes, links), the name as given, so a link to a file stays the link.
    std::string folder, name;
    splitPath(native, folder, name);
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved)) native = joinPath(resolved, name);
    state.update([&](std::map<std::string, std::string>& entries) {
        std::vector<std::string> list = load(entries);
        list.erase(std::remove(list.begin(), list.end(), native), list.end());
        list.insert(list.begin(), native);
        store(entries, list);
    });
}

void forgetRecentFile(StateFile& state, const std::string& path) {
    state.update([&](std::map<std::string, std::string>& entries) {
        std::vector<std::string> list = load(entries);
        list.erase(std::remove(list.begin(), list.end(), path), list.end());
        store(entries, list);
    });
}

std::u16string recentMenuText(int index, const std::string& path) {
    std::u16string text = u"&";
    text += static_cast<char16_t>(index == 9 ? u'0' : u'1' + index);
    text += u' ';
    // A long path keeps its start and its end, the file's name, around an ellipsis, so the menu
    // stays narrower than the screen; never between the two units of a pair.
    std::u16string shown = readablePath(path);
    const size_t most = 80, head = 24, tail = most - head - 1;
    if (shown.size() > most) {
        size_t cut = head, resume = shown.size() - tail;
        if (isLowSurrogate(shown[cut])) --cut;
        if (isLowSurrogate(shown[resume])) ++resume;
        shown = shown.substr(0, cut) + u"\u2026" + shown.substr(resume);
    }
    for (char16_t c : shown) {
        if (c == u'&') text += u'&';
        text += c;
    }
    return text;
}

bool recentFileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
