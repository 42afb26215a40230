/*
 * Reads the whole bookmark list into a tree of XML nodes, searches or changes the tree, and writes
 * it back whole. add and forget share load and save, and the nodes they don't touch travel along
 * in between. files only reads, so it creates no list when there is none. Elements are found by
 * namespace URI rather than prefix, and bookmarks by decoded path, so that entries match however
 * another program spelled them. Node pointers lead into their parent's list of children and must
 * not be kept across a change to that list.
 */
#include "shell/RecentlyUsed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "shell/XmlTree.h"

namespace {

const QString bookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString mimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString metadataOwner = QStringLiteral("http://freedesktop.org");

QString nativeName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// ISO 8601 in UTC with microseconds, as GLib writes them.
QString timeText(const QDateTime& when) {
    // The time is kept to milliseconds, so the last three of the six digits are literal zeros.
    return when.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'"));
}

QDateTime timeOf(const QString& text) {
    // Fractions of a second of any length (GLib writes six digits, older files none).
    QString t = text;
    const qsizetype dot = t.indexOf(u'.');
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < t.size() && t[end].isDigit()) ++end;
        // Cuts the fraction to three digits and keeps what follows it: "05.123456Z" becomes
        // "05.123Z". A shorter fraction stays as it is.
        t = t.left(std::min(end, dot + 4)) + t.mid(end);
    }
    QDateTime when = QDateTime::fromString(t, Qt::ISODateWithMs);
    // Text that is no date gives an invalid QDateTime, which files() tests for before it tries the
    // next source.
    return when.isValid() ? when.toUTC() : QDateTime();
}

XmlNode element(const QString& prefix, const QString& uri, const QString& local) {
    XmlNode n;
    n.name = prefix.isEmpty() ? local : prefix + u':' + local;
    n.uri = uri;
    n.local = local;
    return n;
}

// The list to change: the file's, or a new one when there is none or it cannot be read as one; null
// when the file is there but cannot be opened (it is then left alone).
std::unique_ptr<XmlNode> load(const std::string& file) {
    QFile f(nativeName(file));
    std::unique_ptr<XmlNode> root;
    if (f.open(QIODevice::ReadOnly)) {
        root = parseXml(f.readAll());
    } else if (f.exists()) {
        return nullptr;
    }
    // Both a failed parse and a root other than xbel fall through to the new, empty list below.
    if (root && root->is(QString(), QStringLiteral("xbel"))) return root;
    root = std::make_unique<XmlNode>(element(QString(), QString(), QStringLiteral("xbel")));
    root->attributes = {{QStringLiteral("version"), QStringLiteral("1.0")}};
    root->namespaces = {{QStringLiteral("bookmark"), bookmarkNs}, {QStringLiteral("mime"), mimeNs}};
    return root;
}

bool save(const std::string& file, const XmlNode& root) {
    const QString name = nativeName(file);
    QDir().mkpath(QFileInfo(name).absolutePath());
    // QSaveFile writes to a temporary file that takes the old one's place only in commit(). A
    // failed open or a short write returns before that, and the old list stays.
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // Leaves the new file readable and writable by its owner alone.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = writeXml(root);
    return out.write(bytes) == bytes.size() && out.commit();
}

// The prefix of `uri` in the document, declared on the root when it was not.
QString prefixFor(XmlNode& root, const QString& uri, const QString& wanted) {
    // The file may have bound the namespace to another prefix; new elements must then use that
    // one, or their names would not resolve to `uri`.
    if (const QString* p = root.prefixOf(uri)) return *p;
    root.namespaces.emplace_back(wanted, uri);
    return wanted;
}

// Finds the metadata block of this owner under `info` and passes over blocks of other owners. With
// `make` false, it returns null for a missing part and leaves the tree unchanged, which is how
// forget and files look without adding anything; with `make` true, it adds what is missing and the
// result is not null.
XmlNode* freedesktopMetadata(XmlNode& bookmark, bool make) {
    XmlNode* info = bookmark.child(QString(), QStringLiteral("info"));
    if (!info) {
        if (!make) return nullptr;
        bookmark.children.push_back(element(QString(), QString(), QStringLiteral("info")));
        info = &bookmark.children.back();
    }
    for (XmlNode& c : info->children)
        if (c.is(QString(), QStringLiteral("metadata")) && c.attribute(QStringLiteral("owner")) == metadataOwner)
            return &c;
    if (!make) return nullptr;
    XmlNode metadata = element(QString(), QString(), QStringLiteral("metadata"));
    metadata.setAttribute(QStringLiteral("owner"), metadataOwner);
    info->children.push_back(std::move(metadata));
    return &info->children.back();
}

// The index of the bookmark of `path` among the root's children, or -1.
ptrdiff_t bookmarkOf(const XmlNode& root, const std::string& path) {
    std::string each;
    for (size_t i = 0; i < root.children.size(); ++i) {
        const XmlNode& c = root.children[i];
        if (c.is(QString(), QStringLiteral("bookmark")) &&
            pathOfFileUri(c.attribute(QStringLiteral("href")).toStdString(), each) && each == path)
            return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

bool named(const XmlNode& app, const QString& application) {
    return app.is(bookmarkNs, QStringLiteral("application")) && app.attribute(QStringLiteral("name")) == application;
}

}  // namespace

std::string fileUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes are taken as unsigned so that those from 0x80 up give table indexes from 0 to 15.
    // A space (0x20) becomes "%20", and the UTF-8 bytes of あ become "%E3%81%82".
    for (unsigned char c : path) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            (c != 0 && std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos);
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri;
}

bool pathOfFileUri(const std::string& uri, std::string& path) {
    std::string_view rest(uri);
    if (rest.substr(0, 7) != "file://") return false;
    rest.remove_prefix(7);
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest[0] != '/') return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Cleared only once the prefix is accepted, and filled as the text is decoded. After a false
    // return `path` can hold old or partial text, so use it only on true.
    path.clear();
    for (size_t i = 0; i < rest.size(); ++i) {
        // A bare '#' or '?' would begin a fragment or a query, which no path has. As part of a
        // file name they arrive as %23 and %3F.
        if (rest[i] == '#' || rest[i] == '?') return false;
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Refuses an escape cut off by the end of the text or with a digit that is not
        // hexadecimal. "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= rest.size() || digit(rest[i + 1]) < 0 || digit(rest[i + 2]) < 0) return false;
        const char c = static_cast<char>(digit(rest[i + 1]) * 16 + digit(rest[i + 2]));
        // A zero byte would end the path early wherever it is used as a C string.
        if (c == 0) return false;
        path += c;
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

RecentlyUsed::RecentlyUsed(std::string file, QString application, QString exec)
    : file_(std::move(file)),
      application_(std::move(application)),
      exec_(std::move(exec)) {}

std::string RecentlyUsed::defaultFile() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (data && data[0] == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.local/share";
    }
    return folder + "/recently-used.xbel";
}

// Works from the outside in: bookmark, metadata, MIME type, applications, then this program's
// entry, each created if missing. Nothing reaches the disk before the save at the end.
bool RecentlyUsed::add(const std::string& path, const QString& mimeType, const QDateTime& when) {
    std::unique_ptr<XmlNode> root = load(file_);
    if (!root) return false;
    const QString bookmarkPrefix = prefixFor(*root, bookmarkNs, QStringLiteral("bookmark"));
    const QString mimePrefix = prefixFor(*root, mimeNs, QStringLiteral("mime"));
    const QString now = timeText(when);
    const ptrdiff_t at = bookmarkOf(*root, path);
    XmlNode* bookmark = at >= 0 ? &root->children[at] : nullptr;
    if (!bookmark) {
        XmlNode b = element(QString(), QString(), QStringLiteral("bookmark"));
        b.setAttribute(QStringLiteral("href"), QString::fromStdString(fileUri(path)));
        // Set only when the bookmark is created, so later uses keep the time it was first added.
        b.setAttribute(QStringLiteral("added"), now);
        root->children.push_back(std::move(b));
        bookmark = &root->children.back();
    }
    bookmark->setAttribute(QStringLiteral("modified"), now);
    bookmark->setAttribute(QStringLiteral("visited"), now);

    XmlNode* metadata = freedesktopMetadata(*bookmark, true);
    const QString type = !mimeType.isEmpty() ? mimeType : QMimeDatabase().mimeTypeForFile(nativeName(path)).name();
    XmlNode* mime = metadata->child(mimeNs, QStringLiteral("mime-type"));
    if (!mime) {
        metadata->children.push_back(element(mimePrefix, mimeNs, QStringLiteral("mime-type")));
        mime = &metadata->children.back();
    }
    // Done before the applications element is added, since adding a sibling may move the nodes and
    // leave `mime` pointing nowhere.
    mime->setAttribute(QStringLiteral("type"), type);

    XmlNode* apps = metadata->child(bookmarkNs, QStringLiteral("applications"));
    if (!apps) {
        metadata->children.push_back(element(bookmarkPrefix, bookmarkNs, QStringLiteral("applications")));
        apps = &metadata->children.back();
    }
    XmlNode* app = nullptr;
    for (XmlNode& c : apps->children)
        if (named(c, application_)) app = &c;
    // An entry already there keeps its command; `exec_` goes only into a new one.
    if (!app) {
        XmlNode a = element(bookmarkPrefix, bookmarkNs, QStringLiteral("application"));
        a.setAttribute(QStringLiteral("name"), application_);
        // GLib quotes the command as a shell word; readers take it either way.
        a.setAttribute(QStringLiteral("exec"), u'\'' + exec_ + u'\'');
        apps->children.push_back(std::move(a));
        app = &apps->children.back();
    }
    app->setAttribute(QStringLiteral("modified"), now);
    // The timestamp, in seconds since 1970, is brought up to date only where an entry already has
    // one, so that it does not contradict `modified`. New entries go without.
    if (!app->attribute(QStringLiteral("timestamp")).isEmpty())
        app->setAttribute(QStringLiteral("timestamp"), QString::number(when.toSecsSinceEpoch()));
    bool counted = false;
    const int count = app->attribute(QStringLiteral("count")).toInt(&counted);
    // A count of 4 becomes 5; a missing, unreadable, zero or negative one starts again at 1.
    app->setAttribute(QStringLiteral("count"), QString::number(counted && count > 0 ? count + 1 : 1));
    return save(file_, *root);
}

bool RecentlyUsed::forget(const std::string& path) {
    std::unique_ptr<XmlNode> root = load(file_);
    if (!root) return false;
    const ptrdiff_t at = bookmarkOf(*root, path);
    // A file that is not in the list is already forgotten: success, without rewriting the list.
    if (at < 0) return true;
    XmlNode* metadata = freedesktopMetadata(root->children[at], false);
    XmlNode* apps = metadata ? metadata->child(bookmarkNs, QStringLiteral("applications")) : nullptr;
    if (!apps) return true;
    std::erase_if(apps->children, [this](const XmlNode& c) { return named(c, application_); });
    // Only application elements count, so other nodes left among the children do not keep the
    // bookmark alive.
    const bool anyLeft = std::any_of(apps->children.begin(), apps->children.end(),
                                     [](const XmlNode& c) { return c.is(bookmarkNs, QStringLiteral("application")); });
    // `at` is still right here, because only nodes inside the bookmark have changed since it was
    // looked up.
    if (!anyLeft) root->children.erase(root->children.begin() + at);
    return save(file_, *root);
}

std::vector<std::string> RecentlyUsed::files(size_t limit) const {
    std::unique_ptr<XmlNode> root;
    QFile f(nativeName(file_));
    if (f.open(QIODevice::ReadOnly)) root = parseXml(f.readAll());
    if (!root || !root->is(QString(), QStringLiteral("xbel"))) return {};
    std::vector<std::pair<QDateTime, std::string>> found;
    std::string path;
    for (XmlNode& bookmark : root->children) {
        if (!bookmark.is(QString(), QStringLiteral("bookmark")) ||
            !pathOfFileUri(bookmark.attribute(QStringLiteral("href")).toStdString(), path))
            continue;
        XmlNode* metadata = freedesktopMetadata(bookmark, false);
        XmlNode* apps = metadata ? metadata->child(bookmarkNs, QStringLiteral("applications")) : nullptr;
        if (!apps) continue;
        for (const XmlNode& app : apps->children) {
            if (!named(app, application_)) continue;
            QDateTime when = timeOf(app.attribute(QStringLiteral("modified")));
            bool ok = false;
            const qint64 stamp = app.attribute(QStringLiteral("timestamp")).toLongLong(&ok);
            // The time comes from the first source that can be read: the entry's `modified`, then
            // its `timestamp`, then the bookmark's own `modified`.
            if (!when.isValid() && ok) when = QDateTime::fromSecsSinceEpoch(stamp, Qt::UTC);
            if (!when.isValid()) when = timeOf(bookmark.attribute(QStringLiteral("modified")));
            found.emplace_back(when, path);
            break;
        }
    }
    // Stable, so files with equal times stay in the order of the list.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> paths;
    for (auto& [when, p] : found) {
        if (paths.size() == limit) break;
        // As the newest come first, a path with several bookmarks keeps its latest place. Repeats
        // are dropped before they count towards `limit`.
        if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(std::move(p));
    }
    return paths;
}
