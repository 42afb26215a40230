/*
 * Finds, checks and acts on kept copies of texts whose rewrite in place did not finish.
 * recoveryTrailer builds the tail by which readEntry recognises a complete copy, working back from
 * the end of the file. listRecoveries turns the folder's contents into entries. An entry is only a
 * snapshot of that moment, so restoreRecovery and readRecoveryText go through openEntry, which
 * checks the file again before its text is used. No state is held in memory between calls;
 * everything lies in the folder that recoveryFolder prepares.
 */
#include "storage/Recovery.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/FileSteps.h"
#include "storage/StateFile.h"

namespace {

const char trailerMark[] = "\n--pennaro-recovery--\n";
// The length line has a fixed size so that a reader can find it by counting back from the end of
// the file, without knowing where the text stops.
constexpr size_t lengthLine = 17;  // 16 hex digits and a line feed
constexpr int64_t maxTrailer = 65536;

std::string stateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is passed over as if unset: with "state" here and HOME=/home/u the result
    // is /home/u/.local/state.
    if (state && state[0] == '/') return state;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state";
    return std::string();
}

// Makes `folder` (0700) and the missing folders above it.
bool makeFolders(const std::string& folder) {
    struct stat st;
    // stat follows links, so a linked folder further up the path is accepted; recoveryFolder
    // checks the last part itself with lstat.
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent, name;
    splitPath(folder, parent, name);
    if (parent != folder && parent != "/" && !makeFolders(parent)) return false;
    // EEXIST means that another process made the folder after the stat above, which serves as
    // well.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string hex16(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Filled from the right, four bits a digit, with leading zeros kept: 200 gives
    // 00000000000000c8.
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

bool parseHex16(const char* s, uint64_t* v) {
    uint64_t r = 0;
    for (int i = 0; i < 16; ++i) {
        char c = s[i];
        // Lower case only, as hex16 writes it. Sixteen digits fill the 64 bits exactly, so the
        // shift below cannot lose any.
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        r = r << 4 | static_cast<uint64_t>(d);
    }
    *v = r;
    return true;
}

// The entry a recovery file describes; false when it is damaged or incomplete.
bool readEntry(int fd, RecoveryEntry& entry) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(lengthLine)) return false;
    const int64_t fileSize = st.st_size;
    char last[lengthLine];
    uint64_t length = 0;
    // The length counts the whole trailer, this line included. It must have room for the mark and
    // the line itself, and may exceed neither maxTrailer nor the file; these bounds keep the
    // subtraction, the allocation and the read offset below in range.
    if (readAllAt(fd, last, lengthLine, fileSize - static_cast<int64_t>(lengthLine)) != 0 || last[16] != '\n' ||
        !parseHex16(last, &length) || length < lengthLine + sizeof trailerMark - 1 ||
        length > static_cast<uint64_t>(std::min(maxTrailer, fileSize)))
        return false;
    // For a file of 1200 bytes whose last line says c8 (200), the trailer starts at byte 1000 and
    // 183 bytes of it are read here, the length line being known already.
    std::string trailer(length - lengthLine, '\0');
    if (readAllAt(fd, trailer.data(), trailer.size(), fileSize - static_cast<int64_t>(length)) != 0) return false;
    if (trailer.compare(0, sizeof trailerMark - 1, trailerMark) != 0) return false;
    std::map<std::string, std::string> fields;
    if (!StateFile::parse(std::string_view(trailer).substr(sizeof trailerMark - 1), &fields)) return false;
    auto number = [&](const char* key, int64_t* out) {
        auto it = fields.find(key);
        return it != fields.end() && StateFile::parseInt(it->second, 0, INT64_MAX, out);
    };
    // The path must be absolute, so that it does not depend on the current folder, and free of
    // NUL: parse turns an escaped \0 into a real one, which would cut the name short at c_str().
    auto path = fields.find("path");
    if (path == fields.end() || path->second.empty() || path->second[0] != '/' ||
        path->second.find('\0') != std::string::npos)
        return false;
    entry.target = path->second;
    if (!number("size", &entry.size) || !number("targetSize", &entry.targetSize) || !number("time", &entry.savedAt))
        return false;
    // The text must end exactly where the trailer starts: in the example of 1200 bytes with a
    // trailer of 200, size must be 1000.
    return entry.size == fileSize - static_cast<int64_t>(length);
}

// A half-written recovery file: ".PID.LETTERS.part"; the process id, or 0 for another name.
long partOwner(const char* name) {
    if (name[0] != '.') return 0;
    char* end = nullptr;
    errno = 0;
    long pid = std::strtol(name + 1, &end, 10);
    // strtol stops at the first character that is no digit, which must be the dot after the
    // process id; errno catches a number too large for long.
    if (errno != 0 || pid <= 0 || !end || *end != '.') return 0;
    size_t n = std::strlen(end);
    // `end` still holds ".LETTERS.part"; more than 6 characters means at least one between the two
    // dots. ".123.Ab.part" gives 123, ".123..part" gives 0.
    return n > 6 && std::strcmp(end + n - 5, ".part") == 0 ? pid : 0;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    // The name must be longer than the tail, so a file called just ".recovery" does not match.
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// Whether the file `target` holds exactly the first `size` bytes of `kept` (the rewrite got as far as
// the end before it was cut short: nothing is left to restore).
bool alreadyWhole(int kept, const std::string& target, int64_t size) {
    // O_NONBLOCK keeps the open from waiting for a writer when the target's name now belongs to a
    // pipe; the S_ISREG test below then turns it down.
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
    constexpr size_t CHUNK = 65536;
    std::unique_ptr<char[]> a(new char[CHUNK]), b(new char[CHUNK]);
    // Only the first `size` bytes of `kept` are compared, never its trailer. 100000 bytes take two
    // rounds, 65536 and 34464. With size 0 no round runs, and an empty target counts as whole. A
    // failed read counts as a difference, so the kept text stays.
    for (int64_t at = 0; same && at < size;) {
        size_t n = static_cast<size_t>(std::min<int64_t>(CHUNK, size - at));
        same = readAllAt(kept, a.get(), n, at) == 0 && readAllAt(fd, b.get(), n, at) == 0 &&
               std::memcmp(a.get(), b.get(), n) == 0;
        at += static_cast<int64_t>(n);
    }
    ::close(fd);
    return same;
}

// Opens the recovery file and fills `found` from its trailer as it is now. The file must still
// name the target the caller's entry shows, or the user's choice would act on another file. The
// caller closes the descriptor; on -1, errno holds the reason.
int openEntry(const RecoveryEntry& entry, RecoveryEntry& found) {
    int fd = ::open(entry.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    if (!readEntry(fd, found) || found.target != entry.target) {
        ::close(fd);
        // Set after close, since a trailer that fails its checks need not have set errno.
        errno = EIO;
        return -1;
    }
    found.file = entry.file;
    return fd;
}

}  // namespace

std::string recoveryFolder(FileFailure* failure) {
    auto refuse = [&](int error) {
        if (failure) *failure = FileFailure{error, MissingRight::recoveryFolder};
        return std::string();
    };
    std::string home = stateHome();
    if (home.empty()) return refuse(ENOENT);
    std::string folder = home + "/pennaro/recovery";
    // makeFolders can fail without setting errno, when something that is no folder has the name,
    // so 0 becomes EACCES.
    if (!makeFolders(folder)) return refuse(errno ? errno : EACCES);
    struct stat st;
    // lstat, unlike stat, sees a link at the folder's own name as a link, and the S_ISDIR test
    // below then refuses it.
    if (::lstat(folder.c_str(), &st) != 0) return refuse(errno);
    // Only a folder of this user's own, closed to everyone else, keeps the text of a file private and
    // out of the reach of another user's planted names.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return refuse(EACCES);
    // Any right for group or others triggers the chmod: 0755 & 077 is 055, so such a folder is
    // narrowed to 0700 before use.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return refuse(errno);
    return folder;
}

std::string recoveryTrailer(const std::string& target, int64_t size, int64_t targetSize, int64_t savedAt) {
    std::map<std::string, std::string> fields{{"path", target},
                                              {"size", std::to_string(size)},
                                              {"targetSize", std::to_string(targetSize)},
                                              {"time", std::to_string(savedAt)}};
    // format escapes line feeds and backslashes, so a target with a line feed in its name still
    // takes one line and parse gives back the same bytes.
    std::string body = StateFile::format(fields);
    std::string trailer = trailerMark + body;
    // The length line counts itself: a mark and body of 183 bytes give 200, written as c8 after
    // fourteen zeros.
    return trailer + hex16(trailer.size() + lengthLine) + "\n";
}

std::vector<RecoveryEntry> listRecoveries() {
    std::vector<RecoveryEntry> list;
    std::string folder = recoveryFolder();
    if (folder.empty()) return list;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return list;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        std::string path = joinPath(folder, name);
        if (long pid = partOwner(e->d_name)) {
            // While its process runs, a half-written file may still be completed, so it is left
            // alone.
            if (!processRuns(pid)) ::unlink(path.c_str());
            continue;
        }
        if (!endsWith(name, ".recovery")) continue;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        // A file that cannot be opened is left in place; only one that was opened and then failed
        // the checks is removed.
        if (fd < 0) continue;
        RecoveryEntry entry;
        bool valid = readEntry(fd, entry) && !alreadyWhole(fd, entry.target, entry.size);
        ::close(fd);
        if (!valid) {
            ::unlink(path.c_str());
            continue;
        }
        entry.file = path;
        list.push_back(std::move(entry));
    }
    ::closedir(d);
    // readdir gives no useful order; the file name settles equal times, so the list comes out the
    // same each time.
    std::sort(list.begin(), list.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.savedAt != b.savedAt ? a.savedAt < b.savedAt : a.file < b.file;
    });
    return list;
}

bool restoreRecovery(const RecoveryEntry& entry, FileFailure* failure) {
    auto fail = [&](int error, MissingRight missing = MissingRight::none) {
        if (failure) *failure = FileFailure{error ? error : FAILURE_UNKNOWN, missing};
        return false;
    };
    RecoveryEntry found;
    int from = openEntry(entry, found);
    if (from < 0) return fail(errno);
    // No O_TRUNC: the target keeps its old bytes until overwriteInPlace works on it. O_CREAT
    // covers a target that has been deleted.
    int to = ::open(found.target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (to < 0) {
        int e = errno;
        ::close(from);
        return fail(e, e == EACCES ? MissingRight::writeFile : MissingRight::none);
    }
    bool touched = false;
    // found.size ends the copy before the trailer, which must not reach the target.
    int e = overwriteInPlace(from, to, found.size, nullptr, touched);
    // close can report a write error too, so it counts, but an earlier error is kept as the
    // reason. The recovery file is removed only after both have succeeded.
    if (::close(to) != 0 && e == 0) e = errno;
    ::close(from);
    if (e != 0) return fail(e);
    ::unlink(found.file.c_str());
    if (failure) *failure = FileFailure{};
    return true;
}

// A file that is already gone counts as discarded.
bool discardRecovery(const RecoveryEntry& entry) { return ::unlink(entry.file.c_str()) == 0 || errno == ENOENT; }

bool readRecoveryText(const RecoveryEntry& entry, std::string& bytes) {
    RecoveryEntry found;
    int fd = openEntry(entry, found);
    if (fd < 0) return false;
    bytes.assign(static_cast<size_t>(found.size), '\0');
    bool ok = readAllAt(fd, bytes.data(), bytes.size(), 0) == 0;
    ::close(fd);
    // After a failed read the caller gets an empty string rather than a partly filled one; when
    // openEntry fails, `bytes` is left as it was.
    if (!ok) bytes.clear();
    return ok;
}

std::u16string recoveryKeptText() {
    return u"新しい内容は復元用のファイルに残してあります。次に起動したときに復元できます。";
}
