// Recovery files: a rewrite in place killed at any moment loses nothing, what is left behind is
// offered back whole or not at all, and the folder is the user's own.
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>

#include "storage/FileReplacement.h"
#include "storage/Recovery.h"
#include "tests/storage/StorageTesting.h"

namespace {

class RecoveryTest : public StorageFolder {
protected:
    void TearDown() override {
        FileReplacement::useUnnamedFiles(true);
        FileReplacement::setStepHook(nullptr);
        StorageFolder::TearDown();
    }
    std::string folder() const { return dir + "/state/pennaro/recovery"; }

    // `doc` holding `oldText`, and a second name of it, `other` (a hard link).
    void linkedFile(const std::string& doc, const std::string& other, const std::string& oldText) {
        ::unlink(other.c_str());
        writeFile(doc, oldText);
        ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);
    }

    // What a save of `newText` over `oldText` in `doc` (also named `other`) leaves when it is killed:
    // no recovery file and both names holding one whole text (`offered` false), or one recovery file
    // of `doc` holding the new text, whose restoring puts it under both names (`offered` true).
    void checkWhatAKillLeft(const std::string& doc, const std::string& other, const std::string& oldText,
                            const std::string& newText, bool& offered) {
        std::vector<RecoveryEntry> left = listRecoveries();
        ASSERT_LE(left.size(), 1u);
        offered = !left.empty();
        if (left.empty()) {
            // Both names hold one whole text.
            std::string now = readFile(doc);
            EXPECT_TRUE(now == oldText || now == newText) << now.size();
            EXPECT_EQ(readFile(other), now);
        } else {
            EXPECT_EQ(left[0].target, doc);
            std::string kept;
            ASSERT_TRUE(readRecoveryText(left[0], kept));
            EXPECT_TRUE(kept == newText);
            ASSERT_TRUE(restoreRecovery(left[0]));
            EXPECT_TRUE(readFile(doc) == newText);
            EXPECT_TRUE(readFile(other) == newText);
        }
    }
};

std::string lines(char c, size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += std::string(63, c) + "\n";
    return s;
}

// Saves `text` over `doc` in a child that tells each step of the commit on `events` and waits for a
// byte on `go` before it goes on; the parent kills it after `killAfter` steps (never: -1).
int killedSave(const std::string& doc, const std::string& text, int killAfter, int& stepsSeen) {
    int events[2], go[2];
    if (::pipe(events) != 0 || ::pipe(go) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(events[0]);
        ::close(go[1]);
        FileReplacement::setStepHook([&](FileReplacement::Step, int64_t) {
            char b = 's';
            if (::write(events[1], &b, 1) != 1 || ::read(go[0], &b, 1) != 1) ::_exit(7);
            return 0;
        });
        FileReplacement r;
        if (!r.prepare(doc) || StorageFolder::writeTemporary(r.temporaryPath(), text) != 0) ::_exit(3);
        ::_exit(r.commit() ? 0 : 4);
    }
    ::close(events[1]);
    ::close(go[0]);
    stepsSeen = 0;
    char b;
    while (::read(events[0], &b, 1) == 1) {
        if (stepsSeen++ == killAfter) {
            ::kill(child, SIGKILL);
            break;
        }
        if (::write(go[1], "g", 1) != 1) break;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(events[0]);
    ::close(go[1]);
    return status;
}

TEST_F(RecoveryTest, AKillAtAnyMomentOfARewriteInPlaceLosesNothing) {
    const std::string oldText = lines('o', 200000), newText = lines('n', 300000);
    const std::string doc = file("doc.txt"), other = file("other.txt");
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        FileReplacement::useUnnamedFiles(unnamed);
        int offered = 0, total = -1;
        for (int killAfter = 0; total < 0 || killAfter <= total; ++killAfter) {
            SCOPED_TRACE(killAfter);
            ASSERT_NO_FATAL_FAILURE(linkedFile(doc, other, oldText));
            int seen = 0;
            int status = killedSave(doc, newText, killAfter, seen);
            if (WIFEXITED(status)) {
                // Not killed: the save ran through all its steps.
                EXPECT_EQ(WEXITSTATUS(status), 0);
                total = seen;
            }
            bool wasOffered = false;
            ASSERT_NO_FATAL_FAILURE(checkWhatAKillLeft(doc, other, oldText, newText, wasOffered));
            offered += wasOffered;
            EXPECT_TRUE(listRecoveries().empty());
            EXPECT_TRUE(names(folder()).empty());
            if (killAfter > 100) break;  // a save of a few pieces has no more steps than this
        }
        EXPECT_GT(total, 4);
        // Kills before the overwrite was complete left the new text to be offered.
        EXPECT_GE(offered, total - 3);
    }
}

// Kills at moments of time rather than at steps (inside a write, a flush): the same holds.
TEST_F(RecoveryTest, AKillAfterAnyDelayLosesNothing) {
    const std::string oldText = lines('o', 1000000), newText = lines('n', 2000000);
    const std::string doc = file("doc.txt"), other = file("other.txt");
    int whole = 0, offered = 0;
    for (int delay = 0; delay <= 40000; delay += 2000) {
        SCOPED_TRACE(delay);
        ASSERT_NO_FATAL_FAILURE(linkedFile(doc, other, oldText));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileReplacement r;
            if (!r.prepare(doc) || StorageFolder::writeTemporary(r.temporaryPath(), newText) != 0) ::_exit(3);
            ::_exit(r.commit() ? 0 : 4);
        }
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        bool wasOffered = false;
        ASSERT_NO_FATAL_FAILURE(checkWhatAKillLeft(doc, other, oldText, newText, wasOffered));
        (wasOffered ? offered : whole) += 1;
    }
    EXPECT_GT(whole + offered, 0);
}

TEST_F(RecoveryTest, OnlyWholeRecoveryFilesAreOfferedOldestFirst) {
    const std::string f = recoveryFolder();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f, folder());
    const std::string target = file("doc.txt");
    writeFile(target, "old");
    const std::string whole = "the kept text";
    writeFile(f + "/b.recovery", whole + recoveryTrailer(target, whole.size(), 3, 2000));
    writeFile(f + "/a.recovery", "older" + recoveryTrailer(target, 5, 3, 1000));
    const std::string trailer = recoveryTrailer(target, whole.size(), 3, 3000);
    // A process that no longer runs.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string part = "." + std::to_string(gone) + ".ABCDEF.part";
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"cut.recovery", whole + trailer.substr(0, trailer.size() - 5)},
        {"short.recovery", whole.substr(1) + trailer},
        {"empty.recovery", ""},
        {"garbage.recovery", std::string(100, 'x') + "\n0000000000000010\n"},
        {"relative.recovery", whole + recoveryTrailer("doc.txt", whole.size(), 3, 3000)},
        {part.c_str(), "a half-written one of a process long gone"},
    };
    for (const auto& d : damaged) writeFile(f + "/" + d.name, d.bytes);
    writeFile(f + "/notes.txt", "not ours to judge");
    std::vector<RecoveryEntry> list = listRecoveries();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].file, f + "/a.recovery");
    EXPECT_EQ(list[0].savedAt, 1000);
    EXPECT_EQ(list[1].file, f + "/b.recovery");
    EXPECT_EQ(list[1].target, target);
    EXPECT_EQ(list[1].size, static_cast<int64_t>(whole.size()));
    EXPECT_EQ(list[1].targetSize, 3);
    EXPECT_EQ(names(f), (std::vector<std::string>{"a.recovery", "b.recovery", "notes.txt"}));
    // 破棄 drops the kept text, the file stays as it is; 復元 writes it over the file.
    EXPECT_TRUE(discardRecovery(list[0]));
    EXPECT_EQ(readFile(target), "old");
    std::string kept;
    ASSERT_TRUE(readRecoveryText(list[1], kept));
    EXPECT_EQ(kept, whole);
    ASSERT_TRUE(restoreRecovery(list[1]));
    EXPECT_EQ(readFile(target), whole);
    EXPECT_EQ(names(f), std::vector<std::string>{"notes.txt"});
    // A target that holds the kept text already needs nothing: the recovery file goes unasked.
    writeFile(f + "/done.recovery", whole + recoveryTrailer(target, whole.size(), 3, 5));
    EXPECT_TRUE(listRecoveries().empty());
    EXPECT_FALSE(exists(f + "/done.recovery"));
    // A restore that cannot write keeps the recovery file.
    writeFile(f + "/stuck.recovery", whole + recoveryTrailer(file("no/such/folder/x.txt"), whole.size(), 0, 6));
    list = listRecoveries();
    ASSERT_EQ(list.size(), 1u);
    FileFailure why;
    EXPECT_FALSE(restoreRecovery(list[0], &why));
    EXPECT_EQ(why.error, ENOENT);
    EXPECT_TRUE(exists(f + "/stuck.recovery"));
    EXPECT_TRUE(discardRecovery(list[0]));
    // A target that is gone is made again.
    writeFile(f + "/c.recovery", whole + recoveryTrailer(file("gone.txt"), whole.size(), 0, 1));
    list = listRecoveries();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(restoreRecovery(list[0]));
    EXPECT_EQ(readFile(file("gone.txt")), whole);
}

TEST_F(RecoveryTest, TheFolderIsTheUsersOwnOrNone) {
    // Under $HOME when XDG_STATE_HOME is not an absolute path.
    const char* savedHome = std::getenv("HOME");
    std::string home = savedHome ? savedHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(recoveryFolder(), dir + "/.local/state/pennaro/recovery");
    struct stat st;
    ASSERT_EQ(::stat((dir + "/.local/state/pennaro/recovery").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (savedHome) ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    // A folder open to others is closed; a link in its place is not used, and a rewrite in place then
    // does not happen.
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/state/pennaro' '" + dir + "/elsewhere'").c_str()), 0);
    ASSERT_EQ(::mkdir(folder().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder().c_str(), 0777), 0);
    EXPECT_EQ(recoveryFolder(), folder());
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::rmdir(folder().c_str()), 0);
    ASSERT_EQ(::symlink((dir + "/elsewhere").c_str(), folder().c_str()), 0);
    FileFailure why;
    EXPECT_EQ(recoveryFolder(&why), "");
    EXPECT_EQ(why.missing, MissingRight::recoveryFolder);
    writeFile(file("doc.txt"), "old");
    ASSERT_EQ(::link(file("doc.txt").c_str(), file("other.txt").c_str()), 0);
    FileReplacement r;
    EXPECT_FALSE(r.prepare(file("doc.txt")));
    EXPECT_EQ(r.failure().error, FAILURE_NO_RECOVERY);
    EXPECT_EQ(reasonText(r.failure(), true), u"復元用のフォルダーを使えません。");
    EXPECT_EQ(readFile(file("doc.txt")), "old");
    EXPECT_TRUE(names(dir + "/elsewhere").empty());
}

}  // namespace
