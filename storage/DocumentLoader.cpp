#include "storage/DocumentLoader.h"

#include <cerrno>
#include <new>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "document/Document.h"
#include "storage/BlockDecoder.h"
#include "storage/DocumentSaver.h"
#include "storage/TextFileAccess.h"
#include "textfile/TextFile.h"

namespace {

// The text goes to the Document in pieces of this many units, each filled by runs of RUN_UNITS.
constexpr int32_t PIECE_UNITS = 1 << 18;
constexpr int32_t RUN_UNITS = 1 << 14;
// UTF-8 files from this size on are decoded in blocks of BLOCK_BYTES on worker threads (the blocks
// are decoded faster than the Document takes them; small ones keep the pipeline full).
constexpr int64_t BLOCK_THRESHOLD = int64_t{8} << 20;
constexpr int64_t BLOCK_BYTES = int64_t{1} << 20;
// Files from this size on are stamped on a thread of their own.
constexpr int64_t SIDE_STAMP_BYTES = int64_t{4} << 20;

// The bytes a TextFile has taken: where its file stands, less what its buffer holds still.
int64_t bytesTaken(const TextFile& file) {
    off_t at = ::lseek(file.file.descriptor(), 0, SEEK_CUR);
    if (at < 0) return 0;
    return static_cast<int64_t>(at) - (static_cast<int64_t>(file.filled) - file.pos);
}

int64_t blockBytesForTesting = 0;

unsigned workerCount(unsigned asked) {
    if (asked > 0) return asked;
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, 8u);
}

LoadResult failed(FileFailure why) {
    LoadResult r;
    r.failure = why;
    return r;
}

}  // namespace

// The stamp of a large file taken on a thread of its own while the file is decoded (its hash reads
// the whole file once more); joined whatever way the read ends.
class StampOnTheSide {
public:
    StampOnTheSide(const std::string& path, bool onTheSide) {
        if (onTheSide) thread_ = std::thread([this, path] { stamp_.record(path); });
    }
    ~StampOnTheSide() { join(); }
    bool taken() const { return thread_.joinable() || joined_; }
    const DiskStamp& stamp() {
        join();
        return stamp_;
    }

private:
    void join() {
        if (thread_.joinable()) {
            thread_.join();
            joined_ = true;
        }
    }
    DiskStamp stamp_;
    std::thread thread_;
    bool joined_ = false;
};

DocumentLoader::DocumentLoader(std::string path, Encoding encoding) : path_(std::move(path)), encoding_(encoding) {}

void DocumentLoader::setBlockBytesForTesting(int64_t bytes) { blockBytesForTesting = bytes; }

// Decodes the UTF-8 file in blocks on worker threads into `fresh`; false (with `why`) when that failed
// or was cancelled, and false with `why` empty when blocks cannot be had here.
bool DocumentLoader::readInBlocks(Document& fresh, int64_t size, BlockCounts& counts, FileFailure& why) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = FileFailure{errno};
        return false;
    }
    const int64_t block = blockBytesForTesting > 0 ? blockBytesForTesting : BLOCK_BYTES;
    double shown = -1;
    fresh.beginLoad();
    int e = decodeUtf8InBlocks(fd, size, workerCount(threads_), block, [&](std::u16string_view units, int64_t done) {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) return false;
        // In pieces, as the one pass gives them: the Document takes them best that way.
        for (size_t at = 0; at < units.size(); at += PIECE_UNITS)
            fresh.appendLoaded(units.data() + at, std::min<size_t>(PIECE_UNITS, units.size() - at));
        double fraction = size > 0 ? static_cast<double>(done) / static_cast<double>(size) : 1.0;
        if (progress_ && fraction - shown >= 0.01) {
            shown = fraction;
            progress_(fraction);
        }
        return true;
    }, counts);
    ::close(fd);
    if (e == ENOSYS) return false;
    if (e != 0) {
        why = FileFailure{e == ECANCELED ? FAILURE_CANCELLED : e};
        return false;
    }
    if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
        why = FileFailure{FAILURE_CANCELLED};
        return false;
    }
    fresh.finishLoad();
    if (progress_ && shown < 1.0) progress_(1.0);
    return true;
}

LoadResult DocumentLoader::read(Document& fresh) {
    FileFailure why;
    TextFile file;
    if (!openTextFile(file, path_, true, why)) return failed(why);
    struct stat st {};
    const int64_t size = ::stat(path_.c_str(), &st) == 0 ? st.st_size : 0;
    file.beginRead(encoding_);
    StampOnTheSide side(path_, size >= SIDE_STAMP_BYTES && workerCount(threads_) > 1);
    const int64_t threshold = blockBytesForTesting > 0 ? blockBytesForTesting : BLOCK_THRESHOLD;
    if (file.encoding == ENC_UTF8 && size >= threshold && workerCount(threads_) > 1) {
        file.close();
        BlockCounts counts;
        try {
            if (readInBlocks(fresh, size, counts, why)) return finished(fresh, size, counts, ENC_UTF8, side);
        } catch (const std::bad_alloc&) {
            return failed(FileFailure{ENOMEM});
        }
        if (why) return failed(why);
        // No memory files here: one pass.
        if (!openTextFile(file, path_, true, why)) return failed(why);
        file.beginRead(ENC_UTF8);
    }
    std::vector<char16_t> piece;
    try {
        piece.resize(PIECE_UNITS);
        fresh.beginLoad();
        double shown = -1;
        for (bool end = false; !end;) {
            if (cancel_ && cancel_->load(std::memory_order_relaxed)) return failed(FileFailure{FAILURE_CANCELLED});
            int32_t filled = 0;
            while (filled + RUN_UNITS <= PIECE_UNITS) {
                int32_t n = file.readRun(piece.data() + filled, RUN_UNITS);
                if (n <= 0) {
                    end = true;
                    break;
                }
                filled += n;
            }
            if (filled > 0) fresh.appendLoaded(piece.data(), static_cast<size_t>(filled));
            double fraction = size > 0 ? std::min(1.0, static_cast<double>(bytesTaken(file)) / static_cast<double>(size)) : 1.0;
            if (progress_ && (fraction - shown >= 0.01 || end)) {
                shown = fraction;
                progress_(end ? 1.0 : fraction);
            }
        }
        // A read that failed part way ends the text early: the part is not the file.
        if (file.readFailed()) return failed(textFileFailure(file, EIO));
        fresh.finishLoad();
    } catch (const std::bad_alloc&) {
        return failed(FileFailure{ENOMEM});
    }
    BlockCounts counts;
    counts.crCount = file.crCount;
    counts.lfCount = file.lfCount;
    counts.crlfCount = file.crlfCount;
    counts.invalidCount = file.invalidInput.count;
    counts.exact = file.exactRoundTrip;
    counts.signature = file.signatureRead;
    const Encoding used = file.encoding;
    file.close();
    return finished(fresh, size, counts, used, side);
}

LoadResult DocumentLoader::finished(const Document& fresh, int64_t size, const BlockCounts& counts, Encoding used,
                                    StampOnTheSide& side) {
    LoadResult r;
    r.bytes = size;
    // The line end found most often; CR LF wins a tie, then LF.
    if (counts.crCount > counts.lfCount) r.newline = counts.crCount > counts.crlfCount ? NEWLINE_CR : NEWLINE_CRLF;
    else r.newline = counts.lfCount > counts.crlfCount ? NEWLINE_LF : NEWLINE_CRLF;
    r.exact = counts.exact;
    r.invalidCount = counts.invalidCount;
    DocumentFile& f = r.file;
    f.path = path_;
    f.encoding = f.readEncoding = f.textEncoding = used;
    f.signature = counts.signature;
    f.lineEnd = lineEndOfKind(r.newline);
    f.lineEndsMixed = (counts.crCount > 0) + (counts.lfCount > 0) + (counts.crlfCount > 0) > 1;
    // A UTF-7 reader cannot tell whether the writer would choose the file's own base64 runs: a file
    // that read without invalid input is written once to find out.
    if (!r.exact && f.encoding == ENC_UTF7 && r.invalidCount == 0 && !f.lineEndsMixed)
        r.exact = DocumentSaver(fresh, f).writesBackAs(path_);
    f.notExact = !r.exact;
    if (side.taken()) f.stamp = side.stamp();
    else f.stamp.record(path_);
    return r;
}

LoadResult DocumentLoader::load(Document& target) {
    LoadResult r;
    try {
        Document fresh;
        r = read(fresh);
        if (r.ok()) finish(target, fresh);
    } catch (const std::bad_alloc&) {
        r = failed(FileFailure{ENOMEM});
    }
    return r;
}

void DocumentLoader::finish(Document& target, Document& fresh) { target.swapText(fresh); }
