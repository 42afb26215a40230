// Recovery files: the new text of a file being rewritten in place, kept until the rewrite is done.
//
// Where: $XDG_STATE_HOME/pennaro/recovery/, or ~/.local/state/pennaro/recovery/ when XDG_STATE_HOME is
// unset, empty or not absolute. The folder is made with mode 0700 and used only while it is a real
// folder (not a link) owned by this user and closed to others.
//
// A recovery file `RANDOM.recovery` holds the new text byte for byte, followed by a trailer naming the
// target's path, the text's size, the target's size before the rewrite and the time; it is flushed and
// given its name only when complete, so a file listed here is always whole. While the rewrite runs it
// stays; once the target is overwritten and flushed it is removed. A recovery file found at start
// belongs to a save that was cut short (a crash, a kill, a power loss): the target may hold a mix of
// old and new text. The shell then asks 復元 (restore: write the kept text to the target, in place,
// keeping its identity) or 破棄 (discard the kept text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/FailureReason.h"

struct RecoveryEntry {
    std::string file;        // the recovery file itself
    std::string target;      // the file that was being rewritten (native bytes)
    int64_t size = 0;        // bytes of the kept text
    int64_t targetSize = 0;  // the target's size before the rewrite began
    int64_t savedAt = 0;     // when the rewrite began, seconds since 1970
};

// The folder, made (0700) when missing; empty when it cannot be had or is not safe to use, with
// `failure` (when given) telling why.
std::string recoveryFolder(FileFailure* failure = nullptr);
// The recovery files left behind, oldest first. Damaged ones (no valid trailer, a size that does not
// match), ones whose target holds the kept text already (the rewrite was cut short after its last
// byte) and half-written temporaries of processes no longer running are removed on the way.
std::vector<RecoveryEntry> listRecoveries();
// Writes the kept text over the target in place (creating it when it is gone), flushes it, then
// removes the recovery file. False when that failed; the recovery file then stays.
bool restoreRecovery(const RecoveryEntry& entry, FileFailure* failure = nullptr);
// Removes the recovery file.
bool discardRecovery(const RecoveryEntry& entry);
// The kept text (for showing it before choosing); false when it cannot be read.
bool readRecoveryText(const RecoveryEntry& entry, std::string& bytes);

// The line the failure box adds when a rewrite in place failed part way and its new text was kept:
// "新しい内容は復元用のファイルに残してあります。次に起動したときに復元できます。"
std::u16string recoveryKeptText();

// Used by FileReplacement: the trailer that ends a recovery file for `target`.
std::string recoveryTrailer(const std::string& target, int64_t size, int64_t targetSize, int64_t savedAt);
