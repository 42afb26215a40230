// Replacing a file: the two ways (replace, rewrite in place), what each keeps, what stops a save and
// what it leaves behind when it stops.
#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "storage/FileReplacement.h"
#include "storage/RandomName.h"
#include "storage/Recovery.h"
#include "tests/storage/StorageTesting.h"

namespace {

using Method = FileReplacement::Method;
using Reason = FileReplacement::InPlaceReason;

// Two users for the cases that need them (as the superuser); anyone else plays the first himself.
const uid_t userA = 4242;
const uid_t userB = 4243;

struct Saved {
    bool ok = false;
    FileFailure failure;
    Method method = Method::none;
    Reason reason = Reason::none;
    bool recoveryKept = false;
};

Saved save(const std::string& path, const std::string& bytes) {
    Saved s;
    FileReplacement r;
    if (!r.prepare(path)) {
        s.failure = r.failure();
        return s;
    }
    s.method = r.method();
    s.reason = r.inPlaceReason();
    if (int e = StorageFolder::writeTemporary(r.temporaryPath(), bytes)) {
        s.failure = FileFailure{e};
        return s;
    }
    s.ok = r.commit();
    s.failure = r.failure();
    s.recoveryKept = r.recoveryKept();
    return s;
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

class FileReplacementTest : public StorageFolder {
protected:
    void TearDown() override {
        FileReplacement::useUnnamedFiles(true);
        FileReplacement::setStepHook(nullptr);
        setRandomLettersHook(nullptr);
        StorageFolder::TearDown();
    }
    std::string recoveries() const { return dir + "/state/pennaro/recovery"; }
};

TEST_F(FileReplacementTest, AReplacementKeepsTheModeAndWritesThroughLinksLeavingNothingBehind) {
    const struct {
        const char* what;
        bool unnamed;
        mode_t mode;  // 0: a new file
    } cases[] = {
        {"a new file", true, 0},     {"a private file", true, 0600},          {"a shared file", true, 0644},
        {"an odd mode", true, 0604}, {"a named temporary file", false, 0640},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileReplacement::useUnnamedFiles(c.unnamed);
        const std::string folder = file("f" + std::to_string(n++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string real = folder + "/real.txt", link = folder + "/link.txt";
        if (c.mode) {
            writeFile(real, "old");
            ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
        }
        ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
        const ino_t before = statOf(real).st_ino;
        FileReplacement r;
        ASSERT_TRUE(r.prepare(link));
        EXPECT_EQ(r.method(), Method::replace);
        EXPECT_EQ(r.targetPath(), real);
        // The new text waits under its writer's permissions only.
        if (c.mode) {
            EXPECT_EQ(statOf(r.temporaryPath()).st_mode & 07777, 0600u);
        }
        ASSERT_EQ(writeTemporary(r.temporaryPath(), "new"), 0);
        ASSERT_TRUE(r.commit());
        EXPECT_EQ(readFile(real), "new");
        struct stat st;
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        if (c.mode) {
            EXPECT_EQ(statOf(real).st_mode & 07777, c.mode);
            EXPECT_NE(statOf(real).st_ino, before);
        }
        EXPECT_EQ(names(folder), (std::vector<std::string>{"link.txt", "real.txt"}));
    }
}

// Files that cannot be replaced without changing what they are keep their inode, links, owner, group
// and mode, and the save leaves no recovery file once done.
TEST_F(FileReplacementTest, FilesThatCannotBeReplacedAreRewrittenInPlace) {
    const struct {
        const char* what;
        bool link;          // a second hard link
        mode_t folderMode;  // of the folder (owned by the writer unless `rootFolder`)
        bool rootFolder;    // the folder belongs to the superuser
        uid_t owner;        // of the file: the writer (userA) or another user (userB)
        mode_t mode;
        Reason reason;
        bool needsTwoUsers;
    } cases[] = {
        {"a hard link", true, 0755, false, userA, 0644, Reason::hardLinks, false},
        {"a folder without write permission", false, 0555, false, userA, 0644, Reason::folderNotWritable, false},
        {"a hard link in a locked folder", true, 0555, false, userA, 0600, Reason::hardLinks, false},
        {"another user's file in a sticky folder", false, 01777, true, userB, 0666, Reason::folderForbidsRename, true},
        {"another user's file in a shared folder", false, 0777, true, userB, 0666, Reason::otherOwner, true},
    };
    // The superuser acts as other users where they reach the test folder; he himself may write
    // every folder.
    const bool twoUsers = superuser() && reachableBy(userA);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsTwoUsers && !twoUsers) continue;
        if (superuser() && !twoUsers && c.folderMode == 0555) continue;
        const uid_t writer = twoUsers ? userA : ::geteuid();
        const uid_t owner = twoUsers ? c.owner : writer;
        const std::string folder = file("f" + std::to_string(n++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string doc = folder + "/doc.txt", other = folder + "/other.txt";
        writeFile(doc, "old text");
        ASSERT_EQ(::chmod(doc.c_str(), c.mode), 0);
        if (c.link) {
            ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);
        }
        if (twoUsers) {
            ASSERT_EQ(::chown(doc.c_str(), owner, owner), 0);
            ASSERT_EQ(::chown(folder.c_str(), c.rootFolder ? 0 : writer, c.rootFolder ? 0 : writer), 0);
            // The writer's recovery folder.
            ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const struct stat before = statOf(doc);
        int status = asUser(writer, {}, [&] {
            Saved s = save(doc, "new text, longer than the old");
            if (!s.ok) return 10 + s.failure.error % 50;
            if (s.method != Method::rewriteInPlace) return 2;
            if (s.reason != c.reason) return 3;
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile(doc), "new text, longer than the old");
        if (c.link) {
            EXPECT_EQ(readFile(other), "new text, longer than the old");
        }
        const struct stat after = statOf(doc);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(names(folder),
                  (c.link ? std::vector<std::string>{"doc.txt", "other.txt"} : std::vector<std::string>{"doc.txt"}));
        EXPECT_TRUE(names(recoveries()).empty());
        ::chmod(folder.c_str(), 0755);
    }
}

// A user who may write the file through its group, but owns neither it nor that group's... rather,
// is a member of the group: the replacement keeps the file's group; one outside the group rewrites
// in place, which keeps it too.
TEST_F(FileReplacementTest, AWriterThroughTheGroupKeepsTheFilesOwnerAndGroup) {
    if (!superuser()) GTEST_SKIP() << "needs the superuser to act as two users";
    if (!reachableBy(userA)) GTEST_SKIP() << "TMPDIR is closed to the second user";
    const gid_t group = 4300;
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    const struct {
        const char* what;
        uid_t fileOwner;
        std::vector<gid_t> writerGroups;
        Reason reason;
    } cases[] = {
        {"another owner, the writer in the group", 0, {group}, Reason::otherOwner},
        {"the writer's file of a group he left", userA, {}, Reason::otherGroup},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = file("shared" + std::to_string(n++) + ".txt");
        writeFile(doc, "old");
        ASSERT_EQ(::chown(doc.c_str(), c.fileOwner, group), 0);
        ASSERT_EQ(::chmod(doc.c_str(), 0664), 0);
        int status = asUser(userA, c.writerGroups, [&] {
            Saved s = save(doc, "new");
            return !s.ok ? 2 : s.reason != c.reason ? 3 : 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile(doc), "new");
        EXPECT_EQ(statOf(doc).st_uid, c.fileOwner);
        EXPECT_EQ(statOf(doc).st_gid, group);
        EXPECT_EQ(statOf(doc).st_mode & 07777, 0664u);
    }
}

TEST_F(FileReplacementTest, WhatCannotBeSavedSaysWhyAndLeavesTheOldFile) {
    ASSERT_EQ(::mkdir(file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0644), 0);
    writeFile(file("readonly.txt"), "old");
    ASSERT_EQ(::chmod(file("readonly.txt").c_str(), 0444), 0);
    ASSERT_EQ(::mkdir(file("locked").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(file("closed").c_str(), 0755), 0);
    writeFile(file("closed/inside.txt"), "old");
    writeFile(file("theirs.txt"), "old");
    ASSERT_EQ(::chmod(file("theirs.txt").c_str(), 0644), 0);
    const struct {
        const char* what;
        std::string path;
        int error;
        MissingRight missing;
        const char16_t* reason;
        bool asOther;  // saved by another user (the superuser plays one; others skip)
    } cases[] = {
        {"a folder", file("folder"), EISDIR, MissingRight::none, u"フォルダーです。", false},
        {"a FIFO", file("fifo"), FAILURE_NOT_A_FILE, MissingRight::none, u"通常のファイルではありません。", false},
        {"a file without write permission", file("readonly.txt"), EACCES, MissingRight::writeFile,
         u"ファイルに書き込む権限がありません。", false},
        {"a missing folder", file("none/new.txt"), ENOTDIR, MissingRight::none, u"フォルダーが見つかりません。", false},
        {"an empty name", "", FAILURE_BAD_NAME, MissingRight::none, u"ファイル名に使えない文字が含まれています。",
         false},
        {"a name too long", file(std::string(5000, 'x')), ENAMETOOLONG, MissingRight::none, u"パスが長すぎます。",
         false},
        {"a new file in a folder closed to writing", file("locked/new.txt"), EACCES, MissingRight::createInFolder,
         u"このフォルダーにファイルを作る権限がありません。", true},
        {"a folder that may not be entered", file("closed/inside.txt"), EACCES, MissingRight::searchFolder,
         u"フォルダーを開く権限がありません。", true},
        {"another user's file he may only read", file("theirs.txt"), EACCES, MissingRight::writeFile,
         u"ファイルに書き込む権限がありません。", true},
    };
    const bool twoUsers = superuser() && reachableBy(userA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asOther && !twoUsers) continue;
        if (c.asOther) {
            ASSERT_EQ(::chmod(file("locked").c_str(), 0555), 0);
            ASSERT_EQ(::chmod(file("closed").c_str(), 0700), 0);
        }
        int status = asUser(c.asOther ? userA : ::geteuid(), {}, [&] {
            FileReplacement r;
            if (r.prepare(c.path)) return 2;
            if (r.failure().error != c.error) return 3;
            if (r.failure().missing != c.missing) return 4;
            return reasonText(r.failure(), true) == c.reason ? 0 : 5;
        });
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(readFile(file("readonly.txt")), "old");
    EXPECT_EQ(readFile(file("theirs.txt")), "old");
    EXPECT_FALSE(exists(file("locked/new.txt")));
}

// Each step of a commit made to fail: a replacement keeps the old file; a rewrite in place keeps it
// until it began to overwrite it, and from then on keeps the new text in a recovery file.
TEST_F(FileReplacementTest, AFailureAtAnyStepKeepsTheOldFileOrTheNewTextInARecoveryFile) {
    using Step = FileReplacement::Step;
    std::string newText;
    while (newText.size() < 300000) newText += "new line of text\n";
    const struct {
        const char* what;
        bool link;  // rewritten in place
        Step step;
        int64_t atBytes;  // for overwriteChunk: fail once this many bytes are done
        bool oldKept;
        bool recoveryKept;
        bool offered;  // by the next start (not when the file holds the new text whole)
    } cases[] = {
        {"replace, at the rename", false, Step::renamed, 0, true, false, false},
        {"in place, once the recovery is written", true, Step::recoveryWritten, 0, true, false, false},
        {"in place, as the overwrite starts", true, Step::overwriteStarted, 0, true, false, false},
        {"in place, part way through", true, Step::overwriteChunk, 131072, false, true, true},
        {"in place, once overwritten", true, Step::overwriteDone, 0, false, true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = file("doc" + std::to_string(n) + ".txt"), other = file("other" + std::to_string(n));
        ++n;
        writeFile(doc, "old");
        if (c.link) {
            ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);
        }
        FileReplacement::setStepHook(
            [&](Step step, int64_t done) { return step == c.step && done >= c.atBytes ? EIO : 0; });
        Saved s = save(doc, newText);
        FileReplacement::setStepHook(nullptr);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.failure.error, EIO);
        EXPECT_EQ(s.recoveryKept, c.recoveryKept);
        if (c.oldKept) {
            EXPECT_EQ(readFile(doc), "old");
        }
        std::vector<RecoveryEntry> left = listRecoveries();
        ASSERT_EQ(left.size(), c.offered ? 1u : 0u);
        if (c.recoveryKept && !c.offered) {
            EXPECT_EQ(readFile(doc), newText);
        }
        if (c.offered) {
            EXPECT_EQ(left[0].target, doc);
            EXPECT_EQ(left[0].size, static_cast<int64_t>(newText.size()));
            EXPECT_EQ(left[0].targetSize, 3);
            ASSERT_TRUE(restoreRecovery(left[0]));
            EXPECT_EQ(readFile(doc), newText);
            EXPECT_EQ(readFile(other), newText);
            EXPECT_TRUE(listRecoveries().empty());
        }
        // No temporary file beside the document either.
        for (const std::string& name : names(dir)) EXPECT_NE(name[0], '.') << name;
    }
}

// Names planted in the folder by someone who wants the save to fail do not stop it: the names are
// random and taken exclusively, retried until one is free.
TEST_F(FileReplacementTest, PlantedNamesDoNotBlockTheSave) {
    const std::string doc = file("doc.txt");
    writeFile(doc, "old");
    // The names an older scheme would have tried (process id and a counter), planted by the hundred.
    const std::string pid = std::to_string(::getpid());
    for (int i = 0; i <= 200; ++i) writeFile(file(".doc.txt." + pid + "." + std::to_string(i) + "~"), "planted");
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        FileReplacement::useUnnamedFiles(unnamed);
        // The first few random names drawn are taken as well.
        int drawn = 0;
        for (const char* letters : {"AAAAAAAAAAAA", "BBBBBBBBBBBB", "CCCCCCCCCCCC"})
            writeFile(file(".doc.txt." + pid + "." + letters + "~"), "planted");
        setRandomLettersHook([&] {
            ++drawn;
            return std::string(12, drawn == 1 ? 'A' : drawn == 2 ? 'B' : drawn == 3 ? 'C' : 'a' + drawn);
        });
        Saved s = save(doc, unnamed ? "unnamed" : "named");
        setRandomLettersHook(nullptr);
        EXPECT_TRUE(s.ok) << s.failure.error;
        EXPECT_GE(drawn, 4);
        EXPECT_EQ(readFile(doc), unnamed ? "unnamed" : "named");
        EXPECT_EQ(readFile(file(".doc.txt." + pid + ".AAAAAAAAAAAA~")), "planted");
    }
    // Real random names are not the process id and a counter.
    std::string a = randomLetters(), b = randomLetters();
    EXPECT_EQ(a.size(), 12u);
    EXPECT_NE(a, b);
}

// A save ended part way by a kill leaves the old file as it was and no temporary file for long:
// an unnamed one vanishes with the process, a named one goes at the next save of the file.
TEST_F(FileReplacementTest, ASaveKilledPartWayLeavesTheOldFile) {
    const std::string path = file("doc.txt");
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        writeFile(path, "old");
        FileReplacement::useUnnamedFiles(unnamed);
        int status = asUser(::geteuid(), {}, [&] {
            FileReplacement r;
            if (!r.prepare(path)) return 3;
            if (writeTemporary(r.temporaryPath(), std::string(100000, 'n')) != 0) return 4;
            ::kill(::getpid(), SIGKILL);
            return 5;
        });
        EXPECT_EQ(status, 100 + SIGKILL);
        EXPECT_EQ(readFile(path), "old");
        EXPECT_EQ(names(dir).size(), unnamed ? 1u : 2u);  // doc.txt, and state/config are not made
        Saved s = save(path, "new");
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(names(dir), std::vector<std::string>{"doc.txt"});
    }
}

// A full disk stops the save before the old file is touched, a replacement and a rewrite in place
// alike, and leaves nothing behind.
TEST_F(FileReplacementTest, AFullDiskKeepsTheOldFile) {
    const std::string disk = file("disk");
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small file system";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    std::string big;
    while (big.size() < 200000) big += "a line of text\r\n";
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "rewritten in place" : "replaced");
        const std::string doc = disk + "/doc.txt", other = disk + "/other.txt";
        writeFile(doc, "old");
        if (link) {
            ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);
        }
        Saved s = save(doc, big);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.failure.error, ENOSPC);
        EXPECT_EQ(reasonText(s.failure, true), u"空き容量が不足しています。");
        EXPECT_EQ(readFile(doc), "old");
        EXPECT_EQ(names(disk),
                  (link ? std::vector<std::string>{"doc.txt", "other.txt"} : std::vector<std::string>{"doc.txt"}));
        EXPECT_TRUE(listRecoveries().empty());
        ::unlink(other.c_str());
    }
}

}  // namespace
