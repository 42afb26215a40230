// Replacing a file so that a failed, cancelled or interrupted save never leaves a damaged file.
//
// Replace (the usual way): the new contents go to an unnamed file in the target's folder
// (O_TMPFILE), which takes the old file's mode, owner and group and is then given a name and renamed
// over the old file, only once it is complete and flushed. Where the file system has no unnamed
// files, a hidden file `.NAME.PID.RANDOM~` (twelve random letters and digits, created exclusively and
// retried until free, so planted names cannot block a save) serves; such files left by a process
// that no longer runs are removed at the next save of the same name.
//
// Rewrite in place: a file that cannot be replaced without changing what it is (other hard links,
// a folder where no file may be made, a sticky folder or one whose rules forbid the rename, another
// owner or a group this user cannot give the new file) is overwritten in its own inode, which keeps
// its links, owner, group and mode. The new contents are first written and flushed to a recovery
// file of this user (see Recovery.h; it names the target and the size of the new text), the
// target's blocks are reserved, the target is overwritten, truncated and flushed, and only then is
// the recovery file removed. A crash at any moment leaves the old file whole, or the new text in a
// recovery file that the next start offers back.
//
// Use:
//     FileReplacement r;
//     if (!r.prepare(path)) ... r.failure()
//     write the new text to r.temporaryPath() (a path to open(); for an unnamed file /proc/self/fd/N),
//     flush it, close it;
//     if (!r.commit()) ... r.failure()   (the old file is untouched but see recoveryKept())
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "storage/FailureReason.h"

class FileReplacement {
public:
    enum class Method : uint8_t { none, replace, rewriteInPlace };
    // Why a file is rewritten in place rather than replaced.
    enum class InPlaceReason : uint8_t {
        none,
        hardLinks,
        folderNotWritable,
        folderForbidsRename,
        otherOwner,
        otherGroup
    };

    FileReplacement();
    virtual ~FileReplacement();  // abandons what was not committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Finds the file `path` names (through symbolic links; a missing file is created, its folder must
    // exist), chooses the method and makes the file for the new contents. False when the path names
    // a folder or anything but a regular file, a file without any write permission or one this user
    // may not write, a folder where a new file cannot be made, or no recovery file can be had for a
    // rewrite in place; failure() then tells why, with the missing right.
    bool prepare(const std::string& path);
    Method method() const { return method_; }
    InPlaceReason inPlaceReason() const { return inPlaceReason_; }
    // The name to open for writing the new contents; valid after a successful prepare().
    const std::string& temporaryPath() const { return tempOpenPath_; }
    // The file that will be replaced, links resolved.
    const std::string& targetPath() const { return target_; }

    // Puts the written and flushed contents in place of the old file. False when that failed: the old
    // file is then as it was, and the temporary file is gone, except when a rewrite in place failed
    // after it began to overwrite the target: the new text then stays in the recovery file
    // (recoveryKept(), recoveryFile()) and the failure says so.
    bool commit();
    // Removes the temporary file (nothing on the target changes).
    void abandon();
    const FileFailure& failure() const { return failure_; }
    bool recoveryKept() const { return !recoveryKept_.empty(); }
    const std::string& recoveryFile() const { return recoveryKept_; }

    // Test hooks.
    // false: every save uses a named temporary file, as on a file system without unnamed files.
    static void useUnnamedFiles(bool on);
    // Called at each step of a commit (and with the bytes done during the overwrite of a rewrite in
    // place, every 64 KiB); returning a nonzero errno value makes that step fail with it.
    enum class Step : uint8_t { recoveryWritten, overwriteStarted, overwriteChunk, overwriteDone, renamed };
    using StepHook = std::function<int(Step step, int64_t bytesDone)>;
    static void setStepHook(StepHook hook);
    // (The random part of the names can be set for tests: storage/RandomName.h.)

private:
    bool fail(int error, MissingRight missing = MissingRight::none);
    bool makeTemporary(const std::string& folder, bool forRecovery);
    bool putInPlace();
    bool rewriteTarget();
    int stepFailure(Step step, int64_t done) const;

    std::string target_;        // the file to replace, symbolic links resolved
    std::string tempName_;      // the named temporary file; empty for an unnamed one
    std::string tempOpenPath_;  // what the writer opens
    std::string tempFolder_;    // where the temporary file is
    std::string recoveryKept_;  // a recovery file left after a failed rewrite in place
    int tempFd_ = -1;           // the unnamed file (or the named one while it is written), or -1
    FileFailure failure_;
    Method method_ = Method::none;
    InPlaceReason inPlaceReason_ = InPlaceReason::none;
    bool targetExists_ = false;
    unsigned targetMode_ = 0;
    unsigned targetUid_ = 0;
    unsigned targetGid_ = 0;
    int64_t targetSize_ = 0;
};
