// Decoding a large UTF-8 file on worker threads, one block at a time per worker.
//
// UTF-8 can be cut right after a line feed: no character's bytes hold 0x0A, so each block reads as
// a file of its own would, and the blocks' texts joined are the text of the whole. Each block is
// read by textfile's TextFile (from a memory file holding its bytes), so escape units, counts and
// exactness are those of one sequential read. A block never starts with the bytes of U+FEFF, which
// its reader would take for a signature: such a cut moves on to the next line feed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// What the readers of all blocks found, summed.
struct BlockCounts {
    int64_t crCount = 0, lfCount = 0, crlfCount = 0;
    int64_t invalidCount = 0;
    bool exact = true;
    bool signature = false;  // the first block began with the signature
};

// Decodes the UTF-8 file open as `fd` (`size` bytes) on `threads` workers in blocks of about
// `blockBytes`; the units of each block go, in the file's order and on the calling thread, to
// `take`, with the bytes decoded so far. Returns 0, ECANCELED when `take` returned false (the
// workers stop), or the errno value of a failed read; ENOSYS when memory files cannot be had (the
// caller then reads the file as one).
int decodeUtf8InBlocks(int fd, int64_t size, unsigned threads, int64_t blockBytes,
                       const std::function<bool(std::u16string_view units, int64_t bytesDone)>& take,
                       BlockCounts& counts);
