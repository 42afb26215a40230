/*
 * Moves bytes between callers and one file through a single heap buffer. Each successful open goes
 * through start or openCounter, which clear the failure record and allocate the buffer; transfer
 * then refills it, writes it out or only counts it, depending on the reading and counting flags.
 * The slow read and write paths call transfer as soon as the buffer is used up or full, so pos
 * stays inside it between calls. File errors after an open are not returned where they occur but
 * kept in the failure record.
 */
#include "textfile/FileBuffer.h"

#include "textfile/FailureHooks.h"
#include "textfile/NativePath.h"

FileBuffer::FileBuffer()
    : reading(1),
      buffer(nullptr),
      filled(0),
      pos(0),
      failed(0),
      failureCode(0),
      refilled(0),
      counting(0),
      counted(0) {}

FileBuffer::~FileBuffer() { close(); }

bool FileBuffer::open(const char16_t* path, uint8_t forReading, uint8_t createAlways) {
    std::string native;
    if (!path || !path[0] || !nativeFromPath(path, native)) {
        close();
        // Set after close, whose own system calls could overwrite errno.
        errno = path && path[0] ? EILSEQ : ENOENT;
        return false;
    }
    return open(native.c_str(), forReading, createAlways);
}

bool FileBuffer::open(const char* path, uint8_t forReading, uint8_t createAlways) {
    close();
    int error = forReading ? file.openForReading(path) : file.openForWriting(path, createAlways != 0);
    if (error) {
        errno = error;
        return false;
    }
    return start(forReading);
}

bool FileBuffer::openDescriptor(int fd, uint8_t forReading) {
    close();
    if (int error = file.openDescriptor(fd)) {
        errno = error;
        return false;
    }
    return start(forReading);
}

bool FileBuffer::start(uint8_t forReading) {
    // A new file starts with a clean record; a failed open leaves the last file's record as it was.
    failed = 0;
    failureCode = 0;
    buffer = textfile::allocateArray<uint8_t>(BUFFER_SIZE);
    if (!buffer) {
        file.close();
        errno = ENOMEM;
        return false;
    }
    reading = forReading ? 1 : 0;
    pos = 0;
    filled = 0;
    // A failed first read does not fail the open: it leaves filled at 0 and shows only through
    // readFailed.
    if (reading) transfer();
    // The fill above set this flag, yet the buffer still holds the start of the file.
    refilled = 0;
    return true;
}

bool FileBuffer::openCounter() {
    close();
    failed = 0;
    failureCode = 0;
    counted = 0;
    buffer = textfile::allocateArray<uint8_t>(BUFFER_SIZE);
    if (!buffer) {
        errno = ENOMEM;
        return false;
    }
    counting = 1;
    reading = 0;
    pos = 0;
    filled = 0;
    return true;
}

void FileBuffer::close() {
    // A counter has no open file, so the isOpen test below would return early and leak the buffer.
    if (counting) {
        transfer();
        counting = 0;
    } else {
        if (!file.isOpen()) return;
        if (!reading) transfer();
        int error = file.close();
        // The system may report a delayed write error only at close.
        if (error && !reading) recordFailure(error);
    }
    delete[] buffer;
    buffer = nullptr;
}

void FileBuffer::transfer() {
    if (!buffer) return;
    if (reading) {
        refilled = 1;
        // A failed read ends the text here and is recorded, so that no caller takes the part read
        // for the whole file.
        size_t got = 0;
        int error = file.read(buffer, BUFFER_SIZE, &got);
        if (error) {
            filled = 0;
            recordFailure(error);
        } else {
            filled = static_cast<uint32_t>(got);
        }
    } else if (counting) {
        counted += pos;
    } else {
        int error = file.write(buffer, static_cast<uint32_t>(pos));
        if (error) recordFailure(error);
    }
    pos = 0;
}

uint32_t FileBuffer::readSlow(void* dst, int32_t n) {
    if (!buffer || !reading || filled == 0 || n <= 0) return 0;
    auto* out = static_cast<uint8_t*>(dst);
    uint32_t total = 0;
    uint32_t want = static_cast<uint32_t>(n);
    for (;;) {
        uint32_t available = filled - static_cast<uint32_t>(pos);
        // Strictly greater, so that taking the last held byte refills at once and peekByte sees
        // the end. With 10 bytes left in the file and 10 wanted, all are copied, the refill gets
        // none, filled becomes 0 and 10 is returned.
        if (available > want) {
            std::memcpy(out, buffer + pos, want);
            pos += static_cast<int32_t>(want);
            return total + want;
        }
        std::memcpy(out, buffer + pos, available);
        total += available;
        out += available;
        want -= available;
        transfer();
        if (filled == 0) return total;
    }
}

int FileBuffer::readByteSlow() {
    uint8_t b;
    return readSlow(&b, 1) == 1 ? b : -1;
}

void FileBuffer::writeSlow(const void* src, int32_t n) {
    if (!buffer || reading || n <= 0) return;
    const auto* in = static_cast<const uint8_t*>(src);
    uint32_t left = static_cast<uint32_t>(n);
    for (;;) {
        uint32_t space = BUFFER_SIZE - static_cast<uint32_t>(pos);
        // An exact fit is flushed at once. With pos 65530 and 10 bytes to write, 5 fill the
        // buffer, transfer empties it and the other 5 leave pos at 5.
        if (space > left) {
            std::memcpy(buffer + pos, in, left);
            pos += static_cast<int32_t>(left);
            return;
        }
        std::memcpy(buffer + pos, in, space);
        pos = static_cast<int32_t>(BUFFER_SIZE);
        transfer();
        in += space;
        left -= space;
    }
}

void FileBuffer::rewind() {
    if (!buffer || !reading) return;
    // Reading the last held byte already refills, so even a short file read to its end takes the
    // path below.
    if (!refilled) {
        pos = 0;
        return;
    }
    if (int error = file.rewind()) {
        recordFailure(error);
        filled = 0;
        pos = 0;
        return;
    }
    transfer();
}

uint64_t FileBuffer::size() const {
    int64_t n = file.size();
    return n > 0 ? static_cast<uint64_t>(n) : 0;
}

bool FileBuffer::syncToDisk() {
    if (!buffer || reading) return false;
    transfer();
    if (int error = file.sync()) recordFailure(error);
    return !failed;
}
