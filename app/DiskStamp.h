// What a document's file looked like on the disk when it was last loaded or saved, so that a change by
// another program can be told from no change at all.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/wintypes.h"

class DiskStamp {
public:
    enum class Change {
        none,     // the file is as it was (or only its times or attributes changed)
        changed,  // other contents, or another file in its place
        gone,     // no file under the name any more (deleted or moved away)
    };

    DiskStamp();
    virtual ~DiskStamp() = default;

    // Notes the file as it is now; a file that cannot be examined leaves the stamp empty.
    void record(LPCWSTR path);
    // Forgets the file (an untitled document).
    void clear();
    bool empty() const { return !known_; }
    // Compares the file under `path` with the stamp (none for another path than the one recorded). Identity, size and times decide when they can; when
    // they differ only in times or in the file (same size), or the times were too recent to be trusted
    // when recorded, the contents' hash decides. A stamp found unchanged takes the file's new times.
    Change check(LPCWSTR path);

    // A 64-bit hash of a file's bytes; false when it cannot be read.
    static bool hashFile(const char* path, uint64_t* hash, int64_t* size);

private:
    std::u16string path_;
    bool known_;
    bool exists_;
    uint64_t device_, inode_;
    int64_t size_;
    int64_t mtimeNs_, ctimeNs_;
    uint64_t hash_;
    bool hashed_;
    bool timesUntrusted_;  // recorded within the file system's time resolution of the last change
};
