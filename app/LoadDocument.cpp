#include "app/App.h"

#include <cerrno>

#include "platform/core/files.h"
#include "textfile/TextFile.h"
#include "view/TextLine.h"

namespace {

const WCHAR* newlineText(NewlineKind kind) {
    switch (kind) {
        case NEWLINE_CR: return u"\r";
        case NEWLINE_LF: return u"\n";
        default: return u"\r\n";
    }
}

}  // namespace

bool App::loadDocument(Encoding e) {
    TextFile file;
    if (!file.open(path, 1, 0)) {
        fileError = errorFromErrno(errno);
        return false;
    }
    file.beginRead(e);
    int32_t tabWidth = view.style ? view.style->tabWidth : view.defaultStyle.tabWidth;
    if (tabWidth < 1) tabWidth = 1;

    // The whole text is read into a chain of its own before the view is touched.
    fileError = ERROR_NOT_ENOUGH_MEMORY;
    TextLine* first = TextLine::create();
    if (!first) return false;
    TextLine* current = first;
    bool complete = true;
    WCHAR units[2];
    for (;;) {
        int32_t n = file.readUnits(units);
        if (n <= 0) break;
        if (n == 1 && units[0] == u'\n') {
            TextLine* line = TextLine::create();
            if (!line) {
                complete = false;
                break;
            }
            current->linkAfter(line);
            current = line;
        } else if (!current->appendUnits(units, n, tabWidth)) {
            complete = false;
            break;
        }
    }
    // A read that failed part way ends the text early: the part is not the file.
    if (complete && file.readFailed()) {
        fileError = file.failure() ? errorFromErrno(file.failure()) : ERROR_READ_FAULT;
        complete = false;
    }
    if (!complete) {
        TextLine::deleteChain(first);
        return false;
    }
    Encoding used = file.encoding;
    NewlineKind kind = file.dominantNewline();
    bool hadSignature = file.signatureRead;
    bool exact = file.exactRoundTrip;
    int64_t invalid = file.invalidInput.count;
    int kinds = (file.crCount > 0) + (file.lfCount > 0) + (file.crlfCount > 0);
    file.close();

    view.reset();
    if (!view.attachLines(first)) {
        // The view has freed the chain and holds one empty line: the document is a new one now.
        path[0] = 0;
        modified = 0;
        return false;
    }
    fileError = ERROR_SUCCESS;
    encoding = used;
    readEncoding = used;
    textEncoding = used;
    signature = hadSignature;
    lineEndsMixed = kinds > 1;
    formatChanged = 0;
    const WCHAR* nl = newlineText(kind);
    newline[0] = nl[0];
    newline[1] = nl[1];
    newline[2] = 0;
    // A UTF-7 reader cannot tell whether the writer would choose the file's own base64 runs: a file
    // that read without invalid input is written once to find out.
    if (!exact && used == ENC_UTF7 && invalid == 0 && !lineEndsMixed) exact = writesBackAsRead();
    notExact = !exact;
    noteFileState();
    return true;
}
