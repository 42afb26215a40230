// The recently used files: the last ten opened or saved, most recent first, once each, kept in the
// state file (keys recent.0 ... recent.9). Paths are native bytes.
#pragma once

#include <string>
#include <vector>

class StateFile;

constexpr int recentFileCount = 10;

// The list as the state file holds it now (read again first).
std::vector<std::string> recentFiles(StateFile& state);
// Puts `path` first (once): made absolute, its folder resolved as the system does ("." and "..",
// doubled slashes, links), its own name kept, so a link to a file stays the link.
void noteRecentFile(StateFile& state, const std::string& path);
// Takes `path` out of the list.
void forgetRecentFile(StateFile& state, const std::string& path);
// The menu item text for entry `index` (0-9): "&1 " ... "&0 ", then the readable path, shortened to
// 80 units around an ellipsis (its start and its file name kept, never between the halves of a pair),
// with '&' doubled so it shows as itself.
std::u16string recentMenuText(int index, const std::string& path);
// Whether the entry can still be opened: it names something that is not a folder.
bool recentFileExists(const std::string& path);
