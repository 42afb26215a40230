// The format of new documents (新規文書の文字コード): a save format and a line end, UTF-8 with LF
// unless the user chose otherwise; kept in the state file as new.format (the place in saveFormats)
// and new.lineEnd (0 CR LF, 1 LF, 2 CR).
#pragma once

#include <cstdint>

#include "storage/DocumentFile.h"

class StateFile;

struct NewDocumentFormat {
    int32_t format = 3;  // UTF-8
    LineEnd lineEnd = LineEnd::lf;
};

NewDocumentFormat readNewDocumentFormat(const StateFile& state);
void writeNewDocumentFormat(StateFile& state, const NewDocumentFormat& format);
// `file` as a new untitled document in that format.
void startNewDocument(DocumentFile& file, const NewDocumentFormat& format);
