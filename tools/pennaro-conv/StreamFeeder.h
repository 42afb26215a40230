// A stream (standard input, a pipe, a device, a socket) handed to the text layer through a pipe of
// the converter's own: the start of the stream, read here first so that its encoding can be
// detected, goes into the pipe ahead of the rest, which a thread copies on as it comes. Nothing but
// the start and one block is ever held.
#pragma once

#include <string>
#include <thread>

class StreamFeeder {
public:
    StreamFeeder();
    virtual ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // Takes the stream `fd` to pass on; it stays open.
    void attach(int fd);
    // Reads the start of the stream: the first block and, while those bytes are plain ASCII,
    // on to the first byte that is not and a sample after it, within a limit. False, with errno set,
    // when a read fails.
    bool readStart(bool forDetection);
    // The bytes read by readStart.
    const std::string& start() const { return head; }
    // Starts copying the start and the rest of the stream into the pipe, whose read end `pipeName`
    // opens. False, with errno set, when no pipe or thread can be had.
    bool run();
    // The read end of the pipe.
    int pipe() const { return pipeRead; }
    // Waits for the copy to end (the reader having taken everything) and returns 0, or the errno
    // value of a failed read of the stream.
    int finish();
    // Ends the copy early: the reader takes no more.
    void cancel();

    // The first block that readStart takes, and the most it takes of a plain ASCII start.
    static constexpr size_t BLOCK = 65536;
    static constexpr size_t START_LIMIT = 4u << 20;

private:
    void copy();

    int source;
    int pipeRead, pipeWrite;
    int stopRead, stopWrite;  // written to by cancel, so that a copy waiting for the stream ends
    int readError;
    bool atEnd;  // readStart saw the end of the stream
    std::string head;
    std::thread worker;
};
