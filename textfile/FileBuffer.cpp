#include "textfile/FileBuffer.h"

#include "platform/core/files.h"
#include "platform/core/heap.h"

FileBuffer::FileBuffer() : handle(INVALID_HANDLE_VALUE), reading(1), buffer(nullptr), filled(0), pos(0), failed(0), failureCode(0),
                           counting(0), counted(0) {}

FileBuffer::~FileBuffer() { close(); }

bool FileBuffer::open(const char16_t* path, uint8_t forReading, uint8_t createAlways) {
    close();
    uint32_t access = forReading ? GENERIC_READ : GENERIC_WRITE;
    uint32_t disposition = (!forReading && createAlways) ? CREATE_ALWAYS : OPEN_EXISTING;
    handle = CreateFileW(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // A new file starts with a clean record; a failed open leaves the last file's record as it was.
    failed = 0;
    failureCode = 0;
    buffer = static_cast<uint8_t*>(allocFixed(BUFFER_SIZE));
    if (!buffer) {
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    reading = forReading ? 1 : 0;
    pos = 0;
    filled = 0;
    if (reading) transfer();
    return true;
}

bool FileBuffer::openCounter() {
    close();
    failed = 0;
    failureCode = 0;
    counted = 0;
    buffer = static_cast<uint8_t*>(allocFixed(BUFFER_SIZE));
    if (!buffer) return false;
    counting = 1;
    reading = 0;
    pos = 0;
    filled = 0;
    return true;
}

void FileBuffer::close() {
    if (counting) {
        transfer();
        counting = 0;
    } else {
        if (handle == INVALID_HANDLE_VALUE) return;
        if (!reading) transfer();
        if (!CloseHandle(handle) && !reading) recordFailure(GetLastError());
        handle = INVALID_HANDLE_VALUE;
    }
    freeIfNotNull(buffer);
    buffer = nullptr;
}

void FileBuffer::transfer() {
    if (!buffer) return;
    if (reading) {
        // A failed read ends the text here and is recorded, so that no caller takes the part read
        // for the whole file.
        uint32_t got = 0;
        if (ReadFile(handle, buffer, BUFFER_SIZE, &got, nullptr)) {
            filled = got;
        } else {
            filled = 0;
            recordFailure(GetLastError());
        }
    } else if (counting) {
        counted += pos;
    } else {
        uint32_t written = 0;
        uint32_t held = static_cast<uint32_t>(pos);
        if (!WriteFile(handle, buffer, held, &written, nullptr)) recordFailure(GetLastError());
        else if (written != held) recordFailure(ERROR_WRITE_FAULT);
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
    SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
    transfer();
}

uint32_t FileBuffer::size() {
    if (handle == INVALID_HANDLE_VALUE) return 0;
    return GetFileSize(handle, nullptr);
}

bool FileBuffer::syncToDisk() {
    if (!buffer || reading) return false;
    transfer();
    if (!FlushFileBuffers(handle)) recordFailure(GetLastError());
    return !failed;
}
