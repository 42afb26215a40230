// A private temporary file. Where the file system allows it, the file has no name at all
// (O_TMPFILE) until it is renamed into place, so that nothing is left behind however the program
// ends. Elsewhere it is a hidden file named after this process, removed again when the object goes
// unless it was renamed into place; such files of processes that no longer run are removed when the
// next one is made in the same folder.
#pragma once

#include <cstddef>

class TempFile {
public:
    TempFile();
    virtual ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates the file in `folder` (null: $TMPDIR or /tmp), open for reading and writing in `fd`.
    // False with errno set when it cannot be made.
    bool create(const char* folder);
    // The name under which the file can be opened again while `fd` is open.
    const char* openName() const { return path ? path : fdName; }
    // True when the file has no name: closing `fd` then removes it.
    bool unnamed() const { return fd >= 0 && !path; }
    // Gives the file the name `target`, replacing what is there; afterwards nothing is removed.
    // False with errno set on failure.
    bool renameTo(const char* target);
    // Removes the name now; the descriptor stays usable.
    void removeName();
    void closeDescriptor();

    char* path;  // null for an unnamed file, before create and after the name was removed or renamed
    int fd;      // -1 when closed

private:
    char* folderName;  // where an unnamed file gets its name; null for a named one
    char fdName[32];   // /proc/self/fd/N
};

// Makes SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the names of the temporary files that exist
// before the signal ends the program.
void removeTempFilesOnSignal();
// While on, those signals also cut standard output back to 0 bytes: it holds a partial text then.
void emptyStandardOutputOnSignal(bool on);

// Writes all `n` bytes to `fd`; false with errno set when the descriptor takes fewer.
bool writeFully(int fd, const void* data, size_t n);
// Copies what `from` holds from its current position to its end onto `to`, through one 64 KB block;
// false with errno set when reading or writing fails, and with errno EOVERFLOW once more than `limit`
// bytes came.
bool copyToEnd(int from, int to, unsigned long long limit = ~0ull);
