// The desktop's shared list of recently used files, recently-used.xbel in $XDG_DATA_HOME
// (~/.local/share by default), as the desktop bookmark format has it: one bookmark per file (its
// file:// URI, percent-encoded, with the times it was added, modified and visited, and its MIME
// type), and in it each program that used the file, with the command that opens it, how often and
// when it last did. Every program's entries stay as they are when this one adds its own; the file is
// replaced whole, never left half written. A file that cannot be read as such a list counts as
// empty (and is replaced by the next addition); one that is there but cannot be opened is never
// replaced.
//
// Paths are native bytes, as the rest of the file side has them.
#pragma once

#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

class RecentlyUsed {
public:
    // The list in `file`, for the program named `application` that opens a file by `exec` (%u stands
    // for its URI).
    explicit RecentlyUsed(std::string file = defaultFile(), QString application = QStringLiteral("pennaro"),
                          QString exec = QStringLiteral("pennaro %u"));

    // $XDG_DATA_HOME/recently-used.xbel, with ~/.local/share for an unset or relative $XDG_DATA_HOME.
    static std::string defaultFile();

    // Notes that this program opened or saved `path` (absolute) at `when`: a new bookmark, or the
    // file's one updated (modified and visited, this program's count and time, the MIME type). An
    // empty `mimeType` is worked out from the file's name and contents. False when the list could not
    // be read or written; the old file is then left as it was.
    bool add(const std::string& path, const QString& mimeType = QString(),
             const QDateTime& when = QDateTime::currentDateTimeUtc());
    // Takes this program out of the file's bookmark (the bookmark too when no other program is left
    // in it). False when the list could not be written.
    bool forget(const std::string& path);
    // The local files this program used, newest first (by its own time), at most `limit` of them.
    std::vector<std::string> files(size_t limit = 10) const;

private:
    std::string file_;
    QString application_, exec_;
};

// "file://" and the path's bytes, percent-encoded but for letters, digits and -._~!$&'()*+,;=:@/.
std::string fileUri(const std::string& path);
// The path of a file:// URI (with no host, or "localhost"); false for anything else.
bool pathOfFileUri(const std::string& uri, std::string& path);
