/*
 * Exercises buffered reading and writing of files and pipes, and a counter that has no file,
 * mostly at the places where the buffer of 65535 bytes runs full or empty. A test takes a
 * FileBuffer through open, read or write, and close, then compares the bytes on disk as well as
 * the buffer's own fields such as pos and filled. When reading, the buffer is filled inside open
 * and again as soon as it is used up; when writing, it goes out when full, on a sync, on close or
 * when another open follows. Failing system calls and allocations are simulated by hooks, and a
 * recorded failure lasts until the next successful open.
 */
#include <algorithm>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "textfile/FailureHooks.h"
#include "textfile/FileBuffer.h"
#include "TextFileTesting.h"

namespace {

// The i / 251 term shifts the sequence slowly, so that it does not simply repeat every 256 bytes:
// offset 0 holds 0, offset 256 holds 1 (1792 + 1 modulo 256). A block that is lost, doubled or
// swapped therefore shows up in a comparison.
Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return b;
}

class FileBufferTest : public TempDirTest {
protected:
    // An ASSERT that leaves a test early also skips that test's own reset, and a hook left on
    // would make later tests fail.
    void TearDown() override {
        textfile::setWriteFailure(0, 0);
        textfile::setReadFailure(0, 0);
        textfile::setAllocFailure(0, 0);
        TempDirTest::TearDown();
    }
};

// Reads a file of `size` bytes in requests of `chunk` bytes and checks every byte and the end.
struct ReadCase {
    const char* name;
    size_t size;
    int32_t chunk;
};

TEST_F(FileBufferTest, ReadsWholeFilesAcrossBufferBoundaries) {
    const ReadCase cases[] = {
        {"empty", 0, 1},
        {"one byte", 1, 1},
        {"exactly one buffer, bytewise", 65535, 1},
        {"one buffer and one byte, bytewise", 65536, 1},
        {"two buffers and a bit, in fours", 2 * 65535 + 3, 4},
        {"odd requests across the boundary", 65535 * 2, 7},
        {"one large request", 200000, 150000},
        {"request of exactly the buffer", 65535 * 3, 65535},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = pattern(c.size);
        putFile(data);
        FileBuffer f;
        ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
        EXPECT_EQ(f.size(), c.size);
        Bytes got;
        std::vector<uint8_t> chunk(static_cast<size_t>(c.chunk));
        // Ends at the first short read. When the size is a multiple of the request, that is an
        // extra read returning 0: three buffers read in requests of 65535 take four calls.
        for (;;) {
            uint32_t n = f.read(chunk.data(), c.chunk);
            got.insert(got.end(), chunk.begin(), chunk.begin() + n);
            // The buffer is refilled as soon as it is used up.
            EXPECT_TRUE(f.filled == 0 || static_cast<uint32_t>(f.pos) < f.filled);
            if (n < static_cast<uint32_t>(c.chunk)) break;
        }
        EXPECT_EQ(got, data);
        // The end is stable: a further read returns 0 again, and filled stays 0, the mark of a
        // buffer with nothing more to come.
        EXPECT_EQ(f.read(chunk.data(), c.chunk), 0u);
        EXPECT_EQ(f.filled, 0u);
    }
}

TEST_F(FileBufferTest, ShortAndEmptyRequests) {
    putFile(hex("01 02 03 04 05"));
    FileBuffer f;
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    uint8_t buf[10] = {};
    EXPECT_EQ(f.read(buf, 0), 0u);
    // The length is signed, so a negative one can arrive; it counts as an empty request and moves
    // nothing, as the next read still starts at the first byte.
    EXPECT_EQ(f.read(buf, -3), 0u);
    EXPECT_EQ(f.read(buf, 2), 2u);
    EXPECT_EQ(f.read(buf, 10), 3u);
    EXPECT_EQ(Bytes(buf, buf + 3), hex("03 04 05"));
    EXPECT_EQ(f.read(buf, 10), 0u);
    f.rewind();
    EXPECT_EQ(f.read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 0x01);
}

TEST_F(FileBufferTest, ReadAndWriteOutsideTheirModeDoNothing) {
    putFile(hex("41 42"));
    FileBuffer f;
    // EE differs from the file's 41 42, so a write that wrongly got through would show in the
    // content.
    uint8_t b[2] = {0xEE, 0xEE};
    EXPECT_EQ(f.read(b, 1), 0u);  // closed
    EXPECT_EQ(f.size(), 0u);
    f.write(b, 1);
    f.close();
    EXPECT_FALSE(f.open(widePath("missing").c_str(), 1, 0));
    EXPECT_EQ(f.file.isOpen(), false);
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    f.write(b, 2);  // open for reading
    f.close();
    EXPECT_EQ(getFile(), hex("41 42"));
    // Opened without the create flag, which would have emptied the file.
    ASSERT_TRUE(f.open(widePath().c_str(), 0, 0));
    EXPECT_EQ(f.read(b, 1), 0u);  // open for writing
    f.close();
    EXPECT_EQ(f.read(b, 1), 0u);  // closed after reading with bytes left over
}

struct WriteCase {
    const char* name;
    std::vector<size_t> writes;  // sizes of consecutive writes
    int32_t heldAfter;           // bytes held in the buffer after the last write
};

TEST_F(FileBufferTest, WritesFlushWhenTheBufferFills) {
    // The bytes held are the total modulo 65535, since a full buffer is written at once: 70000 -
    // 65535 = 4465, and a total of exactly 65535 leaves 0.
    const WriteCase cases[] = {
        {"nothing", {}, 0},
        {"small", {3}, 3},
        {"exactly the free space", {65535}, 0},
        {"free space after a small write", {10, 65525}, 0},
        {"one byte short", {65534}, 65534},
        {"70000 bytes", {70000}, 4465},
        {"bytewise past the boundary", std::vector<size_t>(65536, 1), 1},
        {"several buffers", {200000, 1, 2, 3, 4}, static_cast<int32_t>((200010) % 65535)},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes expected;
        FileBuffer f;
        ASSERT_TRUE(f.open(widePath().c_str(), 0, 1));
        size_t at = 0;
        // Longer than the largest total of 200010 bytes, so that at never runs past the end.
        Bytes all = pattern(300000);
        for (size_t n : c.writes) {
            f.write(all.data() + at, static_cast<int32_t>(n));
            at += n;
            EXPECT_LT(f.pos, 65535);
        }
        EXPECT_EQ(f.pos, c.heldAfter);
        // Before close only whole buffers are on disk: for 70000 bytes the file has 65535, and
        // close adds the other 4465.
        EXPECT_EQ(getFile().size(), at - static_cast<size_t>(c.heldAfter));
        f.close();
        EXPECT_FALSE(f.writeFailed());
        EXPECT_EQ(getFile(), Bytes(all.begin(), all.begin() + static_cast<long>(at)));
    }
}

TEST_F(FileBufferTest, OpenForWritingDispositions) {
    FileBuffer f;
    putFile(hex("'abcdef'"));
    ASSERT_TRUE(f.open(widePath().c_str(), 0, 1));
    f.close();
    EXPECT_EQ(getFile(), Bytes{}) << "create-always truncates";

    putFile(hex("'abcdef'"));
    // The third argument chooses between creating or emptying the file (1) and opening one that
    // must exist (0).
    ASSERT_TRUE(f.open(widePath().c_str(), 0, 0));
    f.write("XY", 2);
    f.close();
    EXPECT_EQ(getFile(), hex("'XYcdef'")) << "open-existing overwrites without shortening";

    EXPECT_FALSE(f.open(widePath("missing").c_str(), 0, 0));
    EXPECT_TRUE(getFile("missing").empty());

    // Only the low byte of the flags counts; another open closes (and flushes) the previous file.
    ASSERT_TRUE(f.open(widePath("a").c_str(), 0, 1));
    f.write("hello", 5);
    ASSERT_TRUE(f.open(widePath("a").c_str(), 1, 0));
    uint8_t b[5];
    EXPECT_EQ(f.read(b, 5), 5u);
    EXPECT_EQ(Bytes(b, b + 5), hex("'hello'"));
}

struct FailureCase {
    const char* name;
    size_t bytes;   // written before close
    int skip;       // successful WriteFile calls before the failing one
    bool sync;      // sync before close
    bool failed;    // writeFailed afterwards
};

// 70000 bytes need two writes to the file: 65535 when the buffer fills and 4465 on close. Skipping
// none therefore fails the first, skipping one fails the write made by close.
TEST_F(FileBufferTest, RemembersFailedWrites) {
    const FailureCase cases[] = {
        {"no failure", 100, 1000, false, false},
        {"the final write fails", 100, 0, false, true},
        {"the first full buffer fails", 70000, 0, false, true},
        {"the write after a full buffer fails", 70000, 1, false, true},
        {"the sync's write fails", 100, 0, true, true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuffer f;
        ASSERT_TRUE(f.open(widePath().c_str(), 0, 1));
        // Set after open, so that the count of skipped calls starts with this file's own writes.
        textfile::setWriteFailure(c.skip, 1);
        Bytes data = pattern(c.bytes);
        f.write(data.data(), static_cast<int32_t>(data.size()));
        if (c.sync) {
            EXPECT_EQ(f.syncToDisk(), !c.failed);
        }
        // For short data the only write happens in here, so writeFailed gives its final answer
        // only afterwards.
        f.close();
        textfile::setWriteFailure(0, 0);
        EXPECT_EQ(f.writeFailed(), c.failed);
        // An open that fails changes nothing, the record included; a new open starts clean.
        EXPECT_FALSE(f.open(u"/nonexistent-folder/file", 0, 1));
        EXPECT_EQ(f.writeFailed(), c.failed);
        ASSERT_TRUE(f.open(widePath().c_str(), 0, 1));
        EXPECT_FALSE(f.writeFailed());
        f.close();
    }
}

// Reading 3 * BUFFER_SIZE + 10 bytes takes five fills: three full ones, one of 10 bytes and one
// that finds the end. Each fill that succeeds still delivers its bytes, so skip * BUFFER_SIZE
// bytes arrive, capped at the file size when only the fifth fails. A failed first fill does not
// make open fail; the text is just empty.
TEST_F(FileBufferTest, RemembersFailedReadsAndEndsTheTextThere) {
    const size_t size = 3 * FileBuffer::BUFFER_SIZE + 10;
    const struct {
        const char* name;
        int skip;  // fills that succeed first
        bool failed;
    } cases[] = {
        {"no failure", 1000, false},
        {"the first fill, inside open", 0, true},
        {"a fill in the middle", 2, true},
        {"the fill that finds the end", 4, true},
    };
    putFile(pattern(size));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileBuffer f;
        textfile::setReadFailure(c.skip, 1);
        ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
        Bytes got(size + 1);
        uint32_t n = f.read(got.data(), static_cast<int32_t>(got.size()));
        // Off before the next read, so that its 0 shows the text has ended for good and the fill
        // is not tried again.
        textfile::setReadFailure(0, 0);
        EXPECT_EQ(n, c.failed ? std::min(size, static_cast<size_t>(c.skip) * FileBuffer::BUFFER_SIZE) : size);
        EXPECT_EQ(f.read(got.data(), 1), 0u);
        EXPECT_EQ(f.readFailed(), c.failed);
        EXPECT_FALSE(f.writeFailed());
        EXPECT_EQ(f.failure(), c.failed ? EIO : 0);
        ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
        EXPECT_FALSE(f.readFailed());
    }
}

TEST_F(FileBufferTest, SyncWritesHeldBytes) {
    FileBuffer f;
    ASSERT_TRUE(f.open(widePath().c_str(), 0, 1));
    f.write("abc", 3);
    EXPECT_TRUE(f.syncToDisk());
    // Read while the file is still open: the sync alone has brought the bytes out.
    EXPECT_EQ(getFile(), hex("'abc'"));
    EXPECT_EQ(f.pos, 0);
    f.close();
    ASSERT_TRUE(f.open(widePath().c_str(), 1, 0));
    EXPECT_FALSE(f.syncToDisk()) << "not open for writing";
}

TEST_F(FileBufferTest, OpenFailsWhenTheBufferCannotBeAllocated) {
    putFile(hex("41"));
    // Both modes need the buffer, and a failed open must leave the object closed, so that read,
    // write and close do nothing and the file keeps its 41.
    for (uint8_t forReading : {uint8_t{1}, uint8_t{0}}) {
        FileBuffer f;
        textfile::setAllocFailure(0, 1);
        EXPECT_FALSE(f.open(widePath().c_str(), forReading, 0));
        textfile::setAllocFailure(0, 0);
        EXPECT_EQ(f.file.isOpen(), false);
        EXPECT_EQ(f.buffer, nullptr);
        uint8_t b;
        EXPECT_EQ(f.read(&b, 1), 0u);
        f.write("x", 1);
        f.close();
    }
    EXPECT_EQ(getFile(), hex("41"));
}

// A pipe is read as a stream from a descriptor: rewinding while the first fill is held keeps it
// (a pipe cannot seek), a rewind after more was read fails and ends the text; a pipe is written as
// the text goes.
TEST_F(FileBufferTest, ReadsAndWritesAPipeByItsDescriptor) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    Bytes data = pattern(3 * 65535 + 10);
    // Writing needs its own thread: a pipe takes only a limited number of bytes, and the write
    // blocks until the other end reads.
    std::thread writer([&] {
        FileBuffer out;
        ASSERT_TRUE(out.openDescriptor(ends[1], 0));
        out.write(data.data(), static_cast<int32_t>(data.size()));
        out.close();
        EXPECT_FALSE(out.writeFailed());
        ::close(ends[1]);
    });
    FileBuffer in;
    // The test closes its own descriptor right after this and reading goes on, so the buffer does
    // not depend on the caller's descriptor staying open.
    ASSERT_TRUE(in.openDescriptor(ends[0], 1));
    ::close(ends[0]);
    uint8_t first[10];
    ASSERT_EQ(in.read(first, 10), 10u);
    // The ten bytes read came from the first fill, which is still held, so going back needs no
    // seek.
    in.rewind();
    Bytes got(data.size());
    EXPECT_EQ(in.read(got.data(), static_cast<int32_t>(got.size())), got.size());
    EXPECT_EQ(got, data);
    EXPECT_FALSE(in.readFailed());
    // By now later fills have replaced the first one, so this rewind has to seek, which a pipe
    // refuses with ESPIPE.
    in.rewind();
    EXPECT_TRUE(in.readFailed());
    EXPECT_EQ(in.failure(), ESPIPE);
    // The thread uses data and ends by reference, so it must finish before they go out of scope.
    writer.join();

    // A folder can be opened read-only by the system, so it is openDescriptor that has to refuse
    // it.
    int folderFd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
    FileBuffer folder;
    EXPECT_FALSE(folder.openDescriptor(folderFd, 1));
    EXPECT_EQ(errno, EISDIR);
    ::close(folderFd);
}

// A counter takes writes of every size, counts them across buffer fills and keeps the count after
// close; it writes no file, and reopening starts from zero.
TEST_F(FileBufferTest, CounterCountsWithoutAFile) {
    FileBuffer f;
    ASSERT_TRUE(f.openCounter());
    const Bytes big = pattern(3 * FileBuffer::BUFFER_SIZE + 5);
    f.write(big.data(), static_cast<int32_t>(big.size()));
    f.writeByte(1);
    f.write("abc", 3);
    // The 4 is one byte from writeByte and three from "abc".
    EXPECT_EQ(f.bytesCounted(), static_cast<int64_t>(big.size()) + 4);
    f.close();
    EXPECT_EQ(f.bytesCounted(), static_cast<int64_t>(big.size()) + 4);
    EXPECT_FALSE(f.writeFailed());
    ASSERT_TRUE(f.openCounter());
    EXPECT_EQ(f.bytesCounted(), 0);
    // Even a counter needs its buffer; when that allocation fails, the write that follows is
    // ignored and the count stays at 0.
    textfile::setAllocFailure(0, 1);
    EXPECT_FALSE(f.openCounter());
    textfile::setAllocFailure(0, 0);
    f.write("x", 1);
    EXPECT_EQ(f.bytesCounted(), 0);
}

}  // namespace
