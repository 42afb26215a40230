// What a document's file looked like on the disk when it was last loaded or saved, so that a change by
// another program can be told from no change at all.
#pragma once

#include <cstdint>
#include <string>

class DiskStamp {
public:
    enum class Change {
        none,     // the file is as it was (or only its times or attributes changed)
        changed,  // other contents, or another file in its place
        gone,     // no file under the name any more (deleted or moved away)
    };

    DiskStamp() { clear(); }

    // Notes the file (native path) as it is now; a file that cannot be examined leaves the stamp empty.
    void record(const std::string& path);
    // Forgets the file (an untitled document).
    void clear();
    bool empty() const { return !known_; }
    const std::string& path() const { return path_; }
    // Compares the file under `path` with the stamp (none for another path than the one recorded).
    // Identity, size and times decide when they can; when they differ only in times or in the file
    // (same size), or the times were too recent to be trusted when recorded, the contents' hash
    // decides. A stamp found unchanged takes the file's new times. `gone` is told once: the next
    // check of a still missing file is none, and a file back under the name is changed.
    Change check(const std::string& path);

    // A 64-bit hash of a file's bytes; false when it cannot be read.
    static bool hashFile(const std::string& path, uint64_t* hash, int64_t* size);

private:
    std::string path_;
    bool known_, exists_;
    uint64_t device_, inode_;
    int64_t size_;
    int64_t mtimeNs_, ctimeNs_;
    uint64_t hash_;
    bool hashed_;
    bool timesUntrusted_;  // recorded within the file system's time resolution of the last change
};
