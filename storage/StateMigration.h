// Older versions kept the history and the settings in one file, $XDG_CONFIG_HOME/pennaro/state.
// At the first start of this one, that file is split once: the window's size and place and the
// recent files go to the state ($XDG_STATE_HOME/pennaro/state), everything else to the settings
// ($XDG_CONFIG_HOME/pennaro/settings), and the old file goes. Nothing happens when the new state is
// already there or there is no old file; the old file stays when a new one cannot be written.
#pragma once

#include <string>

// Whether the old file was moved.
bool migrateOldState(const std::string& oldPath, const std::string& statePath, const std::string& settingsPath);
// The key belongs to the history (window.*, recent.*) rather than to the settings.
bool isHistoryKey(const std::string& key);
