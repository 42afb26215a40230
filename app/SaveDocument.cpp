#include "app/App.h"
#include "app/FileReplacement.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "textfile/TextFile.h"
#include "view/TextLine.h"

namespace {

// The code page form of one UTF-16 unit: one or two bytes; a unit without one becomes '?'.
int32_t unitBytes(WCHAR unit, BYTE out[2]) {
    if (unit < 0x80) {  // code page 932 keeps ASCII as it is
        out[0] = static_cast<BYTE>(unit);
        return 1;
    }
    char mb[2] = {0, 0};
    int n = WideCharToMultiByte(CP_ACP, 0, &unit, 1, mb, 2, nullptr, nullptr);
    if (n <= 0) {
        out[0] = '?';
        return 1;
    }
    out[0] = static_cast<BYTE>(mb[0]);
    out[1] = static_cast<BYTE>(mb[1]);
    return n >= 2 ? 2 : 1;
}

}  // namespace

bool App::saveDocument() {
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

    // Line ends as the file had them; a document that never came from a file gets CR LF.
    BYTE lineEnd[2];
    int32_t lineEndLength = 0;
    for (int i = 0; i < 2 && newline[i]; ++i) lineEnd[lineEndLength++] = static_cast<BYTE>(newline[i]);
    if (lineEndLength == 0) {
        lineEnd[0] = 0x0D;
        lineEnd[1] = 0x0A;
        lineEndLength = 2;
    }

    file.beginWrite(encoding == ENC_DETECT ? ENC_SJIS : encoding);
    // Whole characters are gathered into runs, so that the writer sees few, larger pieces.
    BYTE run[1024];
    int32_t held = 0;
    for (TextLine* line = view.firstLine; line; line = line->next) {
        for (int32_t i = 0; i < line->length; ++i) {
            if (held > static_cast<int32_t>(sizeof run) - 2) {
                file.writeText(run, held);
                held = 0;
            }
            int32_t n = unitBytes(line->text[i], run + held);
            held += n;
            // A lead byte that stands alone ends its run, so that no writer pairs it with the next byte.
            if (n == 1 && IsDBCSLeadByte(run[held - 1])) {
                file.writeText(run, held);
                held = 0;
            }
        }
        if (line->next) {
            if (held > static_cast<int32_t>(sizeof run) - 2) {
                file.writeText(run, held);
                held = 0;
            }
            for (int32_t k = 0; k < lineEndLength; ++k) run[held++] = lineEnd[k];
        }
    }
    if (held) file.writeText(run, held);
    file.endWrite();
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
