// The recently used files: the last ten opened or saved, most recent first, kept in the state file
// (keys recent.0 ... recent.9) and shown in the File menu's submenu.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui.h"

class App;

constexpr int recentFileCount = 10;

// The list as the state file holds it now.
std::vector<std::u16string> recentFiles();
// Puts `path` first (once) and refreshes the menu.
void noteRecentFile(App& app, LPCWSTR path);
// Takes `path` out of the list and refreshes the menu.
void forgetRecentFile(App& app, LPCWSTR path);
// Fills the submenu from the list (a grayed placeholder when it is empty).
void refreshRecentMenu(App& app);
// The command of the item at `index` of the submenu: opens that file in place of the document, or,
// when it is gone, says so and takes it out of the list.
void openRecentFile(App& app, int index);
