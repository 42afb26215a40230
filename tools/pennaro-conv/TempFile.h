// A private temporary file, made with mkstemp; its name is removed again when the object goes,
// unless the file was renamed into place.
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
    // Renames the file to `target`; afterwards nothing is removed. False with errno set on failure.
    bool renameTo(const char* target);
    // Removes the name now; the descriptor stays usable.
    void removeName();
    void closeDescriptor();

    char* path;  // null before create and after the name was removed or renamed
    int fd;      // -1 when closed
};

// Makes SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the names of the temporary files that exist
// before the signal ends the program.
void removeTempFilesOnSignal();
// While on, those signals also cut standard output back to 0 bytes: it holds a partial text then.
void emptyStandardOutputOnSignal(bool on);

// Writes all `n` bytes to `fd`; false with errno set when the descriptor takes fewer.
bool writeFully(int fd, const void* data, size_t n);
// Copies what `from` holds from its current position to its end onto `to`, through one 64 KB block;
// false with errno set when reading or writing fails.
bool copyToEnd(int from, int to);
