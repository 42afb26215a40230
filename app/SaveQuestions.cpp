// The questions a save asks before it writes: whether to save a file that will not come back as it
// was read, and what to do with characters the encoding cannot hold.
#include "app/App.h"
#include "app/DocumentFormat.h"
#include "app/MessageText.h"
#include "res/resource.h"
#include "textfile/ByteUnits.h"

namespace {

int ask(App& app, const MessageText& text, UINT type) {
    WCHAR caption[32];
    if (LoadStringW(app.hInstance, IDS_APP_TITLE, caption, 32) <= 0) caption[0] = 0;
    return MessageBoxW(app.hwndMain, text.units, caption, type);
}

}  // namespace

App::SaveOutcome App::saveWithQuestions(bool sameFile) {
    if (sameFile && (lineEndsMixed || notExact)) {
        MessageText notes;
        appendFileNotes(*this, notes);
        LPCWSTR args[] = {notes.units};
        MessageText question;
        question.appendString(hInstance, IDS_SAVE_NOT_EXACT, args, 1);
        if (ask(*this, question, MB_YESNO | MB_ICONWARNING) != IDYES) return SAVE_CANCELLED;
    }
    // UTF-8 holds every character and gives invalid bytes read back as they were; what its writer
    // still replaces (a lone surrogate) has no other form to offer. Byte units of another encoding
    // have none either, so they are asked about even then.
    bool saved = saveDocument(encoding != ENC_UTF8 || settlesByteUnits(textEncoding, encoding));
    if (!saved && lostCount > 0) {
        WCHAR count[24], line[24], column[24];
        MessageText::number(lostCount, count);
        MessageText::number(lostLine, line);
        MessageText::number(lostColumn, column);
        LPCWSTR args[] = {count, encodingName(encoding, signature), line, column};
        MessageText question;
        question.appendString(hInstance, IDS_UNMAPPABLE, args, 4);
        int answer = ask(*this, question, MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDYES) {
            Encoding oldEncoding = encoding;
            BYTE oldSignature = signature;
            if (encoding != ENC_UTF8) {
                encoding = ENC_UTF8;
                signature = 0;
            }
            saved = saveDocument();
            if (!saved) {
                encoding = oldEncoding;
                signature = oldSignature;
            }
        } else if (answer == IDNO) {
            saved = saveDocument(false, true);
        } else {
            return SAVE_CANCELLED;
        }
    }
    if (!saved) return SAVE_FAILED;
    // The file now holds the text as this program writes it.
    lineEndsMixed = 0;
    notExact = 0;
    formatChanged = 0;
    readEncoding = encoding;
    return SAVE_DONE;
}
