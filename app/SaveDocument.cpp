#include "app/App.h"
#include "app/FileReplacement.h"
#include <cstring>

#include <cerrno>

#include "platform/core/files.h"
#include "textfile/ByteUnits.h"
#include "textfile/TextFile.h"
#include "view/TextLine.h"

namespace {

// The writer takes whole characters: a piece of a line ends before a high surrogate whose low half
// would start the next piece.
constexpr int32_t PIECE_UNITS = 4096;

bool holdsEveryCharacter(Encoding e) {
    return e == ENC_UTF8 || e == ENC_UTF16LE || e == ENC_UTF16BE || e == ENC_UTF32LE || e == ENC_UTF32BE ||
           e == ENC_UTF7;
}

// Writes one line; with `settledAs` set its byte units are written as that unit and counted in
// `settled`, `at` being the start of the line.
void writeLine(TextFile& file, const TextLine& line, WCHAR settledAs, UnitPosition& at, TextLoss& settled) {
    WCHAR piece[PIECE_UNITS];
    int32_t i = 0;
    while (i < line.length) {
        int32_t n = line.length - i;
        if (n > PIECE_UNITS) {
            n = PIECE_UNITS;
            WCHAR last = line.text[i + n - 1];
            if (last >= 0xD800 && last <= 0xDBFF) --n;
        }
        if (settledAs) {
            std::memcpy(piece, line.text + i, static_cast<size_t>(n) * sizeof(WCHAR));
            settleByteUnits(piece, static_cast<size_t>(n), settledAs, at, settled);
            file.writeUnits(piece, n);
        } else {
            file.writeUnits(line.text + i, n);
        }
        i += n;
    }
}

}  // namespace

void App::writeDocumentTo(TextFile& file, TextLoss* settled, bool questionMarks) {
    // Line ends as the file had them; a document that never came from a file gets CR LF.
    WCHAR lineEnd[2];
    int32_t lineEndLength = 0;
    for (int i = 0; i < 2 && newline[i]; ++i) lineEnd[lineEndLength++] = newline[i];
    if (lineEndLength == 0) {
        lineEnd[0] = u'\r';
        lineEnd[1] = u'\n';
        lineEndLength = 2;
    }
    Encoding to = encoding == ENC_DETECT ? ENC_SJIS : encoding;
    // Byte units of another encoding have no form here: U+FFFD where the encoding has it, else '?'.
    WCHAR settledAs = 0;
    if (settlesByteUnits(textEncoding, to)) settledAs = questionMarks || !holdsEveryCharacter(to) ? u'?' : 0xFFFD;
    TextLoss none{0, 0, 0};
    if (!settled) settled = &none;
    UnitPosition at;
    file.beginWrite(to, signature != 0);
    for (TextLine* line = view.firstLine; line; line = line->next) {
        writeLine(file, *line, settledAs, at, *settled);
        if (line->next) file.writeUnits(lineEnd, lineEndLength);
        ++at.line;
        at.column = 0;
        at.last = 0;
    }
    file.endWrite();
}

bool App::saveDocument(bool refuseLoss, bool questionMarks) {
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
        fileError = errorFromErrno(errno);
        return false;
    }

    TextLoss settled{0, 0, 0};
    writeDocumentTo(file, &settled, questionMarks);
    // Both kinds of loss are counted together, the first of either named.
    const TextLoss& replaced = file.unmappable;
    bool settledFirst = settled.count > 0 && (replaced.count == 0 || settled.line < replaced.line ||
                                              (settled.line == replaced.line && settled.column < replaced.column));
    lostCount = settled.count + replaced.count;
    lostLine = settledFirst ? settled.line : replaced.line;
    lostColumn = settledFirst ? settled.column : replaced.column;
    if (refuseLoss && lostCount > 0) {
        // The new text stays unused: the temporary file goes with the replacement, the old file is untouched.
        file.close();
        return false;
    }
    bool written = file.syncToDisk() && !file.writeFailed();
    file.close();
    if (!written || file.writeFailed()) {
        fileError = file.failure() ? errorFromErrno(file.failure()) : ERROR_WRITE_FAULT;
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
