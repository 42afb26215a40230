// Whether a save would give the file back as it was read, found by writing the document to a scratch
// file and comparing the two byte for byte.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/App.h"
#include "textfile/Utf8.h"
#include "textfile/TextFile.h"

namespace {

// Reads both files in step: two of 70000 bytes take a round of 65536 and one of 4464. Unequal
// counts mean different lengths, and a short read passes as the end only if neither stream reports
// an error. A file that cannot be opened gives false.
bool sameBytes(const std::string& a, const std::string& b) {
    FILE* fa = std::fopen(a.c_str(), "rb");
    FILE* fb = fa ? std::fopen(b.c_str(), "rb") : nullptr;
    bool same = fa && fb;
    char bufA[65536], bufB[65536];
    while (same) {
        size_t na = std::fread(bufA, 1, sizeof bufA, fa);
        size_t nb = std::fread(bufB, 1, sizeof bufB, fb);
        if (na != nb || std::memcmp(bufA, bufB, na) != 0) same = false;
        if (na < sizeof bufA) {
            same = same && !std::ferror(fa) && !std::ferror(fb);
            break;
        }
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

}  // namespace

bool App::writesBackAsRead() {
    const char* folder = std::getenv("TMPDIR");
    std::string scratch = std::string(folder && folder[0] ? folder : "/tmp") + "/pennaro-check-XXXXXX";
    // Creates the file and puts its unique name into `scratch`; the descriptor is not needed,
    // since TextFile opens by name.
    int fd = ::mkstemp(scratch.data());
    if (fd < 0) return false;
    ::close(fd);
    bool same = false;
    {
        TextFile file;
        if (file.open(utf8ToUtf16(scratch).c_str(), 0, 1)) {
            writeDocumentTo(file);
            bool written = !file.writeFailed() && file.unmappable.count == 0;
            // Closed before the comparison so that nothing written is still buffered; writeFailed
            // is asked again because closing can fail too.
            file.close();
            same = written && !file.writeFailed() && sameBytes(scratch, utf16ToUtf8(path));
        }
    }
    ::unlink(scratch.c_str());
    return same;
}
