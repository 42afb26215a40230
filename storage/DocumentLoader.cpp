#include "storage/DocumentLoader.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <thread>

#include "document/Document.h"
#include "storage/DecodePipeline.h"
#include "storage/DocumentSaver.h"
#include "storage/TextFileAccess.h"
#include "textfile/TextFile.h"

namespace {

// Files from this size on are decoded on a thread of their own while the Document takes the text,
// and stamped on another.
constexpr int64_t ALONGSIDE_BYTES = int64_t{4} << 20;
int64_t alongsideBytesForTesting = 0;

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
    StampOnTheSide(const StampOnTheSide&) = delete;
    StampOnTheSide& operator=(const StampOnTheSide&) = delete;
    // The stamp taken on the side, or one taken now.
    DiskStamp stamp(const std::string& path) {
        if (!thread_.joinable()) {
            DiskStamp now;
            now.record(path);
            return now;
        }
        join();
        return stamp_;
    }

private:
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    DiskStamp stamp_;
    std::thread thread_;
};

DocumentLoader::DocumentLoader(std::string path, Encoding encoding) : path_(std::move(path)), encoding_(encoding) {}

void DocumentLoader::setAlongsideBytesForTesting(int64_t bytes) { alongsideBytesForTesting = bytes; }

LoadResult DocumentLoader::read(Document& fresh) {
    FileFailure why;
    TextFile file;
    if (!openTextFile(file, path_, true, why)) return failed(why);
    struct stat st {};
    const int64_t size = ::stat(path_.c_str(), &st) == 0 ? st.st_size : 0;
    file.beginRead(encoding_);
    const int64_t alongside = alongsideBytesForTesting > 0 ? alongsideBytesForTesting : ALONGSIDE_BYTES;
    const bool threads = size >= alongside && threads_ != 1 && std::thread::hardware_concurrency() != 1;
    StampOnTheSide side(path_, threads);
    try {
        fresh.beginLoad();
        double shown = -1;
        auto take = [&](const char16_t* units, size_t count, int64_t bytes) {
            if (cancel_ && cancel_->load(std::memory_order_relaxed)) return false;
            fresh.appendLoaded(units, count);
            double fraction = size > 0 ? std::min(1.0, static_cast<double>(bytes) / static_cast<double>(size)) : 1.0;
            if (progress_ && fraction - shown >= 0.01 && fraction < 1.0) {
                shown = fraction;
                progress_(fraction);
            }
            return true;
        };
        const bool complete = threads ? decodeAlongside(file, take) : decodeHere(file, take);
        if (!complete || (cancel_ && cancel_->load(std::memory_order_relaxed)))
            return failed(FileFailure{FAILURE_CANCELLED});
        // A read that failed part way ends the text early: the part is not the file.
        if (file.readFailed()) return failed(textFileFailure(file, EIO));
        fresh.finishLoad();
    } catch (const std::bad_alloc&) {
        return failed(FileFailure{ENOMEM});
    }
    if (progress_) progress_(1.0);
    LoadResult r = found(file, size);
    file.close();
    // A UTF-7 reader cannot tell whether the writer would choose the file's own base64 runs: a file
    // that read without invalid input is written once to find out.
    DocumentFile& f = r.file;
    if (!r.exact && f.encoding == ENC_UTF7 && r.invalidCount == 0 && !f.lineEndsMixed)
        r.exact = DocumentSaver(fresh, f).writesBackAs(path_);
    f.notExact = !r.exact;
    f.stamp = side.stamp(path_);
    return r;
}

LoadResult DocumentLoader::found(const TextFile& file, int64_t size) const {
    LoadResult r;
    r.bytes = size;
    r.newline = file.dominantNewline();
    r.exact = file.exactRoundTrip;
    r.invalidCount = file.invalidInput.count;
    DocumentFile& f = r.file;
    f.path = path_;
    f.encoding = f.readEncoding = f.textEncoding = file.encoding;
    f.signature = file.signatureRead;
    f.binary = file.binary;
    f.lineEnd = lineEndOfKind(r.newline);
    f.lineEndsMixed = (file.crCount > 0) + (file.lfCount > 0) + (file.crlfCount > 0) > 1;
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
