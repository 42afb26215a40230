/*
 * Encodes a document line by line into a TextFile, and builds both saving and a byte-for-byte
 * check on that one routine. A save prepares a replacement, writes and syncs its temporary file,
 * and commits last, so an earlier return leaves the new text unused. The check writes a scratch
 * file and compares it with the given path. Byte units settled here and characters the writer
 * could not map are reported as one loss.
 */
#include "storage/DocumentSaver.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "document/Document.h"
#include "storage/ByteUnitSettling.h"
#include "storage/TextFileAccess.h"
#include "textfile/TextFile.h"

namespace {

// The writer takes whole characters: a piece of a line ends before a high surrogate whose low half
// would start the next piece.
constexpr int32_t PIECE_UNITS = 1 << 16;
// The cancel flag and the progress are looked at after this many units.
constexpr int64_t CHECK_UNITS = 1 << 18;

bool holdsEveryCharacter(Encoding e) {
    return e == ENC_UTF8 || e == ENC_UTF16LE || e == ENC_UTF16BE || e == ENC_UTF32LE || e == ENC_UTF32BE ||
           e == ENC_UTF7;
}

bool before(const SaveLoss& a, const SaveLoss& b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// Both kinds of loss counted together, the first of either named.
SaveLoss combined(const SaveLoss& settled, const TextLoss& replaced) {
    SaveLoss r{replaced.count, replaced.line, replaced.column};
    SaveLoss out{settled.count + replaced.count, 0, 0};
    const SaveLoss& first = settled.count > 0 && (replaced.count == 0 || before(settled, r)) ? settled : r;
    out.line = first.line;
    out.column = first.column;
    return out;
}

// Up to `n` bytes, fewer only at the end of the file; -1 for an error.
ssize_t readFull(int fd, char* into, size_t n) {
    // Short reads are joined so that two files can be compared block by block however read splits
    // them.
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, into + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

bool sameBytes(const std::string& a, const std::string& b) {
    int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC), fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    static thread_local char bufA[65536], bufB[65536];
    while (same) {
        ssize_t na = readFull(fa, bufA, sizeof bufA), nb = readFull(fb, bufB, sizeof bufB);
        same = na >= 0 && na == nb && std::memcmp(bufA, bufB, static_cast<size_t>(na)) == 0;
        // A short block that matched ends both files. Files of exactly 65536 bytes take a second
        // round, in which both reads give 0.
        if (na < static_cast<ssize_t>(sizeof bufA)) break;
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

}  // namespace

bool DocumentSaver::writeTo(TextFile& file, SaveLoss* settled, const SaveOptions& options) {
    const std::u16string_view lineEnd = lineEndUnits(file_.lineEnd);
    const Encoding to = file_.encoding == ENC_DETECT ? ENC_SJIS : file_.encoding;
    // Byte units of another encoding have no form here: U+FFFD where the encoding has it, else '?'.
    char16_t settledAs = 0;
    if (byteUnitsSettled(file_.textEncoding, to))
        settledAs = options.questionMarks || !holdsEveryCharacter(to) ? u'?' : 0xFFFD;
    SaveLoss none;
    if (!settled) settled = &none;
    SettlingPass pass;
    file.beginWrite(to, file_.signature);
    std::u16string line;
    const int64_t lines = document_.lineCount();
    int64_t sinceCheck = 0;
    for (int64_t i = 0; i < lines; ++i) {
        document_.copyLine(i, line);
        int32_t length = static_cast<int32_t>(line.size());
        for (int32_t at = 0; at < length;) {
            int32_t n = std::min(length - at, PIECE_UNITS);
            // With a high surrogate at index 65535 of a 70000-unit line, the first piece shrinks
            // to 65535 units and the pair opens the next. One at the line's very end stays in its
            // piece.
            if (at + n < length && line[static_cast<size_t>(at + n - 1)] >= 0xD800 &&
                line[static_cast<size_t>(at + n - 1)] <= 0xDBFF)
                --n;
            // Settling works on the copied line, so the document keeps its byte units; pass
            // carries over from piece to piece of one line.
            if (settledAs) settleUnits(line.data() + at, static_cast<size_t>(n), settledAs, pass, *settled);
            file.writeUnits(line.data() + at, n);
            at += n;
        }
        // Line ends go between lines, so the last line gets none.
        if (i + 1 < lines) {
            file.writeUnits(lineEnd.data(), static_cast<int32_t>(lineEnd.size()));
            pass = SettlingPass{pass.line + 1, 0, 0};
        }
        // The extra 1 lets empty lines count towards a check. A text that stays below 262144 by
        // this count never reaches one, so the cancel flag is not looked at.
        sinceCheck += length + 1;
        if (sinceCheck >= CHECK_UNITS) {
            sinceCheck = 0;
            if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return false;
            if (options.progress) options.progress(static_cast<double>(i + 1) / static_cast<double>(lines));
        }
    }
    file.endWrite();
    if (options.progress) options.progress(1.0);
    return true;
}

SaveResult DocumentSaver::save(const std::string& path, const SaveOptions& options, DiskStamp* stamp) {
    SaveResult result;
    FileReplacement replacement;
    if (!replacement.prepare(path)) {
        result.failure = replacement.failure();
        return result;
    }
    result.method = replacement.method();
    result.inPlaceReason = replacement.inPlaceReason();
    TextFile file;
    if (!openTextFile(file, replacement.temporaryPath(), false, result.failure)) return result;
    SaveLoss settled;
    bool complete = false;
    try {
        complete = writeTo(file, &settled, options);
    } catch (const std::bad_alloc&) {
        file.close();
        result.failure = FileFailure{ENOMEM};
        return result;
    }
    if (!complete) {
        // The new text stays unused: the temporary file goes with the replacement.
        file.close();
        result.failure = FileFailure{FAILURE_CANCELLED};
        return result;
    }
    // Taken once the whole text has gone through the writer, and before the commit, so a refusal
    // still keeps the old file.
    result.lost = combined(settled, file.unmappable);
    if (options.refuseLoss && result.lost.count > 0) {
        file.close();
        result.refused = true;
        return result;
    }
    bool written = file.syncToDisk() && !file.writeFailed();
    file.close();
    // Closing can still bring out a write error, so writeFailed is asked again before the commit.
    if (!written || file.writeFailed()) {
        result.failure = textFileFailure(file, EIO);
        return result;
    }
    if (!replacement.commit()) {
        result.failure = replacement.failure();
        result.recoveryFile = replacement.recoveryFile();
        return result;
    }
    // Stamped after the commit, because the inode and times recorded must be those of the file now
    // at path.
    if (stamp) stamp->record(path);
    return result;
}

// Returns false on trouble as well as on a difference, so true means the bytes were really
// compared.
bool DocumentSaver::writesBackAs(const std::string& path) {
    const char* folder = std::getenv("TMPDIR");
    std::string scratch = std::string(folder && folder[0] ? folder : "/tmp") + "/pennaro-check-XXXXXX";
    // mkostemp fills in the name inside scratch itself; the descriptor is closed at once because
    // the file is opened again by that name.
    int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    bool same = false;
    {
        TextFile file;
        FileFailure why;
        if (openTextFile(file, scratch, false, why)) {
            bool complete = writeTo(file, nullptr, SaveOptions{});
            bool written = complete && !file.writeFailed() && file.unmappable.count == 0;
            file.close();
            same = written && !file.writeFailed() && sameBytes(scratch, path);
        }
    }
    ::unlink(scratch.c_str());
    return same;
}
