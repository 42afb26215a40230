// Sequential reading or writing of one file through one buffer of BUFFER_SIZE bytes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "textfile/PosixFile.h"

class FileBuffer {
public:
    static constexpr uint32_t BUFFER_SIZE = 65535;

    PosixFile file;   // closed while the buffer is
    uint8_t reading;  // true: open for reading; false: open for writing
    uint8_t* buffer;  // BUFFER_SIZE bytes while open, null while closed
    uint32_t filled;  // reading: valid bytes in buffer after the last fill; 0 at the end of the file
    int32_t pos;      // reading: index of the next byte; writing: number of bytes held

    FileBuffer();
    virtual ~FileBuffer();
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // Opens `path` (the file's bytes as the system keeps them) for reading (first fill done here) or
    // for writing, the file made or emptied first with `createAlways`. False when the file cannot be
    // opened or its buffer cannot be allocated; the object is closed then and errno tells why
    // (EILSEQ for a UTF-16 path that names no bytes, ENOMEM for the buffer).
    bool open(const char* path, uint8_t forReading, uint8_t createAlways);
    bool open(const std::string& path, uint8_t forReading, uint8_t createAlways) {
        return open(path.c_str(), forReading, createAlways);
    }
    // The same for a UTF-16 path with escape units for bytes that are not UTF-8 (NativePath.h).
    bool open(const char16_t* path, uint8_t forReading, uint8_t createAlways);
    // The same for the open descriptor `fd` (see PosixFile::openDescriptor), which stays open: a
    // stream is read or written as it comes.
    bool openDescriptor(int fd, uint8_t forReading);
    // Opens for writing into no file: the bytes are counted (bytesCounted) and dropped. False (errno
    // ENOMEM) when the buffer cannot be allocated.
    bool openCounter();
    // The bytes written since openCounter, held ones included; stays after close.
    int64_t bytesCounted() const { return counted + (counting ? pos : 0); }
    // Writes the bytes still held (writing), closes the file and frees the buffer.
    void close();
    // Copies up to `n` bytes; fewer only at the end of the file.
    uint32_t read(void* dst, int32_t n) {
        if (n > 0 && n <= 4 && buffer && reading && filled - static_cast<uint32_t>(pos) > static_cast<uint32_t>(n)) {
            std::memcpy(dst, buffer + pos, static_cast<size_t>(n));
            pos += n;
            return static_cast<uint32_t>(n);
        }
        return readSlow(dst, n);
    }
    void write(const void* src, int32_t n) {
        if (n > 0 && n <= 4 && buffer && !reading &&
            BUFFER_SIZE - static_cast<uint32_t>(pos) > static_cast<uint32_t>(n)) {
            std::memcpy(buffer + pos, src, static_cast<size_t>(n));
            pos += n;
            return;
        }
        writeSlow(src, n);
    }
    // Reading: starts again at the first byte of the file. While the buffer still holds the first
    // fill, nothing is read again: a stream, which cannot rewind, is then read from its start all
    // the same.
    void rewind();
    // Size of the open file in bytes; 0 while closed.
    uint64_t size() const;
    // Reading: refills the buffer. Writing: writes the bytes held. Either way `pos` becomes 0.
    void transfer();

    // True when a write, flush or close since the last `open` failed or wrote short.
    bool writeFailed() const { return failed != 0 && !reading; }
    // True when a read since the last `open` failed; the reads then behaved as at the end of the file.
    bool readFailed() const { return failed != 0 && reading; }
    // The errno value of the first failure since the last `open` (0 when it gave none).
    int failure() const { return failureCode; }
    // Writes the bytes held and flushes the file to the disk; true when every write so far succeeded.
    bool syncToDisk();

    // One byte as 0..255, or -1 at the end of the file.
    int readByte() {
        if (buffer && reading && filled - static_cast<uint32_t>(pos) > 1) return buffer[pos++];
        return readByteSlow();
    }
    // The next byte without taking it, or -1 at the end of the file.
    int peekByte() const {
        if (buffer && reading && filled > 0) return buffer[pos];
        return -1;
    }
    void writeByte(uint8_t b) {
        if (buffer && !reading && BUFFER_SIZE - static_cast<uint32_t>(pos) > 1) {
            buffer[pos++] = b;
            return;
        }
        writeSlow(&b, 1);
    }

protected:
    // Counts the file as not written, so that the caller cannot take the save for a success.
    void markWriteFailed(int error = ENOMEM) { recordFailure(error); }
    void recordFailure(int error) {
        if (!failed) failureCode = error;
        failed = 1;
    }

private:
    uint32_t readSlow(void* dst, int32_t n);
    void writeSlow(const void* src, int32_t n);
    int readByteSlow();

    // The rest of an open: the buffer, the first fill.
    bool start(uint8_t forReading);

    uint8_t failed;
    int failureCode;
    uint8_t refilled;  // reading: the buffer no longer holds the first fill after the open
    uint8_t counting;  // open by openCounter
    int64_t counted;   // bytes passed on since openCounter
};
