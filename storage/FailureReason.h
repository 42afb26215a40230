// Why a file could not be read or written, and the words that tell the user.
//
// A failure is an errno value (ENOSPC, EACCES, EIO...) or one of the codes of this program below,
// plus, for a missing permission, which one it was. The failure box shows reasonText(); the errno
// value itself is kept for logs and tests. Some values have a meaning of their own here: ENOTDIR is
// a folder on the way that is not there, ENXIO (like FAILURE_NOT_A_FILE) a device, FIFO or socket,
// EILSEQ (like FAILURE_BAD_NAME) a name that names no bytes.
#pragma once

#include <cstdint>
#include <string>

// Codes of this program, above every errno value.
constexpr int FAILURE_NOT_A_FILE = 10001;   // a device, a FIFO, a socket: not a regular file
constexpr int FAILURE_BAD_NAME = 10002;     // the name holds a NUL or a lone surrogate
constexpr int FAILURE_CANCELLED = 10003;    // the user cancelled the load or the save
constexpr int FAILURE_NO_RECOVERY = 10004;  // no recovery file could be made for a rewrite in place
constexpr int FAILURE_UNKNOWN = 10005;

// Which right was missing, when the failure is EACCES or EPERM.
enum class MissingRight : uint8_t {
    none,
    readFile,        // the file may not be read
    writeFile,       // the file may not be written (no w bit for this user, or none at all)
    createInFolder,  // a new file may not be made in its folder (no w or x on the folder)
    searchFolder,    // a folder on the way may not be entered (no x)
    recoveryFolder,  // the recovery folder of this user could not be made or is not this user's
};

struct FileFailure {
    int error = 0;  // 0: no failure
    MissingRight missing = MissingRight::none;

    explicit operator bool() const { return error != 0; }
    bool cancelled() const { return error == FAILURE_CANCELLED; }
};

// One sentence in Japanese ("空き容量が不足しています。", "書き込みの権限がありません。"...), for a read
// (`writing` false) or a write. Unknown codes give "原因がわかりません。".
std::u16string reasonText(const FileFailure& failure, bool writing);
