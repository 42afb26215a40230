// Telling a change by another program from no change: identity, size, times, and the bytes.
#include <fcntl.h>
#include <sys/stat.h>

#include "storage/DiskStamp.h"
#include "tests/storage/StorageTesting.h"

namespace {

using Change = DiskStamp::Change;

void setTimes(const std::string& path, time_t seconds) {
    timespec t[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), t, 0);
}

using DiskStampTest = StorageFolder;

TEST_F(DiskStampTest, ChangesOfTheBytesOrTheFileAreToldFromTouches) {
    const struct {
        const char* what;
        void (*change)(const std::string& memo);
        Change seen;
    } cases[] = {
        {"nothing", [](const std::string&) {}, Change::none},
        {"a line appended", [](const std::string& memo) { StorageFolder::writeFile(memo, "old\nnew line"); },
         Change::changed},
        {"the same size, the old times put back",
         [](const std::string& memo) {
             StorageFolder::writeFile(memo, "new");
             setTimes(memo, 1000000000);
         },
         Change::changed},
        {"replaced by a rename",
         [](const std::string& memo) {
             StorageFolder::writeFile(memo + ".tmp", "renamed in");
             ::rename((memo + ".tmp").c_str(), memo.c_str());
         },
         Change::changed},
        {"replaced by a rename with the same bytes",
         [](const std::string& memo) {
             StorageFolder::writeFile(memo + ".tmp", "old");
             ::rename((memo + ".tmp").c_str(), memo.c_str());
         },
         Change::none},
        {"touched only", [](const std::string& memo) { setTimes(memo, 1100000000); }, Change::none},
        {"made read-only", [](const std::string& memo) { ::chmod(memo.c_str(), 0444); }, Change::none},
        {"deleted", [](const std::string& memo) { ::unlink(memo.c_str()); }, Change::gone},
        {"moved away", [](const std::string& memo) { ::rename(memo.c_str(), (memo + ".moved").c_str()); },
         Change::gone},
        {"a folder in its place",
         [](const std::string& memo) {
             ::unlink(memo.c_str());
             ::mkdir(memo.c_str(), 0755);
         },
         Change::gone},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string memo = file("memo" + std::to_string(n++) + ".txt");
        writeFile(memo, "old");
        // Times well in the past, as for a file not written a moment ago.
        setTimes(memo, 1000000000);
        DiskStamp stamp;
        stamp.record(memo);
        ASSERT_FALSE(stamp.empty());
        c.change(memo);
        EXPECT_EQ(stamp.check(memo), c.seen);
        // A change is told once it is there; a missing file once; a touch is taken in.
        if (c.seen != Change::changed) {
            EXPECT_EQ(stamp.check(memo), Change::none);
        }
        // Another path than the one recorded is nobody's business.
        EXPECT_EQ(stamp.check(memo + ".other"), Change::none);
    }
}

TEST_F(DiskStampTest, AFileBackUnderTheNameIsAChangeAndNoFileIsNoStamp) {
    const std::string memo = file("memo.txt");
    writeFile(memo, "old");
    DiskStamp stamp;
    stamp.record(memo);
    ::unlink(memo.c_str());
    EXPECT_EQ(stamp.check(memo), Change::gone);
    EXPECT_EQ(stamp.check(memo), Change::none);
    writeFile(memo, "old");
    EXPECT_EQ(stamp.check(memo), Change::changed);
    DiskStamp none;
    none.record(file("missing.txt"));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.check(file("missing.txt")), Change::none);
}

TEST_F(DiskStampTest, ARecentChangeOfTheSameSizeIsFoundByTheHash) {
    // Written just now: the times are not trusted, so a same-size rewrite within the file system's
    // time resolution is still found.
    const std::string memo = file("memo.txt");
    writeFile(memo, "aaaa");
    DiskStamp stamp;
    stamp.record(memo);
    writeFile(memo, "bbbb");
    struct stat st;
    ASSERT_EQ(::stat(memo.c_str(), &st), 0);
    EXPECT_EQ(stamp.check(memo), Change::changed);
    uint64_t h1 = 0, h2 = 0;
    int64_t size = 0;
    ASSERT_TRUE(DiskStamp::hashFile(memo, &h1, &size));
    EXPECT_EQ(size, 4);
    writeFile(memo, "bbbc");
    ASSERT_TRUE(DiskStamp::hashFile(memo, &h2, &size));
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(DiskStamp::hashFile(file("none"), &h1, &size));
}

}  // namespace
