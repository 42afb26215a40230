// The shared recently-used.xbel: other programs' entries kept through this one's additions, odd
// paths through their URIs, counts, times and order, damaged and unwritable files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "shell/RecentlyUsed.h"
#include "shell/XmlTree.h"

namespace {

// What GLib writes for gedit and for a program with metadata of its own.
const char* const othersList = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/u/notes%20old.txt" added="2026-12-01T10:00:00.123456Z"
            modified="2026-12-02T10:00:00.123456Z" visited="2026-12-02T10:00:00.123456Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:groups>
          <bookmark:group>gedit</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-12-02T10:00:00.123456Z"
                                count="3"/>
        </bookmark:applications>
      </metadata>
      <metadata owner="http://www.kde.org">
        <kde:private xmlns:kde="http://www.kde.org">keep me</kde:private>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/u/shared.txt" added="2026-12-01T10:00:00Z" modified="2026-12-01T10:00:00Z"
            visited="2026-12-01T10:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-12-01T10:00:00Z"
                                count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

// Gives each test a fresh temporary folder and the path of a list inside it. Tests set up the list
// with write() or through RecentlyUsed, then read the result back with tree(), so they check what
// is really on disk.
class RecentlyUsedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The "share" folder is not made here. A test that skips write() therefore also checks
        // that the first add() succeeds when neither the folder nor the list exists.
        file_ = dir_.filePath("share/recently-used.xbel").toStdString();
    }
    // Replaces the whole list, as WriteOnly truncates. The text ends at its first NUL, and closing
    // `f` on return flushes it for the next reader.
    void write(const char* text) {
        QFile f(QString::fromStdString(file_));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Parses the file anew on each call, so a tree taken before a change does not show it. The
    // caller owns the tree, and pointers from bookmark() and find() point into it: keep it alive
    // while they are used.
    std::unique_ptr<XmlNode> tree() const {
        QFile f(QString::fromStdString(file_));
        return f.open(QIODevice::ReadOnly) ? parseXml(f.readAll()) : nullptr;
    }
    // The bookmark of `href` in the file, or null.
    static const XmlNode* bookmark(const XmlNode& root, const QString& href) {
        // Looks only at direct children and compares `href` in its escaped form, so callers pass
        // "notes%20old.txt", not the name with a space.
        for (const XmlNode& c : root.children)
            if (c.local == "bookmark" && c.attribute("href") == href) return &c;
        return nullptr;
    }
    // The first element of that name anywhere under `node`.
    static const XmlNode* find(const XmlNode& node, const QString& local, const QString& name = QString()) {
        // Depth first: a child's whole subtree is searched before its next sibling, and `node`
        // itself is not tested. `local` carries no prefix, so "private" finds kde:private; an
        // empty `name` accepts any element of that kind.
        for (const XmlNode& c : node.children) {
            if (c.local == local && (name.isEmpty() || c.attribute("name") == name)) return &c;
            if (const XmlNode* f = find(c, local, name)) return f;
        }
        return nullptr;
    }
    // A fixed UTC time, so that expected timestamps can be written out: at(1) is
    // 2027-01-03T17:01:00. All are later than the times in othersList; `minute` must stay within 0
    // to 59.
    static QDateTime at(int minute) { return QDateTime(QDate(2027, 1, 3), QTime(17, minute), Qt::UTC); }

    QTemporaryDir dir_;
    std::string file_;
};

// One file is already listed by gedit and one is new, so add() has to join an existing bookmark in
// the first case and create one in the second.
TEST_F(RecentlyUsedTest, OtherProgramsEntriesStay) {
    write(othersList);
    RecentlyUsed recent(file_);
    ASSERT_TRUE(recent.add("/home/u/shared.txt", "text/plain", at(1)));
    ASSERT_TRUE(recent.add("/home/u/新しい.txt", "text/markdown", at(2)));
    const std::unique_ptr<XmlNode> root = tree();
    ASSERT_TRUE(root);
    // Two bookmarks from othersList plus the new one: shared.txt must not get a second entry.
    EXPECT_EQ(root->children.size(), 3u);

    // gedit's own file, untouched: its times, its group, its count, the KDE metadata.
    const XmlNode* old = bookmark(*root, "file:///home/u/notes%20old.txt");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->attribute("modified"), "2026-12-02T10:00:00.123456Z");
    ASSERT_TRUE(find(*old, "group"));
    // An element's text is held as a child node of its own, hence children.at(0).
    EXPECT_EQ(find(*old, "group")->children.at(0).text, "gedit");
    const XmlNode* gedit = find(*old, "application", "gedit");
    ASSERT_TRUE(gedit);
    // The file has &apos; here; the parser hands back the plain quote.
    EXPECT_EQ(gedit->attribute("exec"), "'gedit %u'");
    EXPECT_EQ(gedit->attribute("count"), "3");
    const XmlNode* kde = find(*old, "private");
    ASSERT_TRUE(kde);
    EXPECT_EQ(kde->uri, "http://www.kde.org");
    EXPECT_EQ(kde->children.at(0).text, "keep me");

    // The shared file: gedit stays in it, this program joins it, the bookmark's times move on.
    const XmlNode* shared = bookmark(*root, "file:///home/u/shared.txt");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->attribute("added"), "2026-12-01T10:00:00Z");
    EXPECT_EQ(shared->attribute("modified"), "2027-01-03T17:01:00.000000Z");
    EXPECT_EQ(shared->attribute("visited"), "2027-01-03T17:01:00.000000Z");
    ASSERT_TRUE(find(*shared, "application", "gedit"));
    const XmlNode* ours = find(*shared, "application", "pennaro");
    ASSERT_TRUE(ours);
    // `name` keeps the prefix that `local` drops. It is checked because the new element has to use
    // the prefix the list declares.
    EXPECT_EQ(ours->name, "bookmark:application");
    EXPECT_EQ(ours->attribute("exec"), "'pennaro %u'");
    EXPECT_EQ(ours->attribute("count"), "1");
    EXPECT_EQ(ours->attribute("modified"), "2027-01-03T17:01:00.000000Z");

    // A new one in full.
    const XmlNode* added = bookmark(*root, "file:///home/u/%E6%96%B0%E3%81%97%E3%81%84.txt");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->attribute("added"), "2027-01-03T17:02:00.000000Z");
    ASSERT_TRUE(find(*added, "mime-type"));
    EXPECT_EQ(find(*added, "mime-type")->name, "mime:mime-type");
    EXPECT_EQ(find(*added, "mime-type")->attribute("type"), "text/markdown");

    // Only this program's files come back, newest first; forgetting one leaves gedit's part.
    EXPECT_EQ(recent.files(), (std::vector<std::string>{"/home/u/新しい.txt", "/home/u/shared.txt"}));
    ASSERT_TRUE(recent.forget("/home/u/shared.txt"));
    // No other program lists this file, so its bookmark goes entirely, while shared.txt keeps its
    // bookmark for gedit: three become the two counted below.
    ASSERT_TRUE(recent.forget("/home/u/新しい.txt"));
    EXPECT_EQ(recent.files(), std::vector<std::string>{});
    const std::unique_ptr<XmlNode> after = tree();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->children.size(), 2u);
    ASSERT_TRUE(bookmark(*after, "file:///home/u/shared.txt"));
    EXPECT_TRUE(find(*bookmark(*after, "file:///home/u/shared.txt"), "application", "gedit"));
}

// Each path goes to its URI and back, then through the list on disk. Escaping works on bytes, not
// characters: 日 becomes %E6%97%A5, and a lone 0xFF becomes %FF, so names that are not UTF-8
// survive.
TEST_F(RecentlyUsedTest, OddPathsGoThroughTheirUris) {
    struct Case {
        std::string path, uri;
    } cases[] = {
        {"/tmp/a b.txt", "file:///tmp/a%20b.txt"},
        {"/tmp/日本語.txt", "file:///tmp/%E6%97%A5%E6%9C%AC%E8%AA%9E.txt"},
        {"/tmp/100%.txt", "file:///tmp/100%25.txt"},
        {"/tmp/#1?.txt", "file:///tmp/%231%3F.txt"},
        {"/tmp/it's (1)+[x].txt", "file:///tmp/it's%20(1)+%5Bx%5D.txt"},
        {"/tmp/\xff\xfe.txt", "file:///tmp/%FF%FE.txt"},  // not UTF-8
        {"/tmp/line\nbreak", "file:///tmp/line%0Abreak"},
    };
    RecentlyUsed recent(file_);
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(fileUri(c.path), c.uri);
        std::string back;
        ASSERT_TRUE(pathOfFileUri(c.uri, back));
        EXPECT_EQ(back, c.path);
        // A later minute for each case makes the newest path the one expected at the front.
        ASSERT_TRUE(recent.add(c.path, "text/plain", at(minute++)));
        ASSERT_FALSE(recent.files().empty());
        EXPECT_EQ(recent.files().front(), c.path);
    }
    // The limit of 100 lies well above the number of cases, so a path that was lost or merged with
    // another would show in the count.
    EXPECT_EQ(recent.files(100).size(), std::size(cases));
    std::string path;
    EXPECT_TRUE(pathOfFileUri("file://localhost/tmp/x", path));
    EXPECT_EQ(path, "/tmp/x");
    // In turn: another host, another scheme, an escape that is not hex, one cut short, an encoded
    // NUL, a fragment, and no absolute path. Only the refusal is checked, not what `path` holds
    // afterwards.
    for (const char* uri : {"file://server/tmp/x", "https://example.org/x", "file:///tmp/%zz", "file:///tmp/%4",
                            "file:///a%00b", "file:///tmp/x#part", "file:relative"})
        EXPECT_FALSE(pathOfFileUri(uri, path)) << uri;
}

TEST_F(RecentlyUsedTest, CountsTimesAndOrder) {
    RecentlyUsed recent(file_);
    ASSERT_TRUE(recent.add("/a", "text/plain", at(1)));
    ASSERT_TRUE(recent.add("/b", "text/plain", at(2)));
    ASSERT_TRUE(recent.add("/c", "text/plain", at(3)));
    // Adding /a again raises its count to 2 and moves it ahead of /c and /b, but its `added` time
    // stays at 17:01.
    ASSERT_TRUE(recent.add("/a", "text/plain", at(4)));
    EXPECT_EQ(recent.files(), (std::vector<std::string>{"/a", "/c", "/b"}));
    EXPECT_EQ(recent.files(2), (std::vector<std::string>{"/a", "/c"}));
    const std::unique_ptr<XmlNode> root = tree();
    ASSERT_TRUE(root);
    const XmlNode* a = bookmark(*root, "file:///a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->attribute("added"), "2027-01-03T17:01:00.000000Z");
    EXPECT_EQ(find(*a, "application", "pennaro")->attribute("count"), "2");
    // Another program's list of the same file does not count for this one.
    EXPECT_EQ(RecentlyUsed(file_, "gedit").files(), std::vector<std::string>{});
    // A MIME type left out is worked out from the name.
    ASSERT_TRUE(recent.add("/tmp/x.md", QString(), at(5)));
    // The tree is a temporary that lives until the end of this statement, which is long enough for
    // the pointers into it.
    EXPECT_EQ(find(*bookmark(*tree(), "file:///tmp/x.md"), "mime-type")->attribute("type"), "text/markdown");
    // Private to its owner.
    EXPECT_EQ(QFile(QString::fromStdString(file_)).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(RecentlyUsedTest, DamagedListsCountAsEmpty) {
    const char* damaged[] = {
        "",
        "<xbel version=\"1.0\"><bookmark href=\"file:///x\">",  // cut short
        "<html><body/></html>",                                 // not a list
        "\x89PNG\r\n\x1a\n",                                    // not XML
    };
    // 100000 nested elements, none of them closed: reading must end with an empty list and not
    // exhaust the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Overwrites the good list that add() left in the round before, so each round starts from
        // damaged content.
        write(text);
        RecentlyUsed recent(file_);
        EXPECT_EQ(recent.files(), std::vector<std::string>{});
        // Content that cannot be parsed does not block an addition: a new list takes its place. A
        // list that cannot be opened is treated differently, see AListThatCannotBeWritten.
        ASSERT_TRUE(recent.add("/x", "text/plain", at(1)));
        EXPECT_EQ(recent.files(), std::vector<std::string>{"/x"});
    }
    write(("<xbel>" + deep).c_str());
    EXPECT_EQ(RecentlyUsed(file_).files(), std::vector<std::string>{});
}

TEST_F(RecentlyUsedTest, AListThatCannotBeWritten) {
    write(othersList);
    // A file where its folder should be: no one (root neither) can write there.
    RecentlyUsed blocked(file_ + "/recently-used.xbel");
    EXPECT_FALSE(blocked.add("/x", "text/plain", at(1)));
    QFile f(QString::fromStdString(file_));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite with the same meaning would fail.
    EXPECT_EQ(f.readAll(), QByteArray(othersList));
    // Needed before the open() below: QFile refuses to open a file that is already open, and the
    // test would take that for missing permission.
    f.close();
    // One that is there but cannot be opened is not replaced by a list of this program's file alone
    // (as root, any file opens: the case needs an ordinary user).
    ASSERT_TRUE(f.setPermissions(QFileDevice::WriteOwner));
    // When this open succeeds, permissions do not bind the user and the case is skipped. When it
    // fails, `f` stays closed and can be opened again below.
    if (!f.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(RecentlyUsed(file_).add("/x", "text/plain", at(1)));
        EXPECT_FALSE(RecentlyUsed(file_).forget("/home/u/shared.txt"));
        // Read permission comes back only after both refused changes, to compare the content.
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(othersList));
    }
}

// defaultFile() must look at the environment on each call, as the three calls here expect
// different answers within one process.
TEST(RecentlyUsedFileTest, UnderXdgDataHome) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv(), which may invalidate the text getenv() pointed to. After
    // that `savedData` only tells whether the variable was set.
    const std::string saved = savedData ? savedData : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(RecentlyUsed::defaultFile(), "/data/home/recently-used.xbel");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(RecentlyUsed::defaultFile(), home + "/.local/share/recently-used.xbel");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(RecentlyUsed::defaultFile(), home + "/.local/share/recently-used.xbel");
    // If the variable was not set at the start, the unsetenv() above has already restored that
    // state; setting it to "" would differ from unset.
    if (savedData) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
