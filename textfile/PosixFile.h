// One open regular file over POSIX descriptors. Every call that can fail returns 0 or the errno
// value of its failure; the hooks of FailureHooks.h make reads and writes fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>

class PosixFile {
public:
    PosixFile() = default;
    ~PosixFile() { close(); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // Opens the existing file `path` for reading. Only regular files open: a directory fails with
    // EISDIR, a device, socket or FIFO with ENXIO, without waiting on a FIFO.
    int openForReading(const char* path);
    // Opens `path` for writing: with `create`, made or truncated (mode 0666 less the umask), else an
    // existing file as it is, written from its first byte. The same rule on the kind of file.
    int openForWriting(const char* path, bool create);
    // Opens a duplicate of the open descriptor `fd` as it is, of any kind but a folder: a pipe, a
    // terminal, a device or a socket is read or written as a stream (it cannot rewind).
    int openDescriptor(int fd);
    // Closes the file (nothing while closed). Linux releases the descriptor even when close fails.
    int close();

    bool isOpen() const { return fd >= 0; }
    // The descriptor while open, -1 while closed.
    int descriptor() const { return fd; }

    // Reads until `n` bytes or the end of the file; *got is the number read, also on failure.
    int read(void* dst, size_t n, size_t* got);
    // Writes all `n` bytes; a write that takes none fails with EIO.
    int write(const void* src, size_t n);
    // Moves to the first byte.
    int rewind();
    // Flushes the file's data and metadata to the disk.
    int sync();
    // The size of the open file in bytes; -1 while closed or when it cannot be read.
    int64_t size() const;

private:
    int open(const char* path, int flags);

    int fd = -1;
};
