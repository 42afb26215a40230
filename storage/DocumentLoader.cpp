#include "storage/DocumentLoader.h"

#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <vector>

#include "document/Document.h"
#include "storage/DocumentSaver.h"
#include "storage/TextFileAccess.h"
#include "textfile/TextFile.h"

namespace {

// The text goes to the Document in pieces of this many units, each filled by runs of at most
// RUN_UNITS (so that one run never reads more than about one buffer of the file, which lets the
// bytes read be counted for the progress).
constexpr int32_t PIECE_UNITS = 1 << 18;
constexpr int32_t RUN_UNITS = 1 << 14;

// Counts the bytes a TextFile has taken, from the place in its buffer: each time the place moves
// back, a whole buffer was refilled.
class ReadCounter {
public:
    explicit ReadCounter(const TextFile& file) : file_(file), lastPos_(file.pos) {}
    void note() {
        if (file_.pos < lastPos_) ++refills_;
        lastPos_ = file_.pos;
    }
    int64_t bytes() const { return refills_ * int64_t{FileBuffer::BUFFER_SIZE} + lastPos_; }

private:
    const TextFile& file_;
    int32_t lastPos_;
    int64_t refills_ = 0;
};

LoadResult failed(FileFailure why) {
    LoadResult r;
    r.failure = why;
    return r;
}

}  // namespace

DocumentLoader::DocumentLoader(std::string path, Encoding encoding) : path_(std::move(path)), encoding_(encoding) {}

LoadResult DocumentLoader::read(Document& fresh) {
    FileFailure why;
    TextFile file;
    if (!openTextFile(file, path_, true, why)) return failed(why);
    struct stat st {};
    const int64_t size = ::stat(path_.c_str(), &st) == 0 ? st.st_size : 0;
    file.beginRead(encoding_);
    std::vector<char16_t> piece;
    try {
        piece.resize(PIECE_UNITS);
        fresh.beginLoad();
        ReadCounter counter(file);
        double shown = -1;
        for (bool end = false; !end;) {
            if (cancel_ && cancel_->load(std::memory_order_relaxed)) return failed(FileFailure{FAILURE_CANCELLED});
            int32_t filled = 0;
            while (filled + RUN_UNITS <= PIECE_UNITS) {
                int32_t n = file.readRun(piece.data() + filled, RUN_UNITS);
                counter.note();
                if (n <= 0) {
                    end = true;
                    break;
                }
                filled += n;
            }
            if (filled > 0) fresh.appendLoaded(piece.data(), static_cast<size_t>(filled));
            double fraction = size > 0 ? std::min(1.0, static_cast<double>(counter.bytes()) / static_cast<double>(size)) : 1.0;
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
    LoadResult r;
    r.bytes = size;
    r.newline = file.dominantNewline();
    r.exact = file.exactRoundTrip;
    r.invalidCount = file.invalidInput.count;
    DocumentFile& f = r.file;
    f.path = path_;
    f.encoding = f.readEncoding = f.textEncoding = file.encoding;
    f.signature = file.signatureRead;
    f.lineEnd = lineEndOfKind(r.newline);
    f.lineEndsMixed = (file.crCount > 0) + (file.lfCount > 0) + (file.crlfCount > 0) > 1;
    file.close();
    // A UTF-7 reader cannot tell whether the writer would choose the file's own base64 runs: a file
    // that read without invalid input is written once to find out.
    if (!r.exact && f.encoding == ENC_UTF7 && r.invalidCount == 0 && !f.lineEndsMixed)
        r.exact = DocumentSaver(fresh, f).writesBackAs(path_);
    f.notExact = !r.exact;
    f.stamp.record(path_);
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
