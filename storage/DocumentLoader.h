// Reading a text file into a Document.
//
// The file is decoded by textfile's TextFile (the encoding given, or detected) in large pieces
// (TextFile::readRun) handed to Document::appendLoaded. The text goes into a fresh Document, never
// into the one shown: only a complete read is exchanged into the target (Document::swapText), so a
// failed or cancelled load leaves the target as it was, text, history and clean state.
//
// A large file is decoded on a worker thread while the thread that called read() hands the pieces
// already decoded to the Document (DecodePipeline.h): one pass of one reader, the two halves
// overlapping.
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
class TextFile;

struct LoadResult {
    FileFailure failure;  // error 0: read whole; FAILURE_CANCELLED when cancelled
    // On success: the path, encoding found, signature, line end, notes and stamp. notExact already
    // holds the UTF-7 check (DocumentSaver::writesBackAs) for files whose reader cannot tell.
    DocumentFile file;
    NewlineKind newline = NEWLINE_CRLF;  // the line end found most often
    bool exact = true;                   // the text written back in the same format gives the same bytes
    int64_t invalidCount = 0;            // pieces of invalid input
    int64_t bytes = 0;                   // the file's size when it was read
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
    // 1: the whole load on the calling thread; otherwise (the default, 0) a large file is decoded on a
    // thread of its own while the calling thread hands the text to the Document, and stamped on
    // another.
    void setThreads(unsigned threads) { threads_ = threads; }
    // Test hook: files from this many bytes on are decoded alongside (0: the usual 4 MiB).
    static void setAlongsideBytesForTesting(int64_t bytes);

    // Reads the whole file into `fresh` (beginLoad ... finishLoad; a Document no one else uses). On
    // failure `fresh` holds a part or nothing: throw it away.
    LoadResult read(Document& fresh);
    // read() into a new Document, then exchanges it into `target` when the read succeeded; `target`
    // is untouched otherwise.
    LoadResult load(Document& target);
    // The exchange of a successful read() done elsewhere: `target` takes the text of `fresh`.
    static void finish(Document& target, Document& fresh);

private:
    // What the reader found, as a result.
    LoadResult found(const TextFile& file, int64_t size) const;

    std::string path_;
    Encoding encoding_;
    Progress progress_;
    const std::atomic<bool>* cancel_ = nullptr;
    unsigned threads_ = 0;
};
