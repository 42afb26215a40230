// Reading a text file into a Document.
//
// The file is decoded by textfile's TextFile (the encoding given, or detected) in large pieces
// (TextFile::readRun) handed to Document::appendLoaded. The text goes into a fresh Document, never
// into the one shown: only a complete read is exchanged into the target (Document::swapText), so a
// failed or cancelled load leaves the target as it was, text, history and clean state.
//
// A large UTF-8 file is decoded on worker threads in blocks cut at line starts (BlockDecoder.h); the
// Document still takes the text on the thread that called read(), in the file's order.
//
// Progress and cancel: the progress callback gets the fraction of the file read (0..1), at most about
// a hundred times a load and never more often than once per piece; the cancel flag is looked at
// between pieces (every 256 KiB of text or so). Both are used on the thread that calls read()/load():
// read() may run on a worker thread with a Document of its own, the swap then happens on the thread
// that owns the target (finish()).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "storage/DocumentFile.h"
#include "storage/FailureReason.h"
#include "textfile/Encoding.h"

class Document;
struct BlockCounts;
class StampOnTheSide;

struct LoadResult {
    FileFailure failure;      // error 0: read whole; FAILURE_CANCELLED when cancelled
    DocumentFile file;        // on success: the path, encoding found, signature, line end, notes, stamp
    NewlineKind newline = NEWLINE_CRLF;  // the line end found most often
    bool exact = true;        // the text written back in the same format gives the same bytes
    int64_t invalidCount = 0; // pieces of invalid input
    int64_t bytes = 0;        // the file's size when it was read
    bool ok() const { return !failure; }
};

class DocumentLoader {
public:
    using Progress = std::function<void(double fraction)>;

    // A load of `path` (native bytes) in `encoding` (ENC_DETECT detects it).
    explicit DocumentLoader(std::string path, Encoding encoding = ENC_DETECT);
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    // Cancels the load when set (by any thread) before it ends.
    void setCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    // Worker threads for decoding a large UTF-8 file in blocks (BlockDecoder.h): 0 (the default) takes
    // one per core, at most eight; 1 reads the file in one pass on the calling thread.
    void setThreads(unsigned threads) { threads_ = threads; }
    // Test hook: files from this many bytes are decoded in blocks of this size (0: the usual 1 MiB
    // blocks from 8 MiB on).
    static void setBlockBytesForTesting(int64_t bytes);

    // Reads the whole file into `fresh` (beginLoad ... finishLoad; a Document no one else uses). On
    // failure `fresh` holds a part or nothing: throw it away.
    LoadResult read(Document& fresh);
    // read() into a new Document, then exchanges it into `target` when the read succeeded; `target`
    // is untouched otherwise.
    LoadResult load(Document& target);
    // The exchange of a successful read() done elsewhere: `target` takes the text of `fresh`.
    static void finish(Document& target, Document& fresh);

private:
    bool readInBlocks(Document& fresh, int64_t size, BlockCounts& counts, FileFailure& why);
    LoadResult finished(const Document& fresh, int64_t size, const BlockCounts& counts, Encoding used,
                        StampOnTheSide& side);

    std::string path_;
    Encoding encoding_;
    Progress progress_;
    const std::atomic<bool>* cancel_ = nullptr;
    unsigned threads_ = 0;
};
