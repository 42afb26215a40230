#include "tools/pennaro-conv/StreamFeeder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "tools/pennaro-conv/TempFile.h"

namespace {

// Reads up to `n` bytes into `into`, fewer only at the end of the stream; -1 on failure.
ssize_t readUpTo(int fd, char* into, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t k = ::read(fd, into + got, n - got);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return -1;
        if (k == 0) break;
        got += static_cast<size_t>(k);
    }
    return static_cast<ssize_t>(got);
}

// The length of the plain ASCII start of `s` (no ESC, which ISO-2022-JP begins with).
size_t plainStart(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80 && s[i] != 0x1B) ++i;
    return i;
}

void closeIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

StreamFeeder::StreamFeeder()
    : source(-1),
      pipeRead(-1),
      pipeWrite(-1),
      stopRead(-1),
      stopWrite(-1),
      readError(0),
      atEnd(false) {}

StreamFeeder::~StreamFeeder() {
    cancel();
    closeIfOpen(pipeRead);
    closeIfOpen(pipeWrite);
    closeIfOpen(stopRead);
    closeIfOpen(stopWrite);
}

void StreamFeeder::attach(int fd) { source = fd; }

bool StreamFeeder::readStart(bool forDetection) {
    const int fd = source;
    // Detection needs a sample after a plain ASCII start: blocks are read on until one holds a byte
    // that is not ASCII, plus one block for the sample.
    size_t want = BLOCK;
    for (;;) {
        size_t had = head.size();
        head.resize(want);
        ssize_t got = readUpTo(fd, head.data() + had, want - had);
        if (got < 0) {
            head.resize(had);
            return false;
        }
        head.resize(had + static_cast<size_t>(got));
        if (head.size() < want) {
            atEnd = true;
            return true;
        }
        if (!forDetection || want >= START_LIMIT) return true;
        size_t plain = plainStart(head);
        if (plain < head.size() && head.size() - plain >= BLOCK / 4) return true;
        want = std::min(START_LIMIT, plain < head.size() ? plain + BLOCK / 4 : want + BLOCK);
        if (want <= head.size()) return true;
    }
}

bool StreamFeeder::run() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pipeRead = fds[0];
    pipeWrite = fds[1];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    stopRead = fds[0];
    stopWrite = fds[1];
    try {
        worker = std::thread(&StreamFeeder::copy, this);
    } catch (...) {
        errno = EAGAIN;
        return false;
    }
    return true;
}

void StreamFeeder::copy() {
    // A reader that stops early makes the writes fail with EPIPE instead of ending the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    bool going = writeFully(pipeWrite, head.data(), head.size());
    head.clear();
    head.shrink_to_fit();
    if (going && !atEnd) {
        char block[BLOCK];
        struct pollfd waits[2] = {{source, POLLIN, 0}, {stopRead, POLLIN, 0}};
        for (;;) {
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR) continue;
                readError = errno;
                break;
            }
            if (waits[1].revents) break;
            ssize_t got = ::read(source, block, sizeof block);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got < 0) {
                readError = errno;
                break;
            }
            if (got == 0 || !writeFully(pipeWrite, block, static_cast<size_t>(got))) break;
        }
    }
    closeIfOpen(pipeWrite);
}

int StreamFeeder::finish() {
    if (worker.joinable()) worker.join();
    return readError;
}

void StreamFeeder::cancel() {
    if (!worker.joinable()) return;
    if (stopWrite >= 0 && ::write(stopWrite, "x", 1) < 0) {
        // The pipe is new and empty: one byte always fits.
    }
    // Blocked on a full pipe, the copy ends once the read end goes.
    closeIfOpen(pipeRead);
    worker.join();
}
