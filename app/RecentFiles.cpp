/*
 * Keeps the recently used files, newest first, as numbered entries of the state file and shows
 * them in a submenu of the menu bar. Noting or forgetting a file edits the list inside a state
 * file update and then rebuilds the submenu from what is stored. The rebuild also refreshes
 * `shown`, the copy that gives a menu index its meaning when an item is opened.
 */
#include "app/RecentFiles.h"

#include <algorithm>
#include <cstdlib>
#include <climits>
#include <unistd.h>

#include "app/App.h"
#include "app/MessageText.h"
#include "app/PathName.h"
#include "app/StateFile.h"
#include "platform/core/files.h"
#include "textfile/NativePath.h"
#include "textfile/Utf8.h"
#include "res/resource.h"

namespace {

// The list the menu shows, so that an item means what the user saw.
std::vector<std::u16string> shown;

std::string keyOf(int i) { return "recent." + std::to_string(i); }

// All numbered keys are erased first, so a list that became shorter leaves no old tail: going from
// four entries to three removes "recent.3". What lies beyond `recentFileCount` is dropped.
void store(std::map<std::string, std::string>& entries, const std::vector<std::string>& list) {
    for (int i = 0; i < recentFileCount; ++i) entries.erase(keyOf(i));
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(recentFileCount); ++i)
        entries[keyOf(static_cast<int>(i))] = list[i];
}

// Gaps, empty values and repeats are skipped, so a position in the list can differ from the key's
// number: with only "recent.0" and "recent.2" present, the latter lands at index 1. The next
// `store` closes the gap.
std::vector<std::string> load(const std::map<std::string, std::string>& entries) {
    std::vector<std::string> list;
    for (int i = 0; i < recentFileCount; ++i) {
        auto it = entries.find(keyOf(i));
        if (it != entries.end() && !it->second.empty() && std::find(list.begin(), list.end(), it->second) == list.end())
            list.push_back(it->second);
    }
    return list;
}

// The submenu is found by position: the first item with a submenu in the menu held by the bar's
// first button. Another submenu placed before it would be emptied and refilled by
// `refreshRecentMenu`.
HMENU recentMenu(App& app) {
    if (!app.hwndMenuBar) return nullptr;
    TBBUTTON button{};
    SendMessageW(app.hwndMenuBar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&button));
    auto file = reinterpret_cast<HMENU>(button.dwData);
    if (!file) return nullptr;
    int count = GetMenuItemCount(file);
    for (int i = 0; i < count; ++i)
        if (HMENU sub = GetSubMenu(file, i)) return sub;
    return nullptr;
}

// The item text: its number as the mnemonic, then the path with "&" doubled so it shows as itself.
std::u16string itemText(int index, const std::u16string& path) {
    std::u16string text = u"&";
    // Indexes 0 to 8 give the digits 1 to 9 and index 9 gives 0; a higher index would give no
    // digit.
    text += static_cast<char16_t>(index == 9 ? u'0' : u'1' + index);
    text += u' ';
    // A long path keeps its start and its end, the file's name, around an ellipsis, so the menu
    // stays narrower than the screen; never between the two units of a pair.
    std::u16string shown = readablePath(path.c_str());
    // The tail is 55 units. A path of 100 units keeps units 0 to 23 and 45 to 99, which with the
    // ellipsis makes 80.
    const size_t most = 80, head = 24, tail = most - head - 1;
    if (shown.size() > most) {
        size_t cut = head, resume = shown.size() - tail;
        if (utf8::isLowSurrogate(shown[cut])) --cut;
        if (utf8::isLowSurrogate(shown[resume])) ++resume;
        shown = shown.substr(0, cut) + u"\u2026" + shown.substr(resume);
    }
    // Doubling comes after the shortening, so the cut cannot split a doubled "&".
    for (char16_t c : shown) {
        if (c == u'&') text += u'&';
        text += c;
    }
    return text;
}

}  // namespace

std::vector<std::u16string> recentFiles() {
    StateFile& state = StateFile::instance();
    state.reload();
    std::map<std::string, std::string> entries;
    for (int i = 0; i < recentFileCount; ++i)
        if (state.has(keyOf(i))) entries[keyOf(i)] = state.get(keyOf(i));
    std::vector<std::u16string> list;
    for (const std::string& s : load(entries)) list.push_back(pathFromNative(s));
    return list;
}

void noteRecentFile(App& app, LPCWSTR path) {
    std::string native;
    if (!path || !path[0] || !nativeFromPath(path, native)) return;
    // The list outlives the current folder.
    if (native[0] != '/') {
        char folder[PATH_MAX];
        if (!::getcwd(folder, sizeof folder)) return;
        native = std::string(folder) + (folder[1] ? "/" : "") + native;
    }
    // One entry a file however it was reached: the folder as the system resolves it ("." and "..",
    // doubled slashes, links), the name as given, so a link to a file stays the link.
    size_t slash = native.rfind('/');
    // The root is the one-character result, hence the test of `resolved[1]` before adding a slash.
    // When the folder cannot be resolved, the path stays as it was.
    char resolved[PATH_MAX];
    if (slash != std::string::npos && ::realpath(slash == 0 ? "/" : native.substr(0, slash).c_str(), resolved))
        native = std::string(resolved) + (resolved[1] ? "/" : "") + native.substr(slash + 1);
    StateFile::instance().update([&](std::map<std::string, std::string>& entries) {
        std::vector<std::string> list = load(entries);
        // Removing before inserting moves a known file to the front instead of listing it twice.
        list.erase(std::remove(list.begin(), list.end(), native), list.end());
        list.insert(list.begin(), native);
        store(entries, list);
    });
    refreshRecentMenu(app);
}

// The path is compared without resolving its folder, so it has to be spelled as the list has it.
void forgetRecentFile(App& app, LPCWSTR path) {
    std::string native;
    if (!nativeFromPath(path, native)) return;
    StateFile::instance().update([&](std::map<std::string, std::string>& entries) {
        std::vector<std::string> list = load(entries);
        list.erase(std::remove(list.begin(), list.end(), native), list.end());
        store(entries, list);
    });
    refreshRecentMenu(app);
}

void refreshRecentMenu(App& app) {
    // This is set even when there is no menu to fill.
    shown = recentFiles();
    HMENU menu = recentMenu(app);
    if (!menu) return;
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    if (shown.empty()) {
        WCHAR none[32];
        if (LoadStringW(app.hInstance, IDS_RECENT_NONE, none, 32) <= 0) none[0] = 0;
        AppendMenuW(menu, MF_STRING | MF_GRAYED, IDM_RECENT_NONE, none);
        return;
    }
    for (size_t i = 0; i < shown.size(); ++i)
        AppendMenuW(menu, MF_STRING, IDM_RECENT_FIRST + i, itemText(static_cast<int>(i), shown[i]).c_str());
}

void openRecentFile(App& app, int index) {
    if (index < 0 || static_cast<size_t>(index) >= shown.size()) return;
    // A copy is needed: `forgetRecentFile` replaces `shown`, which would leave a reference
    // dangling.
    std::u16string path = shown[static_cast<size_t>(index)];
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder now bearing the name counts as gone too, and the entry is dropped after the
    // message.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::u16string text = formatString(app.hInstance, IDS_RECENT_GONE, readablePath(path.c_str()).c_str());
        WCHAR caption[32];
        if (LoadStringW(app.hInstance, IDS_APP_TITLE, caption, 32) <= 0) caption[0] = 0;
        MessageBoxW(app.hwndMain, text.c_str(), caption, MB_OK | MB_ICONWARNING);
        forgetRecentFile(app, path.c_str());
        return;
    }
    app.openDocument(path.c_str(), true, ENC_DETECT);
}
