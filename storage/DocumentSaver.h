// Writing a Document to its file.
//
// The text goes through textfile's TextFile in the file's format (DocumentFile: encoding, signature,
// line end; byte units of another encoding settled, textfile/ByteUnits.h) into the temporary file of
// a FileReplacement, which is flushed and only then put in place of the old file. A save that fails
// at any point, is refused for characters the encoding cannot hold, or is cancelled, leaves the old
// file as it was and says why (SaveResult::failure).
//
// Progress and cancel as for DocumentLoader: the fraction of the lines written, the flag looked at
// between pieces; once the new text is complete the save is no longer cancelled (the commit is
// short). The Document must not change while the save runs (the shell keeps edits out, or saves on
// its own thread while the window takes no edits).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "storage/DocumentFile.h"
#include "storage/FailureReason.h"
#include "storage/FileReplacement.h"

class Document;
class TextFile;

// Characters lost one way or the other: how many, and where the first was (line and column from 1,
// columns in characters; 0 while there is none).
struct SaveLoss {
    int64_t count = 0;
    int64_t line = 0;
    int64_t column = 0;
};

struct SaveResult {
    FileFailure failure;   // error 0: saved
    bool refused = false;  // refuseLoss was set and the text holds characters the encoding cannot hold
    SaveLoss lost;         // those characters (also counted when the save went on with them)
    FileReplacement::Method method = FileReplacement::Method::none;
    FileReplacement::InPlaceReason inPlaceReason = FileReplacement::InPlaceReason::none;
    std::string recoveryFile;  // set when a rewrite in place failed part way: the new text is kept there
    bool ok() const { return !failure && !refused; }
};

struct SaveOptions {
    // Write nothing when a character cannot be held (refused, lost counted).
    bool refuseLoss = false;
    // Settled byte units as '?' rather than U+FFFD (where the encoding has U+FFFD).
    bool questionMarks = false;
    std::function<void(double fraction)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

class DocumentSaver {
public:
    DocumentSaver(const Document& document, const DocumentFile& file) : document_(document), file_(file) {}

    // Saves to `path` (native bytes; usually file.path, another for Save As). On success the file as
    // written is recorded in `*stamp` when `stamp` is given.
    SaveResult save(const std::string& path, const SaveOptions& options, DiskStamp* stamp = nullptr);
    // The document in its format, from beginWrite to endWrite, into an open TextFile; byte units are
    // settled as save() does and counted in `settled`. False when cancelled part way.
    bool writeTo(TextFile& file, SaveLoss* settled, const SaveOptions& options);
    // Whether saving now would give the file `path` back byte for byte: the document is written to a
    // scratch file in $TMPDIR and compared (for UTF-7, whose reader cannot tell by itself).
    bool writesBackAs(const std::string& path);

private:
    const Document& document_;
    const DocumentFile& file_;
};
