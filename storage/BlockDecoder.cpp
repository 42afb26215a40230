/*
 * Decodes a UTF-8 file on several threads and hands the text over in file order. Each worker loops
 * over next, decodeBlock and finished, while the calling thread takes blocks from the front of the
 * same BlockQueue. Blocks enter the queue in the order they are cut, so a later block that is
 * ready early waits for those before it. One mutex guards the queue's state, and decoding runs
 * outside it.
 */
#include "storage/BlockDecoder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "storage/FileSteps.h"
#include "textfile/TextFile.h"

namespace {

constexpr int32_t RUN_UNITS = 1 << 14;

// Belongs to the worker that got it until finished sets done under the queue's mutex; only then
// may the calling thread read the other fields.
struct Block {
    int64_t from = 0, to = 0;
    std::u16string units;
    BlockCounts counts;
    int error = 0;
    bool done = false;
};

// Where the block that starts at `from` ends: after the first line feed at or beyond `from +
// blockBytes` that is not followed by the bytes of U+FEFF; the file's end when there is none.
int64_t blockEnd(int fd, int64_t size, int64_t from, int64_t blockBytes) {
    // The search starts at the wanted size, so only the last block can be shorter. With from 0,
    // blockBytes 100 and the next line feed at byte 130, the block is bytes 0 to 130 and 131 is
    // returned.
    int64_t at = std::min(size, from + blockBytes);
    char buffer[4096];
    while (at < size) {
        size_t n = static_cast<size_t>(std::min<int64_t>(sizeof buffer, size - at));
        // After a failed read the rest of the file becomes one block, and decodeBlock's own read
        // of it has to report the error.
        if (readAllAt(fd, buffer, n, at) != 0) return size;
        const void* lf = std::memchr(buffer, '\n', n);
        if (!lf) {
            at += static_cast<int64_t>(n);
            continue;
        }
        // Cutting behind the line feed keeps a CR LF pair in one block, so the line end counts can
        // be summed.
        int64_t cut = at + (static_cast<const char*>(lf) - buffer) + 1;
        char next[3] = {0, 0, 0};
        if (cut + 3 <= size && readAllAt(fd, next, 3, cut) == 0 && std::memcmp(next, "\xEF\xBB\xBF", 3) == 0) {
            at = cut;
            continue;
        }
        return cut;
    }
    return size;
}

// Reads the block's bytes into the memory file `mem` and decodes them as a UTF-8 file.
void decodeBlock(int fd, int mem, Block& block) {
    std::vector<char> bytes(static_cast<size_t>(block.to - block.from));
    if ((block.error = readAllAt(fd, bytes.data(), bytes.size(), block.from)) != 0) return;
    // The worker's memory file is used again for each block; without the truncation, the tail of a
    // longer earlier block would follow this one.
    if (::ftruncate(mem, 0) != 0 || writeAllAt(mem, bytes.data(), bytes.size(), 0) != 0) {
        block.error = errno ? errno : EIO;
        return;
    }
    // The swap frees the raw bytes before the units are allocated; clear() would keep the memory.
    std::vector<char>().swap(bytes);
    TextFile file;
    if (!file.open(("/proc/self/fd/" + std::to_string(mem)).c_str(), 1, 0)) {
        block.error = errno ? errno : EIO;
        return;
    }
    file.beginRead(ENC_UTF8);
    // Valid UTF-8 gives at most one unit per byte: three bytes make one unit, four make two.
    block.units.resize(static_cast<size_t>(block.to - block.from) + 2);
    size_t filled = 0;
    for (;;) {
        // readRun must find room for a whole run. For 1,000,000 bytes of ASCII, once 999,424 units
        // are filled only 578 remain of 1,000,002, so the buffer grows to 1,015,808.
        if (block.units.size() - filled < static_cast<size_t>(RUN_UNITS)) block.units.resize(filled + RUN_UNITS);
        int32_t n = file.readRun(block.units.data() + filled, RUN_UNITS);
        if (n <= 0) break;
        filled += static_cast<size_t>(n);
    }
    block.units.resize(filled);
    // The loop ends alike at the end of the text and on a failure, so the file is asked which it
    // was. EIO keeps the error nonzero.
    if (file.readFailed()) block.error = file.failure() ? file.failure() : EIO;
    block.counts.crCount = file.crCount;
    block.counts.lfCount = file.lfCount;
    block.counts.crlfCount = file.crlfCount;
    block.counts.invalidCount = file.invalidInput.count;
    block.counts.exact = file.exactRoundTrip;
    block.counts.signature = file.signatureRead;
}

// Holds the blocks cut but not yet taken, decoded or not. Their number is limited, so a slow taker
// holds the workers back and memory stays bounded. Blocks are held by pointer, which keeps a
// worker's Block in place while others come and go.
class BlockQueue {
public:
    BlockQueue(int fd, int64_t size, int64_t blockBytes, size_t most)
        : fd_(fd), size_(size), blockBytes_(blockBytes), most_(most) {}

    // The next block to decode (null when there is none or the work stopped); waits while `most`
    // blocks are waiting to be taken.
    Block* next() {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || blocks_.size() < most_; });
        if (stopped_ || cut_ >= size_) return nullptr;
        auto block = std::make_unique<Block>();
        block->from = cut_;
        // The cut is made under the lock because each block starts where the one before it ends.
        block->to = blockEnd(fd_, size_, cut_, blockBytes_);
        cut_ = block->to;
        blocks_.push_back(std::move(block));
        return blocks_.back().get();
    }
    void finished(Block& block) {
        std::lock_guard<std::mutex> lock(mutex_);
        block.done = true;
        ready_.notify_all();
    }
    // The first block once decoded (null at the end of the file).
    std::unique_ptr<Block> take() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] {
            // Wakes for a stop, for a decoded front block, or when nothing is queued and the whole
            // file has been cut. An empty file meets the last case at once.
            return stopped_ || (!blocks_.empty() && blocks_.front()->done) || (blocks_.empty() && cut_ >= size_);
        });
        if (stopped_ || blocks_.empty()) return nullptr;
        std::unique_ptr<Block> block = std::move(blocks_.front());
        blocks_.pop_front();
        room_.notify_all();
        return block;
    }
    // Blocks still being decoded stay owned by the queue, so their workers can finish them and
    // then get null from next.
    void stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        room_.notify_all();
        ready_.notify_all();
    }

private:
    const int fd_;
    const int64_t size_, blockBytes_;
    const size_t most_;
    std::mutex mutex_;
    std::condition_variable room_, ready_;
    std::deque<std::unique_ptr<Block>> blocks_;
    int64_t cut_ = 0;
    bool stopped_ = false;
};

}  // namespace

int decodeUtf8InBlocks(int fd, int64_t size, unsigned threads, int64_t blockBytes,
                       const std::function<bool(std::u16string_view, int64_t)>& take, BlockCounts& counts) {
    counts = BlockCounts{};
    // Without a worker nothing would be cut, and take would wait forever.
    threads = std::max(1u, threads);
    std::vector<int> mems;
    for (unsigned i = 0; i < threads; ++i) {
        int mem = ::memfd_create("pennaro-block", MFD_CLOEXEC);
        // decodeBlock opens the memory file by this path, so it is tried first. Giving up here,
        // before any text has been delivered, lets the caller start afresh.
        if (mem < 0 || ::access(("/proc/self/fd/" + std::to_string(mem)).c_str(), R_OK) != 0) {
            if (mem >= 0) ::close(mem);
            for (int m : mems) ::close(m);
            return ENOSYS;
        }
        mems.push_back(mem);
    }
    // Two blocks per worker: with 4 threads, at most 8 are queued.
    BlockQueue queue(fd, size, blockBytes, threads * 2);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i)
        workers.emplace_back([&, mem = mems[i]] {
            while (Block* block = queue.next()) {
                decodeBlock(fd, mem, *block);
                queue.finished(*block);
            }
        });
    int result = 0;
    bool first = true;
    while (std::unique_ptr<Block> block = queue.take()) {
        if (block->error) {
            result = block->error;
            break;
        }
        counts.crCount += block->counts.crCount;
        counts.lfCount += block->counts.lfCount;
        counts.crlfCount += block->counts.crlfCount;
        counts.invalidCount += block->counts.invalidCount;
        // A single inexact block makes the whole file inexact.
        counts.exact = counts.exact && block->counts.exact;
        if (first) counts.signature = block->counts.signature;
        first = false;
        if (!take(block->units, block->to)) {
            result = ECANCELED;
            break;
        }
    }
    // The order matters: stop wakes waiting workers so that join can return, and the memory files
    // are closed only when no worker uses them.
    queue.stop();
    for (std::thread& w : workers) w.join();
    for (int m : mems) ::close(m);
    return result;
}
