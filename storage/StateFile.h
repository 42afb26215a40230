// The program's state between runs: small files of `key=value` lines, shared by every running copy.
// There are two: the history (window size and place, recent files) in instance(), kept in
// $XDG_STATE_HOME/pennaro/state (~/.local/state/pennaro/state when XDG_STATE_HOME is unset, empty or
// not an absolute path), and the settings the user chose (the view, the editor, new documents, the
// colour scheme) in settings(), kept in $XDG_CONFIG_HOME/pennaro/settings (~/.config/...). Older
// versions kept both in $XDG_CONFIG_HOME/pennaro/state; StateMigration.h moves it once. A folder is
// made (mode 0700) on the first write.
//
// Format: UTF-8 text, one `key=value` per line. Keys are 1 to 64 of [A-Za-z0-9._-]; a value is any
// bytes, with backslash, line feed, carriage return and NUL written as \\, \n, \r and \0. Blank lines
// and lines starting with '#' are skipped. A file that is larger than 64 KB, holds any other line, or
// cannot be read is ignored as a whole: every key then reads as missing, and callers use their
// defaults. A value read as a number that is not a decimal integer within the caller's range (too
// long, out of range of 64 bits, any other character) reads as missing too.
//
// Writing: every change goes through at once. Under a lock (an flock on `state.lock` beside the file,
// so copies writing at the same moment take turns), the file is read again, the change is applied to
// what it holds now, and the result is written to a temporary file in the same folder, flushed and
// renamed over the old one, so a reader sees the old file or the new one and never a part. A change
// that cannot be written is dropped without a word: the state is a convenience, never worth an error.
//
// Use:
//     StateFile& s = StateFile::instance();
//     int64_t w = s.getInt("window.width", 0, 100, 10000);   // default 0, kept when out of range
//     s.setInt("window.width", 812);
//     s.update([](std::map<std::string, std::string>& entries) { ... });  // read-modify-write, locked
//
// Keys in use (add yours here): in the state, window.width, window.height, window.x, window.y,
// window.pid (see WindowPlacement.h); recent.0 ... recent.9 (RecentFiles.h). In the settings,
// view.wrap (0 none, 1 window, 2 column), view.wrapColumn, view.lineNumbers, view.fontHeight,
// view.tabMarks, view.lineEndMarks, view.eofMark (ViewState.h); new.format, new.lineEnd,
// view.fontFamily, view.tabWidth, view.colorScheme (shell/EditorSettings.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class StateFile {
public:
    // The one state (history) of this process, read from defaultPath() on first use.
    static StateFile& instance();
    // The settings of this process, read from settingsPath() on first use.
    static StateFile& settings();
    // $XDG_STATE_HOME/pennaro/state or ~/.local/state/pennaro/state; empty when neither can be formed.
    static std::string defaultPath();
    // $XDG_CONFIG_HOME/pennaro/settings or ~/.config/pennaro/settings.
    static std::string settingsPath();
    // Where older versions kept everything: $XDG_CONFIG_HOME/pennaro/state or ~/.config/pennaro/state.
    static std::string oldPath();

    // A state kept in `path` (empty: kept in memory only), read at once.
    explicit StateFile(std::string path);
    virtual ~StateFile() = default;

    const std::string& path() const { return path_; }
    // Reads the file again (for instance after another copy changed it).
    void reload();
    // The value of `key`, or `fallback` when it is missing (or the file was ignored).
    std::string get(const std::string& key, const std::string& fallback = std::string()) const;
    bool has(const std::string& key) const;
    // The value as a decimal integer ('-' and 1 to 19 digits) when it is one within [min, max], else
    // `fallback`.
    int64_t getInt(const std::string& key, int64_t fallback, int64_t min, int64_t max) const;
    const std::map<std::string, std::string>& entries() const { return entries_; }

    // Changes one key and writes the file; an invalid key is ignored.
    void set(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int64_t value);
    void erase(const std::string& key);
    // Runs `change` on all keys as the file holds them now (under the lock) and writes the result;
    // keys that are not valid are dropped.
    void update(const std::function<void(std::map<std::string, std::string>& entries)>& change);

    // Test hook: instance() uses `path` and settings() `settings` from now on (empty: the default
    // places again), read afresh.
    static void resetInstanceForTesting(const std::string& path, const std::string& settings = std::string());

    // The parsing rules, exposed for tests and the fuzz target: false when `text` is not a valid state
    // file (`entries` is then empty).
    static bool parse(std::string_view text, std::map<std::string, std::string>* entries);
    static std::string format(const std::map<std::string, std::string>& entries);
    static bool validKey(std::string_view key);
    // `text` as a decimal integer within [min, max]; false for anything else, never undefined.
    static bool parseInt(std::string_view text, int64_t min, int64_t max, int64_t* value);

private:
    std::map<std::string, std::string> readFile() const;
    bool writeFile(const std::map<std::string, std::string>& entries) const;

    std::string path_;
    std::map<std::string, std::string> entries_;
};
