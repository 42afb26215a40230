// Small POSIX steps shared by the file replacement and the recovery files. Each returns 0 or an errno
// value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The folder part of a path ("." for a bare name, "/" for one at the root) and the name part.
void splitPath(const std::string& path, std::string& folder, std::string& name);
std::string joinPath(const std::string& folder, const std::string& name);
// Flushes a folder's entries (a rename or link in it) to the disk; failures are ignored.
void syncFolder(const std::string& folder);
// Writes all `n` bytes at `at`, retrying short writes.
int writeAllAt(int fd, const void* data, size_t n, int64_t at);
// Reads exactly `n` bytes at `at` (EIO when the file is shorter).
int readAllAt(int fd, void* data, size_t n, int64_t at);
// Overwrites the file `to` in place with the first `size` bytes of `from`: reserves the blocks first
// (so a full disk stops the copy before the first byte), copies in 64 KiB pieces (`chunk` is told
// the bytes done after each; a nonzero result stops the copy with that errno value), truncates to
// `size` and flushes. `touched` is set once the first byte of `to` may have changed.
int overwriteInPlace(int from, int to, int64_t size, const std::function<int(int64_t)>& chunk, bool& touched);
// Whether a process with this id runs (or may: one of another user).
bool processRuns(long pid);
