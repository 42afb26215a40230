// Counts of text for the status bar and the document's information: characters as a reader counts
// them (grapheme clusters: a surrogate pair, or a letter with its combining marks, is one), lines,
// and the bytes the document takes in a file.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/TextPosition.h"
#include "textfile/Encoding.h"

class Document;

// The grapheme clusters of `text`; line breaks (LF) are not counted.
int64_t countCharacters(std::u16string_view text);

struct TextCount {
    int64_t characters = 0;  // line breaks not counted
    int64_t lines = 0;       // lines touched; a span ending at the start of a later line leaves it out
};

// The characters and lines of the span [from, to) (either order); an empty span counts nothing.
TextCount countSpan(const Document& document, TextPosition from, TextPosition to);
// The characters and lines of the whole document.
TextCount countDocument(const Document& document);

// How a document is written to a file.
struct FileForm {
    Encoding encoding = ENC_UTF8;
    bool signature = false;  // the encoding's signature (byte-order mark), when it has one
    std::u16string_view lineEnd = u"\n";
    char16_t byteUnitsAs = 0;  // when set, byte units (textfile/ByteUnits.h) are written as this
};

// The bytes the document takes in a file of that form: exactly what the text layer's writer makes
// of it, counted by running the writer into a counting buffer (FileBuffer::openCounter), so it takes
// a pass over the text as a save does. -1 when the buffer cannot be had.
int64_t encodedSize(const Document& document, const FileForm& form);
