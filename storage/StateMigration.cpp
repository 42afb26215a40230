/*
 * Sorts the keys of one file into two by prefix and writes the history last, because its presence
 * marks the split as done and a run stopped earlier starts over at the next call.
 */
#include "storage/StateMigration.h"

#include <map>
#include <unistd.h>

#include "storage/StateFile.h"

bool isHistoryKey(const std::string& key) { return key.rfind("window.", 0) == 0 || key.rfind("recent.", 0) == 0; }

bool migrateOldState(const std::string& oldPath, const std::string& statePath, const std::string& settingsPath) {
    if (oldPath.empty() || statePath.empty() || settingsPath.empty() || oldPath == statePath) return false;
    if (::access(statePath.c_str(), F_OK) == 0 || ::access(oldPath.c_str(), F_OK) != 0) return false;
    const StateFile old(oldPath);
    std::map<std::string, std::string> history, settings;
    for (const auto& [key, value] : old.entries()) (isHistoryKey(key) ? history : settings)[key] = value;
    StateFile state(statePath), chosen(settingsPath);
    // Settings already there (written by this version) win over the old ones.
    chosen.update([&settings](std::map<std::string, std::string>& entries) {
        // emplace leaves an existing key alone: with view.wrap=1 already here, an old view.wrap=2
        // is ignored.
        for (const auto& [key, value] : settings) entries.emplace(key, value);
    });
    state.update([&history](std::map<std::string, std::string>& entries) {
        for (const auto& [key, value] : history) entries[key] = value;
    });
    // update() reports no failure, so the file itself is looked for.
    if (::access(statePath.c_str(), F_OK) != 0) return false;
    ::unlink(oldPath.c_str());
    ::unlink((oldPath + ".lock").c_str());
    return true;
}
