/*
 * Keeps small sets of key=value entries in text files that several running copies of the program
 * may share. Lookups answer from entries_, the copy in memory, which reload, called by the
 * constructor too, fills from disk. Changes go through update, which takes the lock, reads the
 * file afresh, applies the change, writes a new file and keeps the result as entries_. parse and
 * format are each other's inverse for valid keys and are also used by the recovery trailer. A file
 * that cannot be read or parsed counts as empty.
 */
#include "storage/StateFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds for reading and writing alike, so writeFile does not produce a file that readFile would
// turn down.
constexpr size_t maxFileBytes = 64 * 1024;
constexpr size_t maxKeyBytes = 64;

// The four slots are statics inside functions, made at first use, so they do not depend on the
// order in which source files set up their globals.
std::unique_ptr<StateFile>& instanceSlot() {
    static std::unique_ptr<StateFile> slot;
    return slot;
}
std::string& instancePathOverride() {
    static std::string path;
    return path;
}
std::unique_ptr<StateFile>& settingsSlot() {
    static std::unique_ptr<StateFile> slot;
    return slot;
}
std::string& settingsPathOverride() {
    static std::string path;
    return path;
}

// `$variable/pennaro/name`, or `$HOME/fallback/pennaro/name` when the variable is unset, empty or
// not absolute; empty when neither is absolute.
std::string xdgPath(const char* variable, const char* fallback, const char* name) {
    const char* base = std::getenv(variable);
    // With XDG_CONFIG_HOME=/x and the name "settings" this gives /x/pennaro/settings; a relative
    // value falls through to HOME.
    if (base && base[0] == '/') return std::string(base) + "/pennaro/" + name;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/" + fallback + "/pennaro/" + name;
    return std::string();
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "/a/state" gives "/a", "/state" gives "/", and a bare "state" gives ".", the current folder.
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Makes the folder and the missing folders above it.
bool makeFolders(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (folder.size() > 1) {
        std::string parent = folderOf(folder);
        if (parent != folder && !makeFolders(parent)) return false;
    }
    // EEXIST is success: another process may have made the folder since the stat above.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from `done`; an interrupted
        // call is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Holds an flock on the lock file beside the state for its lifetime (nothing when it cannot be had:
// the write still happens, atomically, only without taking turns).
class Lock {
public:
    explicit Lock(const std::string& path) {
        // A file of its own, because writeFile replaces the state file by rename: a lock on the
        // state file would stay with the old, replaced one while the next process locked the new.
        // O_CLOEXEC keeps a started program from inheriting the descriptor and holding the lock
        // on.
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~Lock() {
        // Closing the descriptor releases the lock; the lock file itself stays for the next
        // writer.
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int fd_;
};

}  // namespace

StateFile& StateFile::instance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<StateFile>(instancePathOverride().empty() ? defaultPath() : instancePathOverride());
    return *slot;
}

StateFile& StateFile::settings() {
    auto& slot = settingsSlot();
    if (!slot)
        slot = std::make_unique<StateFile>(settingsPathOverride().empty() ? settingsPath() : settingsPathOverride());
    return *slot;
}

// Dropping the objects makes the next instance() and settings() build new ones from these paths;
// an empty path brings back the default. References taken earlier are invalid after this.
void StateFile::resetInstanceForTesting(const std::string& path, const std::string& settings) {
    instancePathOverride() = path;
    instanceSlot().reset();
    settingsPathOverride() = settings;
    settingsSlot().reset();
}

std::string StateFile::defaultPath() { return xdgPath("XDG_STATE_HOME", ".local/state", "state"); }

std::string StateFile::settingsPath() { return xdgPath("XDG_CONFIG_HOME", ".config", "settings"); }

std::string StateFile::oldPath() { return xdgPath("XDG_CONFIG_HOME", ".config", "state"); }

StateFile::StateFile(std::string path) : path_(std::move(path)) { reload(); }

void StateFile::reload() { entries_ = readFile(); }

std::string StateFile::get(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? fallback : it->second;
}

// True for a key stored with an empty value as well, which get cannot tell from a missing key when
// the fallback is empty.
bool StateFile::has(const std::string& key) const { return entries_.count(key) != 0; }

int64_t StateFile::getInt(const std::string& key, int64_t fallback, int64_t min, int64_t max) const {
    auto it = entries_.find(key);
    int64_t value;
    // A value out of range is not clamped: "12" with the range 0 to 10 gives the fallback, not 10.
    // `value` is read only after parseInt has set it.
    return it != entries_.end() && parseInt(it->second, min, max, &value) ? value : fallback;
}

// Takes an optional '-' and 1 to 19 decimal digits, nothing else: "", "-", "+5" and " 5" are all
// refused. *value is written only on success.
bool StateFile::parseInt(std::string_view s, int64_t min, int64_t max, int64_t* value) {
    bool negative = !s.empty() && s[0] == '-';
    std::string_view digits = s.substr(negative ? 1 : 0);
    // Leading zeros count towards the 19. The largest such number, 9999999999999999999, is below
    // 2^64 (about 1.8 * 10^19).
    if (digits.empty() || digits.size() > 19) return false;
    // Accumulated as the magnitude in 64 unsigned bits, which 19 digits never overflow; the result
    // must then fit the signed range (down to -2^63).
    uint64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(INT64_MAX);
    if (magnitude > limit) return false;
    // Negated while still unsigned, because 2^63 has no positive int64_t form:
    // "-9223372036854775808" passes through here without signed overflow.
    int64_t v = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    if (v < min || v > max) return false;
    *value = v;
    return true;
}

void StateFile::set(const std::string& key, const std::string& value) {
    // Checked here as well as in update, which drops bad keys only on the way to the disk; with no
    // path the entry would stay in memory.
    if (!validKey(key)) return;
    update([&](std::map<std::string, std::string>& entries) { entries[key] = value; });
}

void StateFile::setInt(const std::string& key, int64_t value) { set(key, std::to_string(value)); }

void StateFile::erase(const std::string& key) {
    update([&](std::map<std::string, std::string>& entries) { entries.erase(key); });
}

// `change` runs exactly once, on the map that is to be kept. It must not call update, set or erase
// for the same file: the inner call would open the lock file anew and wait for the lock this one
// holds.
void StateFile::update(const std::function<void(std::map<std::string, std::string>&)>& change) {
    if (path_.empty()) {
        // With no path, or no folder to write in, the change lives only in memory, so this run of
        // the program still sees it.
        change(entries_);
        return;
    }
    if (!makeFolders(folderOf(path_))) {
        change(entries_);
        return;
    }
    Lock lock(path_);
    // Read again under the lock, not taken from entries_, which may be old: if another process has
    // stored `a` since, setting `b` here keeps both.
    std::map<std::string, std::string> entries = readFile();
    change(entries);
    // One invalid key would make parse refuse the whole file next time, so such keys are dropped
    // before writing.
    for (auto it = entries.begin(); it != entries.end();) it = validKey(it->first) ? std::next(it) : entries.erase(it);
    writeFile(entries);
    // Taken over whether or not the write succeeded, so later lookups in this process see the
    // change.
    entries_ = std::move(entries);
}

// These characters leave out '=', '#' and line feeds, so a key cannot end early, pass for a
// comment or break its line.
bool StateFile::validKey(std::string_view key) {
    if (key.empty() || key.size() > maxKeyBytes) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// All or nothing: at the first bad line the map is emptied and false returned, so a caller gets no
// half-read set. When a key occurs twice, the later line wins.
bool StateFile::parse(std::string_view text, std::map<std::string, std::string>* entries) {
    entries->clear();
    if (text.size() > maxFileBytes) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line feed; `start` then passes the end of the text and the
        // loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        // The first '=' ends the key and later ones belong to the value: "a=b=c" stores "b=c"
        // under "a".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || !validKey(line.substr(0, eq))) {
            entries->clear();
            return false;
        }
        std::string value;
        for (size_t i = eq + 1; i < line.size(); ++i) {
            char c = line[i];
            // format writes these two bytes only as escapes, so a raw one means the text did not
            // come from it.
            if (c == '\r' || c == '\0') {
                entries->clear();
                return false;
            }
            if (c != '\\') {
                value += c;
                continue;
            }
            // A backslash at the end of the line leaves the byte 0, not the digit '0', and so
            // falls to the default case, which refuses the text.
            char next = i + 1 < line.size() ? line[++i] : 0;
            switch (next) {
                case '\\': value += '\\'; break;
                case 'n': value += '\n'; break;
                case 'r': value += '\r'; break;
                case '0': value += '\0'; break;
                default: entries->clear(); return false;
            }
        }
        (*entries)[std::string(line.substr(0, eq))] = value;
    }
    return true;
}

std::string StateFile::format(const std::map<std::string, std::string>& entries) {
    std::string text = "# Pennaro state, rewritten by the program\n";
    // The map is sorted, so equal entries give equal text. Escaping keeps each value on one line:
    // an a, a line feed and a b become the four characters a\nb, and a real backslash is doubled
    // so that parse can tell the two apart.
    for (const auto& [key, value] : entries) {
        text += key;
        text += '=';
        for (char c : value) {
            switch (c) {
                case '\\': text += "\\\\"; break;
                case '\n': text += "\\n"; break;
                case '\r': text += "\\r"; break;
                case '\0': text += "\\0"; break;
                default: text += c;
            }
        }
        text += '\n';
    }
    return text;
}

std::map<std::string, std::string> StateFile::readFile() const {
    std::map<std::string, std::string> entries;
    if (path_.empty()) return entries;
    // O_NOFOLLOW refuses a link at the file's own name, and O_NONBLOCK keeps a pipe there from
    // blocking the open until the S_ISREG test turns it down.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return entries;
    struct stat st;
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= maxFileBytes;
    while (ok) {
        char buffer[4096];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // The limit is checked again for each block, since the file may have grown after fstat.
        // Testing n < 0 first keeps an error's -1 out of the sum.
        if (n < 0 || text.size() + static_cast<size_t>(n) > maxFileBytes) ok = false;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok || !parse(text, &entries)) entries.clear();
    return entries;
}

bool StateFile::writeFile(const std::map<std::string, std::string>& entries) const {
    std::string text = format(entries);
    if (text.size() > maxFileBytes) return false;
    // In the same folder, hence normally on the same file system, as rename needs to replace the
    // old file in one step. mkostemp fills in the X's in `temp` itself, so the later calls use the
    // real name.
    std::string temp = path_ + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Flushed before the rename, so that after a power loss the name does not lead to contents
    // that never reached the disk.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed.
    ok = ::close(fd) == 0 && ok;
    // Up to this rename the old file is untouched; on any failure it stays as it was and only the
    // temporary is removed.
    if (ok && ::rename(temp.c_str(), path_.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}
