#include "app/App.h"
#include "app/FileReplacement.h"
#include "platform/core/files.h"
#include "textfile/TextFile.h"
#include "view/TextLine.h"

namespace {

// The writer takes whole characters: a piece of a line ends before a high surrogate whose low half
// would start the next piece.
constexpr int32_t PIECE_UNITS = 4096;

void writeLine(TextFile& file, const TextLine& line) {
    int32_t i = 0;
    while (i < line.length) {
        int32_t n = line.length - i;
        if (n > PIECE_UNITS) {
            n = PIECE_UNITS;
            WCHAR last = line.text[i + n - 1];
            if (last >= 0xD800 && last <= 0xDBFF) --n;
        }
        file.writeUnits(line.text + i, n);
        i += n;
    }
}

}  // namespace

void App::writeDocumentTo(TextFile& file) {
    // Line ends as the file had them; a document that never came from a file gets CR LF.
    WCHAR lineEnd[2];
    int32_t lineEndLength = 0;
    for (int i = 0; i < 2 && newline[i]; ++i) lineEnd[lineEndLength++] = newline[i];
    if (lineEndLength == 0) {
        lineEnd[0] = u'\r';
        lineEnd[1] = u'\n';
        lineEndLength = 2;
    }
    file.beginWrite(encoding == ENC_DETECT ? ENC_SJIS : encoding, signature != 0);
    for (TextLine* line = view.firstLine; line; line = line->next) {
        writeLine(file, *line);
        if (line->next) file.writeUnits(lineEnd, lineEndLength);
    }
    file.endWrite();
}

bool App::saveDocument(bool refuseLoss) {
    lostCount = 0;
    lostLine = 0;
    lostColumn = 0;
    FileReplacement replacement;
    if (!replacement.prepare(path)) {
        fileError = replacement.error();
        return false;
    }
    TextFile file;
    if (!file.open(replacement.temporaryPath(), 0, 1)) {
        fileError = GetLastError();
        return false;
    }

    writeDocumentTo(file);
    lostCount = file.unmappable.count;
    lostLine = file.unmappable.line;
    lostColumn = file.unmappable.column;
    if (refuseLoss && lostCount > 0) {
        // The new text stays unused: the temporary file goes with the replacement, the old file is untouched.
        file.close();
        return false;
    }
    bool written = file.syncToDisk() && !file.writeFailed();
    file.close();
    if (!written || file.writeFailed()) {
        fileError = file.failure() ? file.failure() : ERROR_WRITE_FAULT;
        return false;
    }
    if (!replacement.commit()) {
        fileError = replacement.error();
        return false;
    }
    fileError = ERROR_SUCCESS;
    noteFileState();
    return true;
}
