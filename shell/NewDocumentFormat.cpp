/*
 * Carries the format of new documents between two integers in the state file and the fields of an
 * untitled document.
 */
#include "shell/NewDocumentFormat.h"

#include "shell/FormatNames.h"
#include "storage/DocumentFormat.h"
#include "storage/StateFile.h"

NewDocumentFormat readNewDocumentFormat(const StateFile& state) {
    NewDocumentFormat f;
    // The bounds are the places in saveFormats, which startNewDocument indexes without a check of
    // its own.
    f.format = static_cast<int32_t>(state.getInt("new.format", f.format, 0, saveFormatCount - 1));
    f.lineEnd = static_cast<LineEnd>(state.getInt("new.lineEnd", static_cast<int64_t>(f.lineEnd), 0, 2));
    return f;
}

void writeNewDocumentFormat(StateFile& state, const NewDocumentFormat& format) {
    state.update([&](std::map<std::string, std::string>& entries) {
        entries["new.format"] = std::to_string(format.format);
        entries["new.lineEnd"] = std::to_string(static_cast<int>(format.lineEnd));
    });
}

void startNewDocument(DocumentFile& file, const NewDocumentFormat& format) {
    // Comes first so that nothing of an earlier document remains beside the fields set below.
    file.reset();
    const SaveFormat& f = saveFormats[format.format];
    file.encoding = f.encoding;
    file.signature = f.signature;
    file.readEncoding = f.encoding;
    // The text holds no byte units of any encoding but the one it will be saved in.
    file.textEncoding = f.encoding;
    file.lineEnd = format.lineEnd;
}
