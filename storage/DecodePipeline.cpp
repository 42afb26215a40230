/*
 * Decodes a TextFile piece by piece for a callback, on a second thread (decodeAlongside) or on the
 * caller's own (decodeHere). With two threads, a fixed set of buffers circulates through
 * PieceQueue: the worker fills free ones, and the caller passes them to `take` and gives them
 * back. The worker alone uses the TextFile until it is joined. A failed read ends the pieces just
 * as the file's end does, so a true result leaves the caller to ask the file which it was.
 */
#include "storage/DecodePipeline.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include "textfile/TextFile.h"

namespace {

constexpr int32_t PIECE_UNITS = 1 << 18;
constexpr int32_t RUN_UNITS = 1 << 14;
constexpr size_t PIECES = 4;  // in flight: decoded ahead of the Document by at most three

// The buffer is reused. `last` is never reset, since both loops end with the piece that sets it.
struct Piece {
    std::unique_ptr<char16_t[]> units{new char16_t[PIECE_UNITS]};
    size_t count = 0;
    int64_t bytes = 0;
    bool last = false;
};

// Pieces passed from the worker (full) to the caller and back (free), in order.
class PieceQueue {
public:
    PieceQueue() {
        for (size_t i = 0; i < PIECES; ++i) free_.push_back(std::make_unique<Piece>());
    }
    std::unique_ptr<Piece> takeFree() { return take(free_); }
    std::unique_ptr<Piece> takeFull() { return take(full_); }
    void giveFree(std::unique_ptr<Piece> p) { give(free_, std::move(p)); }
    void giveFull(std::unique_ptr<Piece> p) { give(full_, std::move(p)); }
    void stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    using List = std::vector<std::unique_ptr<Piece>>;
    std::unique_ptr<Piece> take(List& list) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || !list.empty(); });
        // After a stop the worker gets no more free pieces, which ends its loop.
        if (stopped_ && &list == &free_) return nullptr;
        if (list.empty()) return nullptr;
        std::unique_ptr<Piece> p = std::move(list.front());
        // Taking from the front keeps the text in order; with so few pieces the shift costs
        // little.
        list.erase(list.begin());
        return p;
    }
    void give(List& list, std::unique_ptr<Piece> p) {
        std::lock_guard<std::mutex> lock(mutex_);
        list.push_back(std::move(p));
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    List free_, full_;
    bool stopped_ = false;
};

void fill(TextFile& file, Piece& piece) {
    piece.count = 0;
    // Goes on only while a whole run still fits: 16 full runs of 16,384 make 262,144 units. Short
    // runs can leave the piece partly empty, and the last piece may still hold text.
    while (piece.count + RUN_UNITS <= static_cast<size_t>(PIECE_UNITS)) {
        int32_t n = file.readRun(piece.units.get() + piece.count, RUN_UNITS);
        if (n <= 0) {
            piece.last = true;
            break;
        }
        piece.count += static_cast<size_t>(n);
    }
    // Noted here, on the thread that reads the file, because the caller must not touch it
    // meanwhile.
    piece.bytes = bytesTaken(file);
}

}  // namespace

int64_t bytesTaken(const TextFile& file) {
    off_t at = ::lseek(file.file.descriptor(), 0, SEEK_CUR);
    if (at < 0) return 0;
    // Bytes read into the buffer but not yet decoded don't count: at offset 65,536 with 65,536
    // filled and pos 10,000, the result is 10,000. Where the descriptor can't seek, it is 0.
    return static_cast<int64_t>(at) - (static_cast<int64_t>(file.filled) - file.pos);
}

bool decodeAlongside(TextFile& file, const std::function<bool(const char16_t*, size_t, int64_t)>& take) {
    PieceQueue queue;
    std::thread worker([&] {
        while (std::unique_ptr<Piece> piece = queue.takeFree()) {
            fill(file, *piece);
            // Copied first, because the piece belongs to the caller once it is given away.
            const bool last = piece->last;
            queue.giveFull(std::move(piece));
            if (last) break;
        }
    });
    // The worker is joined however this ends (a refused piece, an exception from `take`).
    struct Join {
        PieceQueue& queue;
        std::thread& worker;
        // Stopping comes first, as a worker waiting for a free piece would otherwise never return
        // to be joined. `join` is declared last, so this runs before the queue and the thread are
        // destroyed.
        ~Join() {
            queue.stop();
            worker.join();
        }
    } join{queue, worker};
    for (;;) {
        std::unique_ptr<Piece> piece = queue.takeFull();
        if (!piece) return true;
        const bool last = piece->last;
        // The last piece is often empty and is then not passed on.
        if (piece->count > 0 && !take(piece->units.get(), piece->count, piece->bytes)) return false;
        if (last) return true;
        queue.giveFree(std::move(piece));
    }
}

// Calls `take` by the same rules as decodeAlongside, but with one buffer and no thread, so
// decoding waits while `take` runs.
bool decodeHere(TextFile& file, const std::function<bool(const char16_t*, size_t, int64_t)>& take) {
    Piece piece;
    do {
        fill(file, piece);
        if (piece.count > 0 && !take(piece.units.get(), piece.count, piece.bytes)) return false;
    } while (!piece.last);
    return true;
}
